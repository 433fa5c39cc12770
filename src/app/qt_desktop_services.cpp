/*
 * Implements the desktop services with Qt widgets, the clipboard, D-Bus and sound. Each dialog
 * runs inside a ModalHooks::Scope, so the hooks given to setModalHooks run around every modal
 * window, and parent_ owns the dialogs. Colours leave as packed Colour values and paths are
 * converted through std::string. Progress dialogs nest by depth, and only the outermost one is
 * shown.
 */
#include "app/qt_desktop_services.h"

#include "app/font_colour_dialog.h"
#include "app/font_settings.h"
#include "grid/system_colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace zadariv {

namespace {

QString applicationTitle()
{
    return QStringLiteral("綴箱");
}

QString nativePath(const std::filesystem::path& path)
{
    // fromStdString reads the path's bytes as UTF-8.
    return QString::fromStdString(path.string());
}

std::optional<std::filesystem::path> chosenPath(const QString& chosen)
{
    // The Qt file dialogs report a cancel as an empty string, which becomes no path.
    if (chosen.isEmpty())
        return std::nullopt;
    return std::filesystem::path(chosen.toStdString());
}

Colour colourFromQColor(const QColor& colour)
{
    // Packs red into the low byte, then green, then blue: QColor(255,128,0) gives 0x0080FF.
    return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8
           | static_cast<Colour>(colour.blue()) << 16;
}

} // namespace

QtDesktopServices::QtDesktopServices() = default;
QtDesktopServices::~QtDesktopServices() = default;

void QtDesktopServices::setModalHooks(std::function<void()> before, std::function<void()> after)
{
    modalHooks_.set(std::move(before), std::move(after));
}

void QtDesktopServices::showMessage(const QString& text, MessageKind kind)
{
    ModalHooks::Scope modal(modalHooks_);
    // Any kind other than Error or Warning shows as information.
    const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                   : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, parent_);
    box.exec();
}

bool QtDesktopServices::askOkCancel(const QString& text)
{
    ModalHooks::Scope modal(modalHooks_);
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent_);
    // Escape and closing the box both count as Cancel; only those give false.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() != QMessageBox::Cancel;
}

Answer QtDesktopServices::askYesNoCancel(const QString& text, const QString& yesCaption)
{
    ModalHooks::Scope modal(modalHooks_);
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    // An empty caption keeps the standard Yes text.
    if (!yesCaption.isEmpty())
        box.button(QMessageBox::Yes)->setText(yesCaption);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, Escape and closing the box all answer Cancel.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDesktopServices::inputText(const QString& caption, const QString& prompt,
                                                    const QString& initial)
{
    ModalHooks::Scope modal(modalHooks_);
    bool accepted = false;
    const QString text = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, initial, &accepted);
    // A cancel gives no value, while an accepted empty entry gives an empty string, so callers can
    // tell the two apart.
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<std::filesystem::path> QtDesktopServices::chooseFileToOpen(const QString& caption,
                                                                         const std::filesystem::path& start,
                                                                         const QString& filter)
{
    ModalHooks::Scope modal(modalHooks_);
    return chosenPath(QFileDialog::getOpenFileName(parent_, caption, nativePath(start), filter));
}

std::optional<std::filesystem::path> QtDesktopServices::chooseFileToSave(const QString& caption,
                                                                         const std::filesystem::path& start,
                                                                         const QString& filter)
{
    ModalHooks::Scope modal(modalHooks_);
    // A dialog object is used rather than the static call so that a default suffix can be set.
    QFileDialog dialog(parent_, caption, nativePath(start), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension takes the first filter's ("*.txt" gives ".txt").
    static const QRegularExpression firstExtension(QStringLiteral("\\*\\.(\\w+)"));
    // For "Text (*.txt);;All (*)" the suffix is "txt"; a filter without "*.x" sets none, and the
    // name is kept as typed.
    if (const QRegularExpressionMatch match = firstExtension.match(filter); match.hasMatch())
        dialog.setDefaultSuffix(match.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return chosenPath(dialog.selectedFiles().constFirst());
}

std::vector<std::filesystem::path> QtDesktopServices::chooseFilesToOpen(const QString& caption,
                                                                        const std::filesystem::path& start,
                                                                        const QString& filter)
{
    ModalHooks::Scope modal(modalHooks_);
    std::vector<std::filesystem::path> files;
    // A cancel gives an empty vector.
    for (const QString& chosen : QFileDialog::getOpenFileNames(parent_, caption, nativePath(start), filter))
        files.emplace_back(chosen.toStdString());
    return files;
}

std::optional<FontSettings> QtDesktopServices::chooseFont(const FontSettings& initial)
{
    ModalHooks::Scope modal(modalHooks_);
    // The font dialog's colour button calls back into chooseColour, so it uses the same colour
    // dialog and hooks.
    FontColourDialog dialog(fontFromSettings(initial), initial.colour,
                            [this](Colour colour) { return chooseColour(colour); }, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The colour is taken from the dialog separately, since the font carries none.
    FontSettings chosen = settingsFromFont(dialog.selectedFont(), initial);
    chosen.colour = dialog.colour();
    return chosen;
}

std::optional<Colour> QtDesktopServices::chooseColour(Colour initial)
{
    ModalHooks::Scope modal(modalHooks_);
    // resolveColour turns the stored Colour into a QColor against the parent's palette, or the
    // application's when there is no parent.
    const QPalette palette = parent_ ? parent_->palette() : QApplication::palette();
    const QColor chosen = QColorDialog::getColor(resolveColour(initial, palette), parent_);
    // The Qt colour dialog reports a cancel as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return colourFromQColor(chosen);
}

void QtDesktopServices::runModal(const std::function<void()>& run)
{
    // Lets callers run their own modal loop, such as the settings dialog, inside the same hooks.
    ModalHooks::Scope modal(modalHooks_);
    run();
}

QString QtDesktopServices::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtDesktopServices::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool QtDesktopServices::hasPrimarySelection()
{
    return QGuiApplication::clipboard()->supportsSelection();
}

QString QtDesktopServices::primarySelectionText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a selection clipboard, reading gives an empty string and writing does nothing.
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

void QtDesktopServices::setPrimarySelectionText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

bool QtDesktopServices::openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtDesktopServices::openFile(const std::filesystem::path& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(nativePath(file)));
}

QString fileUri(const std::filesystem::path& file)
{
    // Qt's readable form would give "file:///…/説 明.txt", which is no URI.
    return QString::fromLatin1(QUrl::fromLocalFile(nativePath(file)).toEncoded());
}

bool QtDesktopServices::showInFileManager(const std::filesystem::path& file)
{
    // Asks the freedesktop FileManager1 service to show the item, passing its URI and an empty
    // startup id, and waits up to 3 seconds for an answer.
    const QString uri = fileUri(file);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{uri} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // No file manager answers on the bus: the folder alone is the next best thing.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(nativePath(file)).absolutePath()));
}

bool QtDesktopServices::startDetached(const std::filesystem::path& program, const QStringList& arguments)
{
    return QProcess::startDetached(nativePath(program), arguments);
}

void QtDesktopServices::beep()
{
    QApplication::beep();
}

void QtDesktopServices::playSound(const std::filesystem::path& file)
{
    // A missing file plays nothing.
    if (!std::filesystem::exists(file))
        return;
    // One QSoundEffect is made on first use and kept. Its source is set again only when the file
    // changes, so repeated plays of the same file do not reload it.
    if (!sound_)
        sound_ = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(nativePath(file));
    if (sound_->source() != source)
        sound_->setSource(source);
    sound_->play();
}

void QtDesktopServices::beginBusy()
{
    // beginBusy and endBusy must be paired: each pushes or pops one override cursor on Qt's cursor
    // stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtDesktopServices::endBusy()
{
    QApplication::restoreOverrideCursor();
}

bool QtDesktopServices::moveToTrash(const std::filesystem::path& file)
{
    // Qt puts the trash of the home's disk under the data folder only when that folder
    // exists; without it, it would make a trash of its own beside the disk's root.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(nativePath(file));
}

void QtDesktopServices::beginProgress(const QString& label, int steps)
{
    // Nested work shows in the outermost dialog only.
    if (progressDepth_++ > 0)
        return;
    // Fewer than 1 step becomes 1, so 0 steps gives the range 0 to 1 and never an empty one.
    progress_ = std::make_unique<QProgressDialog>(label, QString(), 0, std::max(steps, 1), parent_);
    progress_->setWindowTitle(applicationTitle());
    progress_->setWindowModality(Qt::WindowModal);
    // The work cannot be stopped halfway without leaving boxes half moved.
    progress_->setCancelButton(nullptr);
    // The dialog appears only when the work lasts longer than half a second.
    progress_->setMinimumDuration(500);
    progress_->setValue(0);
}

void QtDesktopServices::setProgress(int done)
{
    // A window-modal dialog keeps the window painted while it counts.
    if (progress_ && progressDepth_ == 1)
        progress_->setValue(std::min(done, progress_->maximum()));
}

void QtDesktopServices::endProgress()
{
    // An endProgress with no open begin does nothing.
    if (progressDepth_ > 0 && --progressDepth_ == 0)
        progress_.reset();
}

} // namespace zadariv
