/*
 * Tests the box file layer against a real temporary folder: case-insensitive lookup of box paths,
 * write protection by mode bits, renames that refuse to replace, atomic whole-file writes,
 * appends, timestamps and the cleanup of leftover save temporaries. Failures are checked by the
 * errno a thrown FileError carries, captured through errorOf. The sorted folder listing from
 * namesIn confirms that no temporary file stays behind. Full disks and failing syncs are simulated
 * by replacing the write or fsync entry of a SaveSystemCalls built from SaveSystemCalls::real().
 * One test mounts a small tmpfs when the machine permits it and skips otherwise.
 */
#include "store/box_files.h"
#include "store/file_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Lists the names directly inside folder, sorted so tests can compare them with a fixed vector
// whatever order the directory yields. Names starting with a dot are included, which is how a
// leftover temporary would show up.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps only the permission bits, since 07777 drops the file type, so a read-only regular file
// compares equal to 0444. A failing stat is recorded as a test failure, and the zeroed struct then
// gives 0.
mode_t modeOf(const std::filesystem::path& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// The errno a FileError thrown by action carries, or 0 when none was thrown.
template <typename Action>
int errorOf(Action action)
{
    try {
        action();
    } catch (const FileError& error) {
        // Only FileError is caught; any other exception escapes and fails the test instead of
        // turning into a code.
        return error.code().value();
    }
    return 0;
}

TEST(BoxFilePath, ResolvesWithoutRegardToCase)
{
    TempDir dir;
    writeBytes(dir / "b012.txt", "x");
    // {2, 12} is column B, row 12, so the existing lower-case b012.txt is returned as it is named
    // on disk.
    EXPECT_EQ(boxFilePath(dir.path(), {2, 12}), dir / "b012.txt");
    EXPECT_EQ(boxFilePath(dir.path(), {2, 13}), dir / "B013.txt"); // a new box gets the upper-case name
}

TEST(Protection, ProtectClearsEveryWriteBitAndUnprotectGivesTheOwnersBack)
{
    TempDir dir;
    const auto box = dir / "A001.txt";
    writeBytes(box, "text");
    // Starting from 0666 shows that protecting clears the group and other write bits as well as
    // the owner's. Unprotecting restores only the owner's bit, giving 0644 rather than the
    // original 0666.
    ASSERT_EQ(::chmod(box.c_str(), 0666), 0);
    EXPECT_FALSE(isProtected(box));
    protectFile(box);
    EXPECT_EQ(modeOf(box), 0444u);
    EXPECT_TRUE(isProtected(box));
    EXPECT_TRUE(fileInfo(box)->isProtected);
    unprotectFile(box);
    EXPECT_EQ(modeOf(box), 0644u);
    EXPECT_FALSE(isProtected(box));
    // A missing file reads as unprotected instead of throwing, while protecting it throws ENOENT.
    EXPECT_FALSE(isProtected(dir / "missing.txt"));
    EXPECT_EQ(errorOf([&] { protectFile(dir / "missing.txt"); }), ENOENT);
}

TEST(Protection, ProtectedBoxSurvivesEveryChangeEvenByRoot)
{
    TempDir dir;
    const auto box = dir / "A001.txt";
    writeBytes(box, "keep me\r\n");
    protectFile(box);
    // Taken before the refused calls, so the later comparison proves none of them touched the
    // timestamp.
    const FileTime before = modificationTime(box);

    // Root is not stopped by mode bits alone, so for these refusals to hold when the test runs as
    // root they cannot rest on the kernel's permission check; each must come back as EACCES.
    EXPECT_EQ(errorOf([&] { writeFileAtomically(box, "overwritten"); }), EACCES);
    EXPECT_EQ(errorOf([&] { writeFileAtomically(box, ""); }), EACCES); // truncation
    EXPECT_EQ(errorOf([&] { appendToFile(box, "more"); }), EACCES);
    // Copying a protected file onto itself counts as overwriting the target and is refused too.
    EXPECT_EQ(errorOf([&] { copyFile(box, box); }), EACCES);
    EXPECT_EQ(errorOf([&] { deleteFile(box); }), EACCES);
    EXPECT_EQ(errorOf([&] { setModificationTime(box, FileTime{}); }), EACCES);

    // Content, timestamp and listing are all checked, because a refused atomic write could
    // otherwise leave a temporary beside the box.
    EXPECT_EQ(readBytes(box), "keep me\r\n");
    EXPECT_EQ(modificationTime(box), before);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"A001.txt"});

    // Once the owner's write bit is back, the same operations succeed.
    unprotectFile(box);
    writeFileAtomically(box, "changed");
    EXPECT_EQ(readBytes(box), "changed");
    deleteFile(box);
    EXPECT_FALSE(fileExists(box));
}

TEST(Protection, RefusalCarriesTheSystemsMessage)
{
    TempDir dir;
    const auto box = dir / "A001.txt";
    writeBytes(box, "x");
    protectFile(box);
    try {
        deleteFile(box);
        // FAIL() records the failure and returns from the test, so the catch below runs only for a
        // thrown FileError.
        FAIL() << "deleted a protected file";
    } catch (const FileError& error) {
        // The error must name the file, carry EACCES in the generic category and include the same
        // message text std::generic_category gives for that code.
        EXPECT_EQ(error.file(), box);
        EXPECT_EQ(error.code(), std::error_code(EACCES, std::generic_category()));
        EXPECT_NE(std::string(error.what()).find(std::error_code(EACCES, std::generic_category()).message()),
                  std::string::npos);
    }
}

TEST(RenameWithoutReplacing, NeverDestroysTheTarget)
{
    TempDir dir;
    writeBytes(dir / "A001.txt", "first");
    writeBytes(dir / "A002.txt", "second");
    // The target exists, so the rename reports EEXIST and both files keep their content.
    EXPECT_EQ(errorOf([&] { renameWithoutReplacing(dir / "A001.txt", dir / "A002.txt"); }), EEXIST);
    EXPECT_EQ(readBytes(dir / "A001.txt"), "first");
    EXPECT_EQ(readBytes(dir / "A002.txt"), "second");

    renameWithoutReplacing(dir / "A002.txt", dir / "A003.txt");
    EXPECT_FALSE(fileExists(dir / "A002.txt"));
    EXPECT_EQ(readBytes(dir / "A003.txt"), "second");

    // A protected box moves like any other (a sort moves them).
    protectFile(dir / "A003.txt");
    // The protected state travels with the file; a rename changes only the folder, so the file's
    // own write bit does not matter.
    renameWithoutReplacing(dir / "A003.txt", dir / "A004.txt");
    EXPECT_TRUE(isProtected(dir / "A004.txt"));

    EXPECT_EQ(errorOf([&] { renameWithoutReplacing(dir / "missing.txt", dir / "A009.txt"); }), ENOENT);
    // Only A001 and A004 remain, so the failed renames created nothing.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"A001.txt", "A004.txt"}));
}

TEST(RenameWithoutReplacing, FallbackThroughAHardLinkKeepsTheSamePromise)
{
    TempDir dir;
    writeBytes(dir / "A001.txt", "first");
    writeBytes(dir / "A002.txt", "second");
    // The link-based variant is called directly, so it is exercised whichever way
    // renameWithoutReplacing goes on this machine, and it must give the same results.
    EXPECT_EQ(errorOf([&] { renameWithoutReplacingByLink(dir / "A001.txt", dir / "A002.txt"); }), EEXIST);
    EXPECT_EQ(readBytes(dir / "A001.txt"), "first");
    EXPECT_EQ(readBytes(dir / "A002.txt"), "second");
    renameWithoutReplacingByLink(dir / "A001.txt", dir / "A003.txt");
    // After success the old name is gone and no extra link remains, so the listing holds exactly
    // two names.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"A002.txt", "A003.txt"}));
    EXPECT_EQ(readBytes(dir / "A003.txt"), "first");
    EXPECT_EQ(errorOf([&] { renameWithoutReplacingByLink(dir / "missing.txt", dir / "A009.txt"); }), ENOENT);
}

TEST(WriteFileAtomically, CreatesAndReplacesKeepingPermissions)
{
    TempDir dir;
    const auto box = dir / "B012.txt";
    writeFileAtomically(box, "new\r\n");
    EXPECT_EQ(readBytes(box), "new\r\n");
    // umask can only be read by setting it, so it is set to 0 and put straight back. A new file is
    // expected to get 0666 less the mask, for example 0644 under the usual 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(box), 0666u & ~mask);

    // A replaced file keeps the mode it had (0640) instead of taking the umask default.
    ASSERT_EQ(::chmod(box.c_str(), 0640), 0);
    // The explicit length of 8 keeps the embedded NUL and the byte after it, which the C-string
    // constructor would drop.
    writeFileAtomically(box, std::string("binary\0\xFF", 8));
    EXPECT_EQ(readBytes(box), std::string("binary\0\xFF", 8));
    EXPECT_EQ(modeOf(box), 0640u);
    // Empty content yields an empty file rather than being skipped.
    writeFileAtomically(box, "");
    EXPECT_EQ(fileSize(box), 0u);
    // The Durability::Unsynced forms of copy and write must still produce the same content.
    copyFile(dir / "B012.txt", dir / "B013.txt", Durability::Unsynced);
    EXPECT_EQ(fileSize(dir / "B013.txt"), 0u);
    writeFileAtomically(dir / "B013.txt", "fast", Durability::Unsynced);
    EXPECT_EQ(readBytes(dir / "B013.txt"), "fast");
    // B013 is removed by hand so the listing shows only what the atomic writes could have left
    // behind.
    std::filesystem::remove(dir / "B013.txt");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"B012.txt"}); // no temporary left
}

TEST(WriteFileAtomically, WritesThroughALinkAndKeepsIt)
{
    TempDir dir;
    writeBytes(dir / "real.txt", "old");
    std::filesystem::create_symlink("real.txt", dir / "A001.txt");
    // Replacing through a symlink writes the file it points at and leaves the link in place
    // instead of swapping in a regular file.
    writeFileAtomically(dir / "A001.txt", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "A001.txt"));
    EXPECT_EQ(readBytes(dir / "real.txt"), "new");
}

TEST(WriteFileAtomically, NonAsciiNamesAndFolders)
{
    TempDir dir;
    const auto folder = dir / "メモ帳";
    std::filesystem::create_directory(folder);
    const std::filesystem::path odd = folder / std::string("\xFF\xFE.txt"); // not UTF-8
    writeFileAtomically(folder / "A001.txt", "a");
    // The name whose bytes are not UTF-8 must work as well as the plain name inside the non-ASCII
    // folder.
    writeFileAtomically(odd, "b");
    EXPECT_EQ(readFile(folder / "A001.txt"), "a");
    EXPECT_EQ(readFile(odd), "b");
}

TEST(WriteFileAtomically, MissingFolderOrAFolderInTheWayFail)
{
    TempDir dir;
    // A missing parent folder gives ENOENT and a folder standing where the file should be gives
    // EISDIR. The listing then shows that neither left a temporary.
    EXPECT_EQ(errorOf([&] { writeFileAtomically(dir / "gone" / "A001.txt", "x"); }), ENOENT);
    std::filesystem::create_directory(dir / "A001.txt");
    EXPECT_EQ(errorOf([&] { writeFileAtomically(dir / "A001.txt", "x"); }), EISDIR);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"A001.txt"});
}

// A disk that takes limit more bytes and then is full.
SaveSystemCalls diskFullAfter(std::size_t limit)
{
    // The remaining budget is shared through a pointer, so every copy of the returned
    // SaveSystemCalls, and every call through it, draws on the same count.
    auto left = std::make_shared<std::size_t>(limit);
    SaveSystemCalls calls = SaveSystemCalls::real();
    // Each write is cut to what is left. With limit 10 and a 100000-byte write, the first call
    // stores 10 bytes and the next one fails with ENOSPC, so the caller sees a short write before
    // the error.
    calls.write = [left, real = calls.write](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t written = real(fd, data, std::min(size, *left));
        // Only positive results are subtracted, so an error from the real write leaves the budget
        // unchanged.
        if (written > 0)
            *left -= static_cast<std::size_t>(written);
        return written;
    };
    return calls;
}

TEST(WriteFileAtomically, FullDiskKeepsTheOldContent)
{
    TempDir dir;
    const auto box = dir / "A001.txt";
    writeBytes(box, "old content\r\n");
    const std::string big(100000, 'x');

    // Limit 0 fails the first write, 1 fails after a one-byte short write, and 65536 fails partway
    // through the 100000 bytes. Each case must keep the old bytes and leave no temporary.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{65536}}) {
        EXPECT_EQ(errorOf([&] { writeFileAtomically(box, big, diskFullAfter(limit)); }), ENOSPC) << limit;
        EXPECT_EQ(readBytes(box), "old content\r\n") << limit;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"A001.txt"}) << limit;
    }

    // Some file systems only notice at fsync.
    SaveSystemCalls failingSync = SaveSystemCalls::real();
    // Every write succeeds here but fsync fails, so the new content is fully written yet must
    // still not replace the old file.
    failingSync.fsync = [](int) {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_EQ(errorOf([&] { writeFileAtomically(box, "short", failingSync); }), ENOSPC);
    EXPECT_EQ(readBytes(box), "old content\r\n");

    // A new box that does not fit is not left behind half written.
    EXPECT_EQ(errorOf([&] { writeFileAtomically(dir / "A002.txt", big, diskFullAfter(10)); }), ENOSPC);
    // Only A001.txt is listed: neither the new box nor its temporary is left behind.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"A001.txt"});
}

TEST(AppendToFile, AppendsAndAFailureCutsBackToTheOldLength)
{
    TempDir dir;
    const auto file = dir / "clip0001.tmp";
    // The first append creates clip0001.tmp, which did not exist before.
    appendToFile(file, "one\r\n");
    appendToFile(file, "two\r\n");
    EXPECT_EQ(readBytes(file), "one\r\ntwo\r\n");
    // With room for 100 bytes, part of the 5000 is written before ENOSPC. The file still reading
    // as the two lines shows that part was cut off again.
    EXPECT_EQ(errorOf([&] { appendToFile(file, std::string(5000, 'z'), diskFullAfter(100)); }), ENOSPC);
    EXPECT_EQ(readBytes(file), "one\r\ntwo\r\n");
}

TEST(ModificationTime, SetAndReadToTheNanosecond)
{
    TempDir dir;
    const auto box = dir / "A001.txt";
    writeBytes(box, "x");
    // Nonzero nanoseconds show that no precision is lost when the time is set or read.
    const FileTime time = FileTime(std::chrono::seconds(1700000000) + std::chrono::nanoseconds(123456789));
    setModificationTime(box, time);
    EXPECT_EQ(modificationTime(box), time);
    EXPECT_EQ(fileInfo(box)->modified, time);
    const FileTime early = FileTime(std::chrono::seconds(-86400)); // before 1970
    setModificationTime(box, early);
    EXPECT_EQ(modificationTime(box), early);
    // Reading the time of a missing file throws ENOENT instead of returning a default.
    EXPECT_EQ(errorOf([&] { modificationTime(dir / "missing.txt"); }), ENOENT);
}

TEST(FileQueries, MissingFilesAndFolders)
{
    TempDir dir;
    writeBytes(dir / "A001.txt", "12345");
    EXPECT_TRUE(fileExists(dir / "A001.txt"));
    EXPECT_EQ(fileSize(dir / "A001.txt"), 5u);
    EXPECT_FALSE(fileExists(dir / "A002.txt"));
    EXPECT_FALSE(fileExists(dir.path())); // a folder is no file
    EXPECT_FALSE(fileInfo(dir / "A002.txt"));
    // A path through a regular file yields an empty result, like a missing file, instead of an
    // exception.
    EXPECT_FALSE(fileInfo(dir / "A001.txt" / "below"));
    EXPECT_EQ(errorOf([&] { deleteFile(dir / "A002.txt"); }), ENOENT);
    // Deleting a folder is refused with EISDIR instead of removing it.
    EXPECT_EQ(errorOf([&] { deleteFile(dir.path()); }), EISDIR);
    EXPECT_EQ(errorOf([&] { readFile(dir / "A002.txt"); }), ENOENT);
}

// The same guarantee on a real full file system, where this machine allows mounting one.
TEST(WriteFileAtomically, RealFullFileSystemKeepsTheOldContent)
{
    TempDir dir;
    const auto mountPoint = dir / "small";
    std::filesystem::create_directory(mountPoint);
    // Mounting usually needs privileges, so the test skips instead of failing when it cannot mount
    // a 64 KiB tmpfs.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    // The destructor unmounts on every way out of the test, including a failed assertion, because
    // it runs when the scope ends.
    struct Unmount {
        std::filesystem::path point;
        ~Unmount() { ::umount(point.c_str()); }
    } unmount{mountPoint};

    const auto box = mountPoint / "A001.txt";
    // One 40000-byte file fits in 64 KiB, but the old and new copies together need 80000 bytes.
    // The second write must therefore run out of space before it can replace anything.
    writeFileAtomically(box, std::string(40000, 'o'));
    EXPECT_EQ(errorOf([&] { writeFileAtomically(box, std::string(40000, 'n')); }), ENOSPC);
    EXPECT_EQ(readBytes(box), std::string(40000, 'o'));
    EXPECT_EQ(namesIn(mountPoint), std::vector<std::string>{"A001.txt"});
}

} // namespace
} // namespace zadariv

namespace zadariv {
namespace {

TEST(StaleTemporaryFiles, OnlyUnlockedFilesOfTheSavesOwnFormGo)
{
    TempDir dir;
    struct Case {
        const char* name;
        bool isTemporary;
    };
    // The accepted form is a leading dot, a non-empty target name, a dot, twelve lower-case
    // hexadecimal digits and a trailing tilde. Each rejected name breaks at least one of these
    // parts.
    const Case cases[] = {
        {".A001.txt.0123456789ab~", true},
        {".control.ini.ffffffff0000~", true},
        {".zadariv.ini.00000000abcd~", true},
        {".箱.txt.0123456789ab~", true},
        {".A001.txt.0123456789AB~", false},  // upper-case digits: not written by a save
        {".A001.txt.0123456789a~", false},   // eleven digits
        {".A001.txt0123456789ab~", false},   // no dot before the digits
        {"A001.txt.0123456789ab~", false},   // not hidden
        {".A001.txt.0123456789ab", false},   // no tilde
        {"..0123456789ab~", false},          // no target name
        {"A001.txt", false},
        {".hidden~", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporarySaveName(c.name), c.isTemporary) << c.name;
        // Every name, temporary or not, is also created as a file, so the same table drives both
        // the name check and the removal below.
        writeBytes(dir / c.name, "part of a save");
    }
    // A folder or a link in the form is no file of ours.
    std::filesystem::create_directory(dir / ".B001.txt.0123456789ab~");
    std::filesystem::create_symlink("A001.txt", dir / ".C001.txt.0123456789ab~");

    // Four names in the table have the form. The folder and the symlink that share it are not
    // counted, so the result is 4, not 6.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 4);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.isTemporary) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".B001.txt.0123456789ab~"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ".C001.txt.0123456789ab~"));
    // A missing folder gives 0 instead of throwing.
    EXPECT_EQ(removeStaleTemporaryFiles(dir / "missing"), 0);
}

TEST(StaleTemporaryFiles, ASaveStillRunningKeepsItsTemporaryFile)
{
    TempDir dir;
    const auto box = dir / "A001.txt";
    writeBytes(box, "old\r\n");
    // Another copy of the program opens the folder while this save is writing.
    int removedMeanwhile = -1;
    std::vector<std::string> namesMeanwhile;
    SaveSystemCalls calls = SaveSystemCalls::real();
    // The write hook runs the cleanup while the save's temporary exists and is open, as another
    // copy of the program would. The cleanup must remove nothing, and the temporary must still be
    // listed.
    calls.write = [&](int fd, const void* data, std::size_t size) {
        removedMeanwhile = removeStaleTemporaryFiles(dir.path());
        namesMeanwhile = namesIn(dir.path());
        return ::write(fd, data, size);
    };
    writeFileAtomically(box, "new\r\n", calls);
    EXPECT_EQ(removedMeanwhile, 0);
    // The two names are the box and its temporary. In sorted order the temporary comes first,
    // because its leading dot orders before 'A'.
    ASSERT_EQ(namesMeanwhile.size(), 2u);
    EXPECT_TRUE(isTemporarySaveName(namesMeanwhile[0])) << namesMeanwhile[0];
    EXPECT_EQ(readBytes(box), "new\r\n");
    // After the save completes, only the box remains.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"A001.txt"});
}

} // namespace
} // namespace zadariv
