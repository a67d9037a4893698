/*
 * Forwards POSIX signals to the Qt event loop through one process-wide socket pair. The handler
 * writes each caught signal's number as one byte into one end, and a QSocketNotifier on the other
 * end reads it back and emits received. Watch installs the handler, but only after a constructor
 * has made the pair and its notifier.
 */
#include "UnixSignalBridge.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

// One pair per process: a signal handler cannot reach an object.
int g_pipe[2] = {-1, -1};

void Handler(int signalNumber)
{
    // errno is saved and restored because write may change it under the code that the signal
    // interrupted.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[0] >= 0) [[maybe_unused]]
        const ssize_t n = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

UnixSignalBridge::UnixSignalBridge(QObject *parent) : QObject(parent)
{
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        qWarning("zq770-sim: no socket pair for signals");
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalBridge::OnReadable);
}

UnixSignalBridge::~UnixSignalBridge() = default;

bool UnixSignalBridge::Watch(int signalNumber)
{
    if (!notifier_)
        return false;
    struct sigaction action = {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signalNumber, &action, nullptr) == 0;
}

void UnixSignalBridge::OnReadable()
{
    unsigned char byte = 0;
    if (::read(g_pipe[1], &byte, 1) == 1)
        emit received(int(byte));
}

} // namespace sim
