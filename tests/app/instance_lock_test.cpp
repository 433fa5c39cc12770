/*
 * Checks InstanceLock, a lock file made from a key and a folder. While the key is held a second
 * holder is refused, other keys do not interfere, and the key is free again after the holder is
 * destroyed or its process dies.
 */
#include "app/instance_lock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace zadariv {
namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds)
{
    testing::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    {
        InstanceLock first("zadariv_hPrevInst", folder);
        ASSERT_TRUE(first.tryLock());
        InstanceLock second("zadariv_hPrevInst", folder);
        EXPECT_FALSE(second.tryLock());
        InstanceLock other("other_hPrevInst", folder);
        EXPECT_TRUE(other.tryLock());
    }
    InstanceLock next("zadariv_hPrevInst", folder);
    EXPECT_TRUE(next.tryLock());
}

TEST(InstanceLock, LockOfACrashedRunDoesNotBlockTheNextStart)
{
    testing::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Take the lock and die without releasing it.
        auto* crashed = new InstanceLock("zadariv_hPrevInst", folder);
        _exit(crashed->tryLock() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(InstanceLock("zadariv_hPrevInst", folder).fileName()));

    InstanceLock next("zadariv_hPrevInst", folder);
    EXPECT_TRUE(next.tryLock());
}

} // namespace
} // namespace zadariv
