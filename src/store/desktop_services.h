#pragma once
// Everything the program asks of the desktop goes through this one interface, so that
// the logic above it runs and is tested without windows: tests pass a scripted fake,
// the program passes the Qt implementation. Nothing reaches it through a global.

#include "store/colour.h"
#include "store/settings.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace zadariv {

enum class MessageKind { Information, Warning, Error };

enum class Answer { Yes, No, Cancel };

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // A modal message with an OK button.
    virtual void showMessage(const QString& text, MessageKind kind = MessageKind::Information) = 0;
    // OK and Cancel; true unless the user cancels (closing the box counts as Cancel).
    virtual bool askOkCancel(const QString& text) = 0;
    // Yes, No and Cancel; closing the box counts as Cancel. A yesCaption names what Yes
    // does in place of the standard caption.
    virtual Answer askYesNoCancel(const QString& text, const QString& yesCaption = QString()) = 0;
    // A one-line input box; nullopt when the user cancels.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;

    // File dialogs; nullopt when the user cancels. filter uses Qt's "Text (*.txt)" form.
    virtual std::optional<std::filesystem::path> chooseFileToOpen(const QString& caption,
                                                                  const std::filesystem::path& start,
                                                                  const QString& filter) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(const QString& caption,
                                                                  const std::filesystem::path& start,
                                                                  const QString& filter) = 0;
    // Several existing files at once, in the order the dialog lists them; empty when
    // the user cancels.
    virtual std::vector<std::filesystem::path> chooseFilesToOpen(const QString& caption,
                                                                 const std::filesystem::path& start,
                                                                 const QString& filter) = 0;

    // The font and colour choosers; nullopt when the user cancels. A font comes back
    // with the colour the user chose for it.
    virtual std::optional<FontSettings> chooseFont(const FontSettings& initial) = 0;
    virtual std::optional<Colour> chooseColour(Colour initial) = 0;
    // Runs one of the program's own modal windows (the settings dialog, the document
    // box chooser), so that what is done around every modal message box is done
    // around it too.
    virtual void runModal(const std::function<void()>& run) = 0;
    // Called before the first of the program's modal windows opens and after the last
    // one closes (they may nest), around every dialog shown through this object.
    virtual void setModalHooks(std::function<void()> before, std::function<void()> after) = 0;

    // The clipboard as Unicode text with the desktop's own line ends (LF). Converting to
    // box text and back is clipboard_text.h's job.
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    // The primary selection of X11 and Wayland: what was selected last, pasted with a
    // middle click. hasPrimarySelection() is false on a desktop without one.
    virtual bool hasPrimarySelection() = 0;
    virtual QString primarySelectionText() = 0;
    virtual void setPrimarySelectionText(const QString& text) = 0;

    // Hand a URL (also mailto: and file:) to the desktop; false when nothing could open it.
    virtual bool openUrl(const QString& url) = 0;
    virtual bool openFile(const std::filesystem::path& file) = 0;
    // Show a file selected in the file manager (or at least its folder).
    virtual bool showInFileManager(const std::filesystem::path& file) = 0;
    // Start a program that outlives this one.
    virtual bool startDetached(const std::filesystem::path& program, const QStringList& arguments) = 0;

    virtual void beep() = 0;
    // Plays without blocking; a missing or unplayable file is silently skipped.
    virtual void playSound(const std::filesystem::path& file) = 0;

    // The busy cursor; calls nest. Use BusyCursor rather than calling these directly.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;

    // Moves a file into the desktop's trash, where the user can get it back. False when
    // there is no trash for it; the caller then deletes it as it would have anyway.
    virtual bool moveToTrash(const std::filesystem::path& file) = 0;

    // Progress of work over many files: steps is the whole, setProgress the steps done.
    // Shown only once the work has lasted about half a second. Use ProgressReport.
    virtual void beginProgress(const QString& label, int steps) = 0;
    virtual void setProgress(int done) = 0;
    virtual void endProgress() = 0;
};

// Shows the busy cursor for its lifetime, also when the work in between throws.
class BusyCursor {
public:
    explicit BusyCursor(DesktopServices& desktop) : desktop_(desktop) { desktop_.beginBusy(); }
    ~BusyCursor() { desktop_.endBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    DesktopServices& desktop_;
};

// Reports the progress of one piece of long work for its lifetime.
class ProgressReport {
public:
    ProgressReport(DesktopServices& desktop, const QString& label, int steps) : desktop_(desktop)
    {
        desktop_.beginProgress(label, steps);
    }
    ~ProgressReport() { desktop_.endProgress(); }
    void step() { desktop_.setProgress(++done_); }
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

private:
    DesktopServices& desktop_;
    int done_ = 0;
};

} // namespace zadariv
