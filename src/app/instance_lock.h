#pragma once
// Keeps a second copy of the program from starting: a lock file named after the
// instance name, held from start to end of a run. A lock left behind by a run that
// crashed names a process that is gone, and the next start takes it over.

#include <QLockFile>
#include <QString>

namespace zadariv {

class InstanceLock {
public:
    // The lock lives in the user's runtime folder, else in the temporary folder.
    explicit InstanceLock(const QString& instanceName);
    InstanceLock(const QString& instanceName, const QString& folder);

    // False when another running process holds the lock.
    bool tryLock();
    QString fileName() const { return lock_.fileName(); }

private:
    QLockFile lock_;
};

} // namespace zadariv
