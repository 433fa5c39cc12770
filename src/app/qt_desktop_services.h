#pragma once
// The desktop services on a Qt desktop: message boxes, input boxes and file dialogs
// parented to the main window, the system clipboard, the desktop's URL handler, the
// file manager over D-Bus, and a non-blocking sound player.

#include "store/desktop_services.h"
#include "store/modal_hooks.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QProgressDialog;
class QSoundEffect;

namespace zadariv {

// A file as a URI for other programs: spaces and non-ASCII letters percent-encoded.
QString fileUri(const std::filesystem::path& file);

class QtDesktopServices : public DesktopServices {
public:
    QtDesktopServices();
    ~QtDesktopServices() override;

    // Dialogs are modal to this window once it exists.
    void setParentWindow(QWidget* window) { parent_ = window; }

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
    void setModalHooks(std::function<void()> before, std::function<void()> after) override;
    QString clipboardText() override;
    bool hasPrimarySelection() override;
    QString primarySelectionText() override;
    void setPrimarySelectionText(const QString& text) override;
    void setClipboardText(const QString& text) override;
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
    QPointer<QWidget> parent_;
    ModalHooks modalHooks_;
    std::unique_ptr<QSoundEffect> sound_;
    std::unique_ptr<QProgressDialog> progress_;
    int progressDepth_ = 0;
};

} // namespace zadariv
