#pragma once
// A scripted stand-in for the desktop: records every call with its exact text and
// answers questions from queues the test fills. A question nobody scripted an answer
// for fails the test, so a dialog that should not appear cannot go unnoticed.

#include "store/desktop_services.h"
#include "store/modal_hooks.h"

#include <deque>
#include <vector>

namespace zadariv::testing {

struct DesktopCall {
    QString kind; // "message", "okCancel", "yesNoCancel", "input", "open", "openFiles", "save", "openUrl", ...
    QString text; // the message, prompt, URL or path exactly as passed; a file dialog's
                  // caption, start and filter joined by "|"
    bool operator==(const DesktopCall&) const = default;
};

class FakeDesktopServices : public DesktopServices {
public:
    std::vector<DesktopCall> calls;

    std::deque<bool> okCancelAnswers;
    std::deque<Answer> yesNoCancelAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<std::filesystem::path>> fileAnswers;
    std::deque<std::vector<std::filesystem::path>> filesAnswers;
    std::deque<std::optional<FontSettings>> fontAnswers;
    std::deque<std::optional<Colour>> colourAnswers;
    // Runs while a modal window of the program's own is up, in place of the user.
    std::function<void()> whileModal;
    // Runs while a message is up, as the event loop of a real message box would.
    std::function<void()> whileMessage;

    QString clipboard;
    bool primarySupported = true;
    QString primarySelection;
    bool launchSucceeds = true;
    int busyDepth = 0;
    int busyStarts = 0;
    // Where moveToTrash puts files; empty means there is no trash (moveToTrash fails).
    std::filesystem::path trashFolder;
    std::vector<std::filesystem::path> trashed; // the original paths, in order
    int progressDepth = 0;
    int progressSteps = 0;
    int progressDone = 0;

    // Texts of the calls of one kind, in order.
    QStringList texts(const QString& kind) const;
    QStringList messages() const { return texts(QStringLiteral("message")); }

    void showMessage(const QString& text, MessageKind kind) override;
    bool askOkCancel(const QString& text) override;
    Answer askYesNoCancel(const QString& text, const QString& yesCaption = QString()) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<std::filesystem::path> chooseFileToOpen(const QString& caption,
                                                          const std::filesystem::path& start,
                                                          const QString& filter) override;
    std::optional<std::filesystem::path> chooseFileToSave(const QString& caption,
                                                          const std::filesystem::path& start,
                                                          const QString& filter) override;
    std::vector<std::filesystem::path> chooseFilesToOpen(const QString& caption, const std::filesystem::path& start,
                                                         const QString& filter) override;
    std::optional<FontSettings> chooseFont(const FontSettings& initial) override;
    std::optional<Colour> chooseColour(Colour initial) override;
    void runModal(const std::function<void()>& run) override;
    // Run around every question, message and dialog, as the real desktop runs them.
    void setModalHooks(std::function<void()> before, std::function<void()> after) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    bool hasPrimarySelection() override { return primarySupported; }
    QString primarySelectionText() override;
    void setPrimarySelectionText(const QString& text) override;
    bool openUrl(const QString& url) override;
    bool openFile(const std::filesystem::path& file) override;
    bool showInFileManager(const std::filesystem::path& file) override;
    bool startDetached(const std::filesystem::path& program, const QStringList& arguments) override;
    void beep() override;
    void playSound(const std::filesystem::path& file) override;
    void beginBusy() override;
    void endBusy() override;
    bool moveToTrash(const std::filesystem::path& file) override;
    void beginProgress(const QString& label, int steps) override;
    void setProgress(int done) override;
    void endProgress() override;

private:
    ModalHooks modalHooks_;
};

} // namespace zadariv::testing
