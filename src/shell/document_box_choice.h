#pragma once
// Which folders may become the document box: the judgement the folder chooser shows
// while the user walks its tree, and the rules for the name of a new document box made
// under the data root. No widget here; the chooser and the commands bind these.

#include <QString>

#include <filesystem>
#include <optional>

namespace zadariv {

// What a judgement does to the chooser's OK button (the numbers are the chooser's).
enum class OkButton { Leave = 0, Enable = 1, Disable = 2 };

struct FolderVerdict {
    OkButton ok = OkButton::Leave;
    QString status;
    // The folder that becomes the document box when the user confirms, ending in '/';
    // empty when the selection cannot be one.
    std::filesystem::path candidate;
};

struct DocumentBoxFolders {
    std::filesystem::path dataRoot;   // ends with '/'
    std::filesystem::path workFolder; // the transfer folder inside the data root
    std::filesystem::path current;    // the open document box, ends with '/'
};

inline const QString dataRootRefusal = QStringLiteral("インストールフォルダは選べません");
inline const QString workFolderRefusal = QStringLiteral("作業用フォルダは選べません");
inline const QString notAFolderRefusal = QStringLiteral("フォルダのみが選択可能です");
inline const QString currentBoxRefusal = QStringLiteral("現在の綴箱です");
inline const QString notYetABoxNote = QStringLiteral(" -> 現在綴箱ではありません");

// The chooser's judgement of the selected folder (empty: the selection has no path).
// Folders are compared as the file system resolves them, so a link to the data root is
// the data root; the work folder is found without regard to its letter case, as the
// program finds it at start.
FolderVerdict judgeDocumentBoxFolder(const std::filesystem::path& selected, const DocumentBoxFolders& folders);

inline const QString existingBoxMessage = QStringLiteral("既にある綴箱の名前です");
inline const QString cannotCreateMessage = QStringLiteral("新しい綴箱は作れませんでした");

enum class NewBoxRefusal { None, Exists, Unusable };

// A new document box is one folder directly under the data root: a name that would
// reach elsewhere ('/', "..") is unusable. A name taken in any letter case counts as
// existing, since names in the data root are found without regard to case (a new
// "WORK" would be taken for the work folder).
NewBoxRefusal checkNewDocumentBoxName(const std::filesystem::path& dataRoot, const QString& name);

// Makes the folder of a checked name; its path with a trailing '/', or nothing when the
// file system refused.
std::optional<std::filesystem::path> createDocumentBoxFolder(const std::filesystem::path& dataRoot,
                                                             const QString& name);

} // namespace zadariv
