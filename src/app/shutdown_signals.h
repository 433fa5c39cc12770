#pragma once
// Turns SIGTERM, SIGHUP and SIGINT (logout, shutdown, kill, Ctrl+C in a terminal) into a
// Qt signal delivered by the event loop, so the program can save as closing would before
// it ends. The handler itself only writes the signal's number into a pipe; everything
// else runs on the user-interface thread.

#include <QObject>

class QSocketNotifier;

namespace zadariv {

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // One instance at a time: the handlers write to its pipe.
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // The signal that asked the program to end, 0 while none has.
    int received() const { return received_; }

signals:
    // Emitted once. A second signal after it ends the program the default way, so a
    // save that hangs can still be interrupted.
    void endRequested(int signalNumber);

private:
    void readPipe();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

} // namespace zadariv
