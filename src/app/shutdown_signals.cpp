/*
 * Turns SIGTERM, SIGHUP and SIGINT into one Qt signal. The handler writes the signal number as a
 * byte into a non-blocking socket pair, and a QSocketNotifier on the read end calls readPipe on
 * the event loop's thread. The file-scope writeEnd links the handler to the one live instance: the
 * constructor sets it before installing the handlers, and the destructor restores the defaults
 * before clearing it. readPipe drains every waiting byte, keeps the first number, emits
 * endRequested only once and puts the default actions back.
 */
#include "app/shutdown_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace zadariv {

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGHUP, SIGINT};

// -1 while no instance exists; the constructor checks it to refuse a second instance.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void onShutdownSignal(int number)
{
    // write may change errno while the interrupted code is relying on it, so it is restored on the
    // way out.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // Nothing to do when the pipe is full: a byte already waiting ends the program too.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

void setHandler(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

void restoreDefaults()
{
    for (const int number : handledSignals)
        setHandler(number, SIG_DFL);
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent)
{
    if (writeEnd != -1)
        throw std::logic_error("ShutdownSignals: only one instance at a time");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
        throw std::runtime_error("ShutdownSignals: no socket pair");
    ::fcntl(fds_[0], F_SETFL, ::fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(fds_[1], F_SETFL, ::fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
    // The write end is published before any handler is installed, so a signal never finds -1 here
    // once its handler runs.
    writeEnd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::readPipe);
    for (const int number : handledSignals)
        setHandler(number, onShutdownSignal);
}

ShutdownSignals::~ShutdownSignals()
{
    // Defaults go back before writeEnd is cleared, so a late signal never writes to a closed
    // descriptor number.
    restoreDefaults();
    writeEnd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void ShutdownSignals::readPipe()
{
    unsigned char byte = 0;
    int number = 0;
    while (::read(fds_[0], &byte, 1) == 1)
        number = number == 0 ? byte : number;
    if (number == 0 || received_ != 0)
        return;
    received_ = number;
    // From here on a second signal takes its default action instead of reaching this object.
    restoreDefaults();
    emit endRequested(number);
}

} // namespace zadariv
