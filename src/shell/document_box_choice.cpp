/*
 * Decides whether a selected folder may become the document box, and checks and creates new
 * document box folders under the data root. judgeDocumentBoxFolder refuses, in this order, the
 * data root, the work folder, anything that is not a usable folder, and the open box. Folders are
 * compared after links, "." and ".." are resolved. A folder that passes enables OK and shows its
 * path, with a note when it holds no control.ini yet.
 */
#include "shell/document_box_choice.h"

#include "store/box_files.h"
#include "store/data_root.h"
#include "store/file_names.h"
#include "store/control_ini.h"

#include <QFile>

#include <system_error>

namespace zadariv {

namespace {

std::filesystem::path withoutTrailingSlash(std::filesystem::path folder)
{
    // Drops empty trailing components, so "/a/b/" becomes "/a/b" and filename and parent_path see
    // the last real folder. A bare root such as "/" is left alone because it has no relative path.
    while (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

// The folder as the file system reaches it: links followed, "." and ".." gone.
std::filesystem::path resolved(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path plain = withoutTrailingSlash(folder);
    std::filesystem::path result = std::filesystem::weakly_canonical(plain, error);
    // When resolution fails, the lexically normalised path is used instead, so "." and ".." still
    // vanish even though links are not followed.
    return error ? plain.lexically_normal() : withoutTrailingSlash(result);
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // An empty path never matches, so an unset workFolder or current folder refuses nothing.
    return !a.empty() && !b.empty() && resolved(a) == resolved(b);
}

bool isWorkFolder(const std::filesystem::path& folder, const DocumentBoxFolders& folders)
{
    if (sameFolder(folder, folders.workFolder))
        return true;
    const std::filesystem::path plain = resolved(folder);
    // Also catches a folder named "work" in any letter case directly under the data root, even
    // when workFolder names a folder in another case.
    return equalsIgnoringCase(plain.filename().native(), "work") && sameFolder(plain.parent_path(), folders.dataRoot);
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

FolderVerdict judgeDocumentBoxFolder(const std::filesystem::path& selected, const DocumentBoxFolders& folders)
{
    if (sameFolder(selected, folders.dataRoot))
        return {OkButton::Disable, dataRootRefusal, {}};
    if (!selected.empty() && isWorkFolder(selected, folders))
        return {OkButton::Disable, workFolderRefusal, {}};
    std::error_code error;
    // The file system's root holds the system, not notes; it is this desktop's drive root.
    // A line break in the path could not be stored in zadariv.ini.
    if (selected.empty() || resolved(selected) == resolved(selected).root_path()
        || !std::filesystem::is_directory(selected, error) || holdsLineBreak(selected.native()))
        return {OkButton::Disable, notAFolderRefusal, {}};

    // The candidate ends in exactly one '/' both when it is compared with the open box and when it
    // is returned.
    const std::filesystem::path candidate = withTrailingSlash(withoutTrailingSlash(selected));
    // The open document box is said to be so even before its first close has written
    // its control.ini.
    if (sameFolder(candidate, folders.current))
        return {OkButton::Disable, currentBoxRefusal, candidate};
    FolderVerdict verdict{OkButton::Enable, pathText(candidate), candidate};
    // control.ini is looked up within the candidate. Without it the folder is still accepted, and
    // the status gains the note.
    if (!fileExists(resolveInFolder(candidate, controlIniFileName)))
        verdict.status += notYetABoxNote;
    return verdict;
}

NewBoxRefusal checkNewDocumentBoxName(const std::filesystem::path& dataRoot, const QString& name)
{
    // A '/' or ".." anywhere in the name, the name ".", a NUL or a line break makes it unusable,
    // so "a..b" is refused as well.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QStringLiteral("..")) || name == u"."
        || name.contains(QChar::Null) || holdsLineBreak(name.toStdString()))
        return NewBoxRefusal::Unusable;
    // The name is turned into file-system bytes the way Qt encodes file names before the path is
    // built.
    const QByteArray bytes = QFile::encodeName(name);
    std::error_code error;
    // A dangling link still takes the name.
    if (std::filesystem::exists(std::filesystem::symlink_status(resolveInFolder(dataRoot, bytes.toStdString()), error)))
        return NewBoxRefusal::Exists;
    return NewBoxRefusal::None;
}

std::optional<std::filesystem::path> createDocumentBoxFolder(const std::filesystem::path& dataRoot,
                                                             const QString& name)
{
    const std::filesystem::path folder = withoutTrailingSlash(dataRoot) / QFile::encodeName(name).toStdString();
    std::error_code error;
    // create_directory returns false when the folder already exists, so a name taken since it was
    // checked yields nothing.
    if (!std::filesystem::create_directory(folder, error) || error)
        return std::nullopt;
    return withTrailingSlash(folder);
}

} // namespace zadariv
