/*
 * Finds where the program keeps its files and makes the folders it needs before start.
 * parseCommandLine reads the arguments, defaultDataRoot picks a root when none is named, and
 * prepareStartFolders checks or creates that root, then its memo and work folders through
 * ensureSubfolder, which uses an existing entry whatever its case. Problems come back as Japanese
 * message text in StartResult: error stops the start and leaves folders empty, while a failure to
 * record a newly made memo folder in zadariv.ini only sets warning.
 */
#include "store/data_root.h"

#include "store/file_error.h"
#include "store/file_names.h"
#include "store/ini_file.h"
#include "store/settings.h"

#include <QFile>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zadariv {

namespace {

bool isReferenceSwitch(const std::string& argument)
{
    return argument == "-r" || argument == "-R";
}

bool isFolder(const std::filesystem::path& folder)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool existsAtAll(const std::filesystem::path& path)
{
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as present: ensureSubfolder then does
    // not create over it but fails its isFolder test instead.
    return ::lstat(path.c_str(), &info) == 0;
}


QString systemMessage(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

// A folder inside root, found without regard to case; made (with that name) if missing.
std::optional<std::filesystem::path> ensureSubfolder(const std::filesystem::path& root, const std::string& name,
                                                     bool& created, QString& error)
{
    // An existing entry keeps its own case; with none, the new folder gets name exactly as passed.
    const std::filesystem::path folder = resolveInFolder(root, name);
    // Reset first, because the caller reuses one flag for both the memo and the work folder.
    created = false;
    if (!existsAtAll(folder)) {
        std::error_code code;
        std::filesystem::create_directory(folder, code);
        if (code) {
            error = QStringLiteral("フォルダ \"%1\" を作成できません (%2)").arg(pathText(folder), systemMessage(code));
            return std::nullopt;
        }
        created = true;
    } else if (!isFolder(folder)) {
        error = QStringLiteral("\"%1\" はフォルダではありません").arg(pathText(folder));
        return std::nullopt;
    }
    return withTrailingSlash(folder);
}

} // namespace

QString pathText(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    const std::string first = arguments.size() > 0 ? arguments[0] : std::string();
    const std::string second = arguments.size() > 1 ? arguments[1] : std::string();
    CommandLine commandLine;
    // Example: {"-r", "/x"} gives folder "/x", referenceMode true and singleInstance false; {"/x",
    // "-R"} gives the same folder and also referenceMode.
    commandLine.folder = isReferenceSwitch(first) ? second : first;
    commandLine.referenceMode = isReferenceSwitch(first) || isReferenceSwitch(second);
    // Missing arguments read as empty, so no arguments at all give singleInstance true; {"-r"}
    // alone gives an empty folder but singleInstance false.
    commandLine.singleInstance = first.empty();
    return commandLine;
}

std::filesystem::path withTrailingSlash(const std::filesystem::path& folder)
{
    std::string text = folder.native();
    // An empty path becomes "/".
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

std::filesystem::path programFile()
{
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : file;
}

std::filesystem::path defaultDataRoot(const std::filesystem::path& programFolder, const std::string& xdgDataHome,
                                      const std::string& home)
{
    if (!programFolder.empty()) {
        const std::filesystem::path besideProgram = resolveInFolder(programFolder, "zadariv.ini");
        struct stat info {};
        // Only a regular file, or a link to one, marks the program folder as the data root.
        if (::stat(besideProgram.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return withTrailingSlash(programFolder);
    }
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return withTrailingSlash(std::filesystem::path(xdgDataHome) / "zadariv");
    if (!home.empty())
        return withTrailingSlash(std::filesystem::path(home) / ".local" / "share" / "zadariv");
    // Without any home, the program folder is used, or "/" when that is unknown too.
    return withTrailingSlash(programFolder.empty() ? std::filesystem::path("/") : programFolder);
}

std::filesystem::path defaultDataRoot(const std::filesystem::path& programFolder)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string home;
    // An empty HOME counts as unset, and the password database entry supplies the home instead.
    if (const char* value = std::getenv("HOME"); value && *value) {
        home = value;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    }
    return defaultDataRoot(programFolder, xdg ? xdg : "", home);
}

QString instanceName(const std::filesystem::path& programFile)
{
    // Cutting in code points rather than UTF-16 units never splits a character outside the BMP;
    // "ZadaRiv.exe" gives "zadariv_hPrevInst".
    const QList<uint> characters = pathText(programFile.filename()).toLower().toUcs4();
    const QList<uint> kept = characters.mid(0, 7);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size())
           + QStringLiteral("_hPrevInst");
}

StartResult prepareStartFolders(const CommandLine& commandLine, const std::filesystem::path& defaultRoot)
{
    StartResult result;
    std::filesystem::path root = defaultRoot;
    if (!commandLine.folder.empty()) {
        root = commandLine.folder;
        if (!isFolder(root)) {
            result.error = QStringLiteral("起動パラメータ１のフォルダ \"%1\" がありません")
                               .arg(QFile::decodeName(QByteArray::fromStdString(commandLine.folder)));
            return result;
        }
        std::error_code error;
        // A relative folder is made absolute against the current directory; if that fails, the
        // relative path is kept.
        const std::filesystem::path absolute = std::filesystem::absolute(root, error);
        if (!error)
            root = absolute;
    }
    root = withTrailingSlash(root);

    if (!isFolder(root)) {
        std::error_code error;
        std::filesystem::create_directories(root, error);
        // The isFolder recheck covers a call that reports no error yet leaves no folder;
        // not_a_directory then supplies the message text.
        if (error || !isFolder(root)) {
            result.error = QStringLiteral("フォルダ \"%1\" を作成できません (%2)")
                               .arg(pathText(root), systemMessage(error ? error : std::make_error_code(std::errc::not_a_directory)));
            return result;
        }
    }

    StartFolders folders;
    folders.dataRoot = root;
    bool created = false;
    // A failure here returns with folders empty, so work/ is never attempted.
    const auto memo = ensureSubfolder(root, "memo", created, result.error);
    if (!memo)
        return result;
    folders.memoFolder = *memo;
    // Only a memo folder made just now is recorded; an existing one leaves zadariv.ini as it is.
    if (created) {
        try {
            IniFile settings(root / "zadariv.ini");
            writeMemoPath(settings, *memo);
        } catch (const FileError& error) {
            // The folder is there and is the default anyway; only the record of it is missing.
            result.warning = QString::fromStdString(error.what());
        }
    }
    const auto work = ensureSubfolder(root, "work", created, result.error);
    if (!work)
        return result;
    folders.workFolder = *work;
    // folders is set only once both subfolders exist, which is how a caller tells success from
    // error.
    result.folders = folders;
    return result;
}

} // namespace zadariv
