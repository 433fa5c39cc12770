#include "app/instance_lock.h"

#include <QDir>
#include <QStandardPaths>

namespace zadariv {

namespace {

QString defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

} // namespace

InstanceLock::InstanceLock(const QString& instanceName) : InstanceLock(instanceName, defaultFolder()) {}

InstanceLock::InstanceLock(const QString& instanceName, const QString& folder)
    : lock_(QDir(folder).filePath(instanceName + QStringLiteral(".lock")))
{
    // Held for a whole run: never stale by age, only when its process is gone.
    lock_.setStaleLockTime(0);
}

bool InstanceLock::tryLock()
{
    return lock_.tryLock(0);
}

} // namespace zadariv
