/*
 * Wraps the file-layer calls so that failures come back as flags; a message is shown only for a
 * copy or append onto the same path.
 */
#include "ops/file_primitives.h"

#include "store/file_error.h"

namespace zadariv {

// Compares the text of the two paths exactly, so only identical spellings count as the same file;
// in that case the message is shown and true returned.
bool FilePrimitives::sameFile(const std::filesystem::path& source, const std::filesystem::path& target)
{
    if (source.native() != target.native())
        return false;
    desktop_.showMessage(QStringLiteral("同じﾌｧｲﾙへのｺﾋﾟｰはできません 処理を中止します"));
    return true;
}

bool FilePrimitives::copy(const std::filesystem::path& source, const std::filesystem::path& target,
                          Durability durability)
{
    if (sameFile(source, target))
        return false;
    BusyCursor busy(desktop_);
    try {
        copyFile(source, target, durability);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FilePrimitives::append(const std::filesystem::path& source, const std::filesystem::path& target)
{
    if (sameFile(source, target))
        return false;
    BusyCursor busy(desktop_);
    try {
        // Reads the whole source and appends it, followed by CR LF CR LF, in one call.
        appendToFile(target, readFile(source) + "\r\n\r\n");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FilePrimitives::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    try {
        renameWithoutReplacing(from, to);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

bool FilePrimitives::move(const std::filesystem::path& from, const std::filesystem::path& to)
{
    try {
        renameWithoutReplacing(from, to);
        return true;
    } catch (const FileError& error) {
        // Falls back to copy-then-remove only for a cross-device rename, and only when nothing is
        // at to and the source is not protected.
        if (error.code() != std::errc::cross_device_link || fileExists(to) || isProtected(from))
            return false;
    }
    try {
        copyFile(from, to);
    } catch (const std::exception&) {
        return false;
    }
    // When removing the source fails, false comes back with the file in both places.
    return remove(from);
}

bool FilePrimitives::remove(const std::filesystem::path& file)
{
    try {
        deleteFile(file);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

bool FilePrimitives::discard(const std::filesystem::path& file)
{
    try {
        if (!fileExists(file))
            return false;
        ensureNotProtected(file);
    } catch (const FileError&) {
        return false;
    }
    // When the trash does not take the file, it is deleted outright.
    return desktop_.moveToTrash(file) || remove(file);
}

} // namespace zadariv
