#include "fake_desktop_services.h"

#include <gtest/gtest.h>

namespace zadariv::testing {

namespace {

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

template <typename T>
T takeAnswer(std::deque<T>& answers, const QString& question, T fallback)
{
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << question.toStdString();
        return fallback;
    }
    T answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

QStringList FakeDesktopServices::texts(const QString& kind) const
{
    QStringList result;
    for (const DesktopCall& call : calls)
        if (call.kind == kind)
            result << call.text;
    return result;
}

void FakeDesktopServices::showMessage(const QString& text, MessageKind)
{
    calls.push_back({QStringLiteral("message"), text});
}

bool FakeDesktopServices::askOkCancel(const QString& text)
{
    calls.push_back({QStringLiteral("okCancel"), text});
    return takeAnswer(okCancelAnswers, text, false);
}

Answer FakeDesktopServices::askYesNoCancel(const QString& text)
{
    calls.push_back({QStringLiteral("yesNoCancel"), text});
    return takeAnswer(yesNoCancelAnswers, text, Answer::Cancel);
}

std::optional<QString> FakeDesktopServices::inputText(const QString& caption, const QString& prompt,
                                                      const QString& initial)
{
    calls.push_back({QStringLiteral("input"), caption + QLatin1Char('|') + prompt + QLatin1Char('|') + initial});
    return takeAnswer(inputAnswers, prompt, std::optional<QString>());
}

std::optional<std::filesystem::path> FakeDesktopServices::chooseFileToOpen(const QString& caption,
                                                                           const std::filesystem::path& start,
                                                                           const QString&)
{
    calls.push_back({QStringLiteral("open"), caption + QLatin1Char('|') + pathText(start)});
    return takeAnswer(fileAnswers, caption, std::optional<std::filesystem::path>());
}

std::optional<std::filesystem::path> FakeDesktopServices::chooseFileToSave(const QString& caption,
                                                                           const std::filesystem::path& start,
                                                                           const QString&)
{
    calls.push_back({QStringLiteral("save"), caption + QLatin1Char('|') + pathText(start)});
    return takeAnswer(fileAnswers, caption, std::optional<std::filesystem::path>());
}

std::optional<FontSettings> FakeDesktopServices::chooseFont(const FontSettings& initial)
{
    calls.push_back({QStringLiteral("font"), QString::number(initial.size)});
    return takeAnswer(fontAnswers, QStringLiteral("font"), std::optional<FontSettings>());
}

std::optional<Colour> FakeDesktopServices::chooseColour(Colour initial)
{
    calls.push_back({QStringLiteral("colour"), QString::number(initial, 16)});
    return takeAnswer(colourAnswers, QStringLiteral("colour"), std::optional<Colour>());
}

void FakeDesktopServices::runModal(const std::function<void()>& run)
{
    calls.push_back({QStringLiteral("modal"), QString()});
    // The real window would block here; the test acts in its place and the window is
    // not shown at all.
    (void)run;
    if (whileModal)
        whileModal();
}

QString FakeDesktopServices::clipboardText()
{
    return clipboard;
}

void FakeDesktopServices::setClipboardText(const QString& text)
{
    calls.push_back({QStringLiteral("setClipboard"), text});
    clipboard = text;
}

bool FakeDesktopServices::openUrl(const QString& url)
{
    calls.push_back({QStringLiteral("openUrl"), url});
    return launchSucceeds;
}

bool FakeDesktopServices::openFile(const std::filesystem::path& file)
{
    calls.push_back({QStringLiteral("openFile"), pathText(file)});
    return launchSucceeds;
}

bool FakeDesktopServices::showInFileManager(const std::filesystem::path& file)
{
    calls.push_back({QStringLiteral("showInFileManager"), pathText(file)});
    return launchSucceeds;
}

bool FakeDesktopServices::startDetached(const std::filesystem::path& program, const QStringList& arguments)
{
    calls.push_back({QStringLiteral("startDetached"), (QStringList{pathText(program)} + arguments).join(QLatin1Char(' '))});
    return launchSucceeds;
}

void FakeDesktopServices::beep()
{
    calls.push_back({QStringLiteral("beep"), QString()});
}

void FakeDesktopServices::playSound(const std::filesystem::path& file)
{
    calls.push_back({QStringLiteral("playSound"), pathText(file)});
}

void FakeDesktopServices::beginBusy()
{
    ++busyDepth;
    ++busyStarts;
}

void FakeDesktopServices::endBusy()
{
    EXPECT_GT(busyDepth, 0) << "busy cursor ended more often than begun";
    --busyDepth;
}

} // namespace zadariv::testing
