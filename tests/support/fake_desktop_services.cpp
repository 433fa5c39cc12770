/*
 * Stands in for the desktop in tests. Every call is appended to calls as a DesktopCall, with a
 * kind tag and the exact text it was given. Each question or dialog takes its answer from the
 * front of the matching public queue, which the test fills beforehand. An empty queue records a
 * non-fatal gtest failure and returns a refusal (false, Cancel or an empty result), so the test
 * goes on. Questions, messages and dialogs run inside a ModalHooks::Scope on the hooks given to
 * setModalHooks; clipboard, launch, sound, busy and progress calls do not.
 */
#include "fake_desktop_services.h"

#include <gtest/gtest.h>

namespace zadariv::testing {

namespace {

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Answers are used in the order the test pushed them. On an empty queue the failure names the
// question (prompt, caption or a fixed kind) and fallback is returned instead.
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

// Builds the text that tests compare against, e.g. "Open|/tmp|*.txt".
QString dialogText(const QString& caption, const std::filesystem::path& start, const QString& filter)
{
    return caption + QLatin1Char('|') + pathText(start) + QLatin1Char('|') + filter;
}

} // namespace

void FakeDesktopServices::setModalHooks(std::function<void()> before, std::function<void()> after)
{
    modalHooks_.set(std::move(before), std::move(after));
}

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
    // The scope lives to the end of the method, so whileMessage also runs inside it.
    ModalHooks::Scope modal(modalHooks_);
    calls.push_back({QStringLiteral("message"), text});
    if (whileMessage)
        whileMessage();
}

bool FakeDesktopServices::askOkCancel(const QString& text)
{
    ModalHooks::Scope modal(modalHooks_);
    calls.push_back({QStringLiteral("okCancel"), text});
    return takeAnswer(okCancelAnswers, text, false);
}

Answer FakeDesktopServices::askYesNoCancel(const QString& text, const QString& yesCaption)
{
    ModalHooks::Scope modal(modalHooks_);
    // A custom yes caption goes into the kind, e.g. "yesNoCancel:Save", so tests can tell the
    // variants apart; an empty caption gives plain "yesNoCancel".
    calls.push_back({yesCaption.isEmpty() ? QStringLiteral("yesNoCancel") : QStringLiteral("yesNoCancel:") + yesCaption, text});
    return takeAnswer(yesNoCancelAnswers, text, Answer::Cancel);
}

std::optional<QString> FakeDesktopServices::inputText(const QString& caption, const QString& prompt,
                                                      const QString& initial)
{
    ModalHooks::Scope modal(modalHooks_);
    // The record holds caption, prompt and initial text, but only the prompt is named if no answer
    // was scripted.
    calls.push_back({QStringLiteral("input"), caption + QLatin1Char('|') + prompt + QLatin1Char('|') + initial});
    return takeAnswer(inputAnswers, prompt, std::optional<QString>());
}

std::optional<std::filesystem::path> FakeDesktopServices::chooseFileToOpen(const QString& caption,
                                                                           const std::filesystem::path& start,
                                                                           const QString& filter)
{
    ModalHooks::Scope modal(modalHooks_);
    calls.push_back({QStringLiteral("open"), dialogText(caption, start, filter)});
    // Open and save dialogs share fileAnswers, so a test expecting both pushes their answers in
    // call order.
    return takeAnswer(fileAnswers, caption, std::optional<std::filesystem::path>());
}

std::optional<std::filesystem::path> FakeDesktopServices::chooseFileToSave(const QString& caption,
                                                                           const std::filesystem::path& start,
                                                                           const QString& filter)
{
    ModalHooks::Scope modal(modalHooks_);
    calls.push_back({QStringLiteral("save"), dialogText(caption, start, filter)});
    return takeAnswer(fileAnswers, caption, std::optional<std::filesystem::path>());
}

std::vector<std::filesystem::path> FakeDesktopServices::chooseFilesToOpen(const QString& caption,
                                                                          const std::filesystem::path& start,
                                                                          const QString& filter)
{
    ModalHooks::Scope modal(modalHooks_);
    calls.push_back({QStringLiteral("openFiles"), dialogText(caption, start, filter)});
    return takeAnswer(filesAnswers, caption, std::vector<std::filesystem::path>());
}

std::optional<FontSettings> FakeDesktopServices::chooseFont(const FontSettings& initial)
{
    ModalHooks::Scope modal(modalHooks_);
    // Only the initial size is recorded; other FontSettings fields never reach the call log.
    calls.push_back({QStringLiteral("font"), QString::number(initial.size)});
    return takeAnswer(fontAnswers, QStringLiteral("font"), std::optional<FontSettings>());
}

std::optional<Colour> FakeDesktopServices::chooseColour(Colour initial)
{
    ModalHooks::Scope modal(modalHooks_);
    // Recorded in hexadecimal, e.g. an initial of 255 is logged as "ff".
    calls.push_back({QStringLiteral("colour"), QString::number(initial, 16)});
    return takeAnswer(colourAnswers, QStringLiteral("colour"), std::optional<Colour>());
}

void FakeDesktopServices::runModal(const std::function<void()>& run)
{
    ModalHooks::Scope modal(modalHooks_);
    calls.push_back({QStringLiteral("modal"), QString()});
    // The real window would block here; the test acts in its place and the window is
    // not shown at all.
    (void)run;
    // whileModal acts in place of the user; run itself is never called.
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

QString FakeDesktopServices::primarySelectionText()
{
    // Without support, reads give an empty string and writes are logged but not kept.
    return primarySupported ? primarySelection : QString();
}

void FakeDesktopServices::setPrimarySelectionText(const QString& text)
{
    calls.push_back({QStringLiteral("setPrimarySelection"), text});
    if (primarySupported)
        primarySelection = text;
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
    // Program and arguments are joined by single spaces, e.g. "/usr/bin/tool -a b".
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
    // busyDepth tracks nesting while busyStarts counts every begin, so tests can check both
    // balance and how often busy was entered.
    ++busyDepth;
    ++busyStarts;
}

void FakeDesktopServices::endBusy()
{
    // The expectation is non-fatal, so an unmatched end still decrements and the depth can go
    // negative.
    EXPECT_GT(busyDepth, 0) << "busy cursor ended more often than begun";
    --busyDepth;
}

bool FakeDesktopServices::moveToTrash(const std::filesystem::path& file)
{
    if (trashFolder.empty())
        return false;
    std::error_code error;
    // A failure here is not checked on its own; rename reports it by failing when the folder is
    // missing.
    std::filesystem::create_directories(trashFolder, error);
    // Numbered, so two files of the same name are both kept, as a real trash does.
    const std::filesystem::path kept = trashFolder / (std::to_string(trashed.size() + 1) + "-" + file.filename().string());
    // The new name counts earlier successes plus one: after two trashed files, a.txt becomes
    // 3-a.txt. Rename fails across file systems, and that failure leaves the file in place and
    // returns false.
    std::filesystem::rename(file, kept, error);
    if (error)
        return false;
    // Only successful moves are listed, which keeps the numbering based on them.
    trashed.push_back(file);
    return true;
}

void FakeDesktopServices::beginProgress(const QString& label, int steps)
{
    calls.push_back({QStringLiteral("progress"), label});
    ++progressDepth;
    // Each begin resets steps and done, so a nested report overwrites the outer one's figures, and
    // end does not restore them.
    progressSteps = steps;
    progressDone = 0;
}

void FakeDesktopServices::setProgress(int done)
{
    EXPECT_GT(progressDepth, 0) << "progress reported outside a progress report";
    // Stored as given, with no check against progressSteps.
    progressDone = done;
}

void FakeDesktopServices::endProgress()
{
    EXPECT_GT(progressDepth, 0) << "progress ended more often than begun";
    --progressDepth;
}

} // namespace zadariv::testing
