/*
 * Turns a selected byte string into one desktop action. launch trims the selection and asks
 * launchTarget what it names. Addresses go through openUrl, which hands file addresses to
 * openLocalFile, and box references go to openBox, which needs the folder set beforehand by
 * setDocumentBoxFolder. A selection that matches nothing, or fails a check, only beeps. A refused
 * local file is the exception: refusalToOpen words its reason for the user.
 */
#include "shell/link_launcher.h"

#include "store/cp932_codec.h"
#include "store/file_names.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <array>
#include <fstream>

namespace zadariv {

namespace {

namespace fs = std::filesystem;

// Kinds of file that a desktop runs, or may run, when asked to open them.
constexpr std::array<std::string_view, 24> runnableExtensions{
    ".desktop", ".sh",   ".bash", ".zsh", ".csh", ".ksh", ".fish", ".command", ".py",  ".pl",  ".rb",  ".php",
    ".jar",     ".run",  ".bin",  ".appimage", ".exe", ".com",  ".bat",  ".cmd", ".msi", ".vbs", ".ps1", ".lnk"};

// ASCII only: bytes from 0x80 up pass unchanged, so the lookup in runnableExtensions matches
// ".AppImage" or ".SH" but folds nothing else.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A file shorter than two bytes, or one that cannot be opened, fails the read and counts as no
// script.
bool startsWithShebang(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

bool holdsControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

QString refusalToOpen(const fs::path& file)
{
    std::error_code error;
    // A link's target is what would be opened.
    const fs::path target = fs::canonical(file, error);
    if (error)
        return QStringLiteral("リンク先のファイルがありません");
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return {};
    // The target's extension decides, so a link named "notes.txt" pointing at "run.sh" is refused;
    // the link's own name is only checked for ".desktop".
    const std::string extension = lower(target.extension().string());
    if (std::find(runnableExtensions.begin(), runnableExtensions.end(), extension) != runnableExtensions.end()
        || lower(file.extension().string()) == ".desktop")
        return QStringLiteral("プログラムやスクリプトはリンクから開きません");
    // Reached only by non-folders: a pipe or a device would otherwise go to the desktop.
    if (!fs::is_regular_file(status))
        return QStringLiteral("通常のファイルではないため開きません");
    constexpr auto anyExec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // A file with any execute bit set, or with "#!" as its first two bytes, is refused even when
    // its extension looks harmless.
    if ((status.permissions() & anyExec) != fs::perms::none || startsWithShebang(target))
        return QStringLiteral("プログラムやスクリプトはリンクから開きません");
    return {};
}

LinkLauncher::LinkLauncher(DesktopServices& desktop, BoxJump jumpToBox)
    : desktop_(desktop), jumpToBox_(std::move(jumpToBox))
{
}

void LinkLauncher::launch(std::string_view text)
{
    // A selection copied with its line end, or blanks around it, still names the same link.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
        text.remove_suffix(1);
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20)
        text.remove_prefix(1);
    const links::LaunchTarget target = links::launchTarget(text);
    switch (target.kind) {
    case links::LaunchTarget::Kind::Url:
        openUrl(target.text);
        return;
    case links::LaunchTarget::Kind::BoxReference:
        openBox(target);
        return;
    case links::LaunchTarget::Kind::None:
        desktop_.beep();
        return;
    }
}

void LinkLauncher::openUrl(const std::string& address)
{
    // Decoded first, so the checks and QUrl see characters rather than code page 932 bytes.
    const QString text = cp932::decode(address);
    // Several lines are not one address.
    if (holdsControl(text)) {
        desktop_.beep();
        return;
    }
    // Tolerant mode accepts an address as typed into a note; one without a scheme is still refused
    // below.
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        desktop_.beep();
        return;
    }
    // A file address is not handed to the desktop's URL handler, which would open a program. It
    // takes the same checks as any local file.
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty()) {
            desktop_.beep();
            return;
        }
        // encodeName gives the bytes the local file system uses for names, so the path matches the
        // file on disk.
        openLocalFile(fs::path(QFile::encodeName(url.toLocalFile()).toStdString()));
        return;
    }
    // Fully encoded, the desktop gets an address of plain ASCII.
    desktop_.openUrl(url.toString(QUrl::FullyEncoded));
}

void LinkLauncher::openLocalFile(const fs::path& file)
{
    const QString refusal = refusalToOpen(file);
    if (!refusal.isEmpty()) {
        // The reason, then on its own line the path as the file system spells it.
        desktop_.showMessage(refusal + QStringLiteral("\n") + QFile::decodeName(QByteArray::fromStdString(file.native())),
                             MessageKind::Warning);
        return;
    }
    desktop_.openFile(file);
}

void LinkLauncher::openBox(const links::LaunchTarget& target)
{
    // Without a document box folder there is nowhere to look. A target whose address is no box is
    // refused the same way.
    if (folder_.empty() || !target.box.isBox()) {
        desktop_.beep();
        return;
    }
    const fs::path file = resolveInFolder(folder_, target.name);
    std::error_code error;
    // The box's file must exist as a regular file before the jump. The error_code form never
    // throws. A missing callback, or a jump the grid refuses, also beeps.
    if (!fs::is_regular_file(file, error) || !jumpToBox_ || !jumpToBox_(target.box))
        desktop_.beep();
}

} // namespace zadariv
