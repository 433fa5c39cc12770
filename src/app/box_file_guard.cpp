/*
 * Checks a box's file against the disk and finds an empty box to take edits. remember stores the
 * file's stat identity and a hash of its bytes; state compares the file as it is now with those.
 * saveTarget turns that verdict into where a save goes: the file itself, the user's choice, or the
 * box firstEmptyBox finds from the file's column on. Unless remember runs again after a save, the
 * next state compares against the older version.
 */
#include "app/box_file_guard.h"

#include "store/box_files.h"
#include "store/file_names.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace zadariv {

FileIdentity FileIdentity::of(const std::filesystem::path& file)
{
    struct stat info {};
    // A stat failure, or anything that is not a regular file such as a folder, counts as no file
    // at all.
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // Seconds and nanoseconds folded into one count: 1 s and 5 ns give 1000000005.
    return {true, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size), info.st_ino, info.st_dev};
}

namespace {

std::optional<std::size_t> contentHash(const std::filesystem::path& file)
{
    // A read failure yields nothing instead of an exception, and state then reports Changed.
    try {
        const std::string bytes = readFile(file);
        return std::hash<std::string_view>{}(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void BoxFileGuard::remember(const std::filesystem::path& file)
{
    file_ = file;
    loaded_ = FileIdentity::of(file);
    // A file missing at load stores 0; state never compares that hash, since it returns before the
    // hash whenever the loaded file did not exist.
    loadedContent_ = loaded_.exists ? contentHash(file).value_or(0) : 0;
}

DiskState BoxFileGuard::state() const
{
    if (!file_)
        return DiskState::AsLoaded;
    const FileIdentity now = FileIdentity::of(*file_);
    // Missing now is Deleted only if it existed at load; a box never written is still as loaded.
    if (!now.exists)
        return loaded_.exists ? DiskState::Deleted : DiskState::AsLoaded;
    // A size difference settles it without reading the file; equal sizes fall through to the
    // content hash, and the modification time is never consulted.
    if (!loaded_.exists || now.size != loaded_.size)
        return DiskState::Changed;
    const auto content = contentHash(*file_);
    return (content && *content == loadedContent_) ? DiskState::AsLoaded : DiskState::Changed;
}

SaveTarget BoxFileGuard::saveTarget(const std::filesystem::path& folder, Asking asking)
{
    // No remembered file, or one as loaded or deleted, writes in place; with no file the path is
    // empty.
    if (!file_ || state() != DiskState::Changed)
        return {SaveTarget::Kind::Here, file_.value_or(std::filesystem::path())};
    // Writing over a file someone has protected is refused anyway: no question then.
    if (asking == Asking::User && !isProtected(*file_)) {
        switch (desktop_.askYesNoCancel(changedQuestion(*file_), QStringLiteral("上書き"))) {
        case Answer::Yes:
            return {SaveTarget::Kind::Here, *file_};
        case Answer::Cancel:
            return {SaveTarget::Kind::Stay, *file_};
        case Answer::No:
            break;
        }
    }
    // Declining, or nobody to ask, sends the edits to the first empty box from this file's column
    // on; NoRoom keeps the file path.
    const auto empty = firstEmptyBox(folder, columnOfFileName(*file_));
    if (!empty)
        return {SaveTarget::Kind::NoRoom, *file_};
    return {SaveTarget::Kind::EmptyBox, boxFilePath(folder, *empty)};
}

QString BoxFileGuard::changedQuestion(const std::filesystem::path& file)
{
    return QStringLiteral("箱 ") + QString::fromStdString(file.filename().string())
           + QStringLiteral(" は他のプログラムで変更されました。\r\n編集中の内容で上書きしますか？");
}

QString BoxFileGuard::savedElsewhereMessage(const std::filesystem::path& file, const std::filesystem::path& elsewhere)
{
    return QStringLiteral("箱 ") + QString::fromStdString(file.filename().string())
           + QStringLiteral(" は他のプログラムで変更されたので、編集中の内容は箱 ")
           + QString::fromStdString(elsewhere.filename().string()) + QStringLiteral(" に保存しました。");
}

std::optional<BoxAddress> firstEmptyBox(const std::filesystem::path& folder, int column)
{
    // One pass over the folder: anything under a box's name in any letter case, also a
    // folder or a link, keeps that box taken.
    std::vector<bool> taken(static_cast<std::size_t>(BoxAddress::columnCount * BoxAddress::rowCount), false);
    std::error_code error;
    // Errors end the loop through error instead of throwing; any error, even midway, gives no box.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const BoxAddress address = addressOfName(name);
        // taken is column-major: column 2, row 3 lands at index rowCount + 2.
        if (address.isBox() && equalsIgnoringCase(name, boxFileName(address)))
            taken[static_cast<std::size_t>((address.column - 1) * BoxAddress::rowCount + address.row - 1)] = true;
    }
    if (error)
        return std::nullopt;
    // An out-of-range column starts the search at column 1.
    if (column < 1 || column > BoxAddress::columnCount)
        column = 1;
    for (int step = 0; step < BoxAddress::columnCount; ++step) {
        // Wraps around: starting at the last column, step 1 gives column 1.
        const int c = (column - 1 + step) % BoxAddress::columnCount + 1;
        for (int row = 1; row <= BoxAddress::rowCount; ++row) {
            if (!taken[static_cast<std::size_t>((c - 1) * BoxAddress::rowCount + row - 1)])
                return BoxAddress{c, row};
        }
    }
    return std::nullopt;
}

} // namespace zadariv
