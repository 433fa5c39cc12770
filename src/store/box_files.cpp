/*
 * Carries out every box file change through POSIX calls and reports failures as FileError with the
 * system's error number. writeFileAtomically saves through a hidden temporary file beside the
 * target, locked while written and renamed over the target only when complete.
 * removeStaleTemporaryFiles finds such names with isTemporarySaveName and removes those no save
 * still locks. Changing calls first check the write permission bits. SaveSystemCalls lets the
 * write and sync steps of saves and appends be substituted.
 */
#include "store/box_files.h"

#include "store/file_error.h"
#include "store/file_names.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zadariv {

namespace {

std::error_code systemError(int error)
{
    return std::error_code(error, std::generic_category());
}

[[noreturn]] void fail(const std::filesystem::path& file, int error)
{
    throw FileError(file, systemError(error));
}

// Owns one descriptor and closes it when destroyed. It cannot be copied, so each descriptor is
// closed once.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes any descriptor held before taking the new one; reset() with no argument only closes.
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and reports what close says: some file systems only report a full
    // disk at close.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_ = -1;
};

// A missing file, or a missing folder on the way, gives false. Any other failure, such as EACCES
// on a folder, throws.
bool statFile(const std::filesystem::path& file, struct stat& info)
{
    if (::stat(file.c_str(), &info) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    fail(file, errno);
}

bool hasNoWriteBit(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

FileTime toFileTime(const struct timespec& time)
{
    return FileTime(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

// floor, not truncation, keeps tv_nsec between 0 and 999999999 before the epoch: minus 1.5 s gives
// tv_sec -2 and tv_nsec 500000000.
struct timespec toTimespec(FileTime time)
{
    const auto sinceEpoch = time.time_since_epoch();
    auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    struct timespec result {};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec = static_cast<long>((sinceEpoch - seconds).count());
    return result;
}

// Writes all of bytes; false with errno set when the system refuses part of it.
bool writeAll(int fd, std::string_view bytes, const SaveSystemCalls& calls)
{
    // write may take only part of the bytes; the loop resumes at the first unwritten byte and
    // retries a call that a signal interrupted.
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that takes nothing would loop forever, so it is reported as a full disk.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A bare name such as "B012.txt" has an empty parent, which open cannot take; "." stands for the
// current folder.
std::filesystem::path folderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

constexpr std::size_t temporarySuffixDigits = 12;

// A name that no box listing, INI lookup or transfer-file pattern can mistake for one
// of the program's own files: it starts with a dot. isTemporarySaveName knows its form.
std::string temporaryName(const std::string& fileName)
{
    // Shared by every save in the process: the counter keeps two saves of one process apart, and
    // the seed xor the pid keeps processes apart.
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char suffix[32];
    // 8 hex digits from seed and pid plus 4 from the counter's low 16 bits make the 12 that
    // isTemporarySaveName expects, as in ".B012.txt.1a2b3c4d0005~".
    std::snprintf(suffix, sizeof suffix, ".%08x%04x~", seed ^ static_cast<unsigned>(::getpid()),
                  counter.fetch_add(1) & 0xFFFFu);
    return "." + fileName + suffix;
}

} // namespace

SaveSystemCalls SaveSystemCalls::real()
{
    return {[](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
            [](int fd) { return ::fsync(fd); }};
}

std::filesystem::path boxFilePath(const std::filesystem::path& folder, BoxAddress address)
{
    return resolveInFolder(folder, boxFileName(address));
}

bool fileExists(const std::filesystem::path& file)
{
    struct stat info {};
    // stat follows links, so a link to a regular file counts and a dangling link does not.
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<FileInfo> fileInfo(const std::filesystem::path& file)
{
    struct stat info {};
    // A folder or another non-regular file gives nothing, as a missing one does.
    if (!statFile(file, info) || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileInfo{static_cast<std::uintmax_t>(info.st_size), toFileTime(info.st_mtim), hasNoWriteBit(info.st_mode)};
}

std::uintmax_t fileSize(const std::filesystem::path& file)
{
    const auto info = fileInfo(file);
    // A folder also ends here, reported as ENOENT.
    if (!info)
        fail(file, ENOENT);
    return info->size;
}

bool isProtected(const std::filesystem::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && hasNoWriteBit(info.st_mode);
}

void protectFile(const std::filesystem::path& file)
{
    struct stat info {};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits that
    // st_mode also holds.
    if (::stat(file.c_str(), &info) != 0 || ::chmod(file.c_str(), info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777) != 0)
        fail(file, errno);
}

void unprotectFile(const std::filesystem::path& file)
{
    struct stat info {};
    // Only the owner's write bit comes back; group and others keep what they had.
    if (::stat(file.c_str(), &info) != 0 || ::chmod(file.c_str(), (info.st_mode | S_IWUSR) & 07777) != 0)
        fail(file, errno);
}

void ensureNotProtected(const std::filesystem::path& file)
{
    if (isProtected(file))
        fail(file, EACCES);
}

FileTime modificationTime(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        fail(file, errno);
    return toFileTime(info.st_mtim);
}

void setModificationTime(const std::filesystem::path& file, FileTime time)
{
    ensureNotProtected(file);
    // UTIME_OMIT in the first entry leaves the access time alone; the second entry sets the
    // modification time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, toTimespec(time)};
    if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        fail(file, errno);
}

void deleteFile(const std::filesystem::path& file)
{
    struct stat info {};
    // lstat, so a link is removed itself rather than what it points to. ensureNotProtected below
    // follows the link and checks the target's bits.
    if (::lstat(file.c_str(), &info) != 0)
        fail(file, errno);
    if (S_ISDIR(info.st_mode))
        fail(file, EISDIR);
    ensureNotProtected(file);
    if (::unlink(file.c_str()) != 0)
        fail(file, errno);
}

void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
#ifdef SYS_renameat2
    // Called as a raw system call, so the flag is given by its number.
    constexpr unsigned noReplace = 1; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), noReplace) == 0)
        return;
    // EINVAL or ENOSYS means the kernel or file system lacks the flag, so the link fallback runs.
    // EEXIST names the target in the error, other errors the source.
    if (errno != EINVAL && errno != ENOSYS)
        fail(errno == EEXIST ? to : from, errno);
#endif
    renameWithoutReplacingByLink(from, to);
}

void renameWithoutReplacingByLink(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A hard link refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // If from cannot be removed, the new link is removed again, so only from remains, and
        // from's error is reported.
        if (::unlink(from.c_str()) != 0) {
            const int error = errno;
            ::unlink(to.c_str());
            fail(from, error);
        }
        return;
    }
    if (errno == EEXIST)
        fail(to, EEXIST);
    // These four mean a hard link cannot be made here; any other error is a real failure.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV)
        fail(from, errno);
    // Neither is supported (FAT on a memory stick): check, then move. The gap between
    // the two is the best such a file system allows.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        fail(to, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(from, errno);
}

std::string readFile(const std::filesystem::path& file)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(file, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail(file, errno);
    // Opening a folder read-only succeeds, so a folder is refused here.
    if (S_ISDIR(info.st_mode))
        fail(file, EISDIR);
    std::string bytes;
    // The reservation is only a hint: the loop reads until end of file, whatever the size was at
    // fstat.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(file, errno);
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    writeFileAtomically(file, bytes, SaveSystemCalls::real());
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, Durability durability)
{
    writeFileAtomically(file, bytes, SaveSystemCalls::real(), durability);
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, const SaveSystemCalls& calls,
                         Durability durability)
{
    const bool synced = durability == Durability::Synced;
    // Through a link the file it points to is replaced, so the link stays a link.
    std::filesystem::path target = file;
    struct stat link {};
    // lstat sees the link itself. canonical resolves every level, so a chain of links ends at the
    // real file, and a dangling link throws.
    if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        target = std::filesystem::canonical(file, error);
        if (error)
            throw FileError(file, error);
    }

    struct stat old {};
    // false means no file exists yet; the new one then gets 0666 less the umask.
    const bool replacing = statFile(target, old);
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            fail(file, EISDIR);
        if (!S_ISREG(old.st_mode))
            fail(file, EINVAL);
        if (hasNoWriteBit(old.st_mode))
            fail(file, EACCES);
    }

    // openat, renameat and unlinkat all act relative to this descriptor, so they stay in one
    // folder even if its path changes meanwhile.
    FileDescriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        fail(file, errno);

    const std::string name = target.filename().native();
    std::string temporary;
    FileDescriptor out;
    // O_EXCL turns an existing name into EEXIST, which only tries another name. 100 clashes in a
    // row end in EEXIST below.
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temporary = temporaryName(name);
        out.reset(::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           replacing ? (old.st_mode & 07777) : 0666));
        if (out.get() < 0 && errno != EEXIST)
            fail(file, errno);
    }
    if (out.get() < 0)
        fail(file, EEXIST);
    // The lock tells removeStaleTemporaryFiles that this save is still running. It
    // belongs to the open file, so a duplicate keeps it held from the close that checks
    // the write until the rename; the system drops it when a killed save dies.
    (void)::flock(out.get(), LOCK_EX | LOCK_NB);
    // The duplicate shares the open file and so the lock. out.close() below drops one descriptor,
    // and the lock stays until lockHolder closes when the function ends.
    FileDescriptor lockHolder(::dup(out.get()));

    // Closes the temporary file before removing it, then throws, so no failure after creation
    // leaves the file behind.
    auto abandon = [&](int error) {
        out.reset();
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        fail(file, error);
    };

    if (replacing) {
        // The umask may have taken bits away; root saving a user's box keeps the owner.
        if (::geteuid() == 0 && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)::fchown(out.get(), old.st_uid, old.st_gid);
        // openat's mode was cut by the umask: an old 0664 under umask 022 would become 0644
        // without this call.
        if (::fchmod(out.get(), old.st_mode & 07777) != 0)
            abandon(errno);
    }
    // errno from writeAll reaches abandon before any other call can change it.
    if (!writeAll(out.get(), bytes, calls))
        abandon(errno);
    if (synced && calls.fsync(out.get()) != 0)
        abandon(errno);
    // Checked on its own because some file systems report a failed write only at close. out is
    // already closed, so only the unlink remains.
    if (out.close() != 0) {
        const int error = errno;
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        fail(file, error);
    }
    // Within one folder, rename replaces the old name in one step: readers see the old content or
    // the new, never a mix.
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        fail(file, error);
    }
    // The new name must survive a power cut too. Some file systems cannot sync a
    // folder; the content is in place by now, so that is no reason to report failure.
    if (synced)
        (void)::fsync(folder.get());
}

bool isTemporarySaveName(std::string_view name)
{
    // "." + target name + "." + 12 hexadecimal digits + "~"
    constexpr std::size_t tail = 1 + temporarySuffixDigits + 1;
    // The shortest form has 16 bytes: the dot, a one-byte name and the 14-byte tail, as in
    // ".a.0123456789ab~".
    if (name.size() < 1 + 1 + tail || name.front() != '.' || name.back() != '~' || name[name.size() - tail] != '.')
        return false;
    const std::string_view digits = name.substr(name.size() - tail + 1, temporarySuffixDigits);
    // Lower case only, as %x writes it.
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

int removeStaleTemporaryFiles(const std::filesystem::path& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporarySaveName(entry->d_name))
            continue;
        // O_NOFOLLOW skips a link with such a name, and O_NONBLOCK keeps a pipe from blocking the
        // open. fstat then drops anything that is not a regular file.
        FileDescriptor fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Held: a save of another running copy is writing it.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // A failed unlink is not counted; the file is tried again at the next call.
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void appendToFile(const std::filesystem::path& file, std::string_view bytes)
{
    appendToFile(file, bytes, SaveSystemCalls::real());
}

void appendToFile(const std::filesystem::path& file, std::string_view bytes, const SaveSystemCalls& calls)
{
    // Checked on the path before opening. A missing file is not protected and is created below.
    ensureNotProtected(file);
    // No O_APPEND: the old length is taken by fstat and the end is sought explicitly.
    FileDescriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (out.get() < 0)
        fail(file, errno);
    struct stat info {};
    if (::fstat(out.get(), &info) != 0)
        fail(file, errno);
    // A pipe or a device at the path is refused before anything is written.
    if (!S_ISREG(info.st_mode))
        fail(file, EINVAL);
    const off_t oldLength = info.st_size;
    if (::lseek(out.get(), 0, SEEK_END) < 0)
        fail(file, errno);
    // Unlike writeFileAtomically, the sync always runs here, so the appended bytes are on disk
    // before the call returns.
    if (!writeAll(out.get(), bytes, calls) || calls.fsync(out.get()) != 0) {
        // errno is saved before ftruncate can change it. Cutting back to oldLength drops whatever
        // part of bytes was already written.
        const int error = errno;
        (void)::ftruncate(out.get(), oldLength);
        fail(file, error);
    }
    if (out.close() != 0)
        fail(file, errno);
}

void copyFile(const std::filesystem::path& source, const std::filesystem::path& target, Durability durability)
{
    // The whole source is read into memory first. target keeps its own old permissions, or gets
    // 0666 less the umask when new; source's mode is not copied.
    writeFileAtomically(target, readFile(source), durability);
}

} // namespace zadariv
