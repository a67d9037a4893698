#pragma once

// Turns POSIX signals into a Qt signal on the event loop's thread: the handler
// only writes the signal number into a socket pair, a notifier reads it back.

#include <QObject>

class QSocketNotifier;

namespace sim {

class UnixSignalBridge : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalBridge(QObject *parent = nullptr);
    ~UnixSignalBridge() override;

    // Routes `signalNumber` to `received`; returns false when it cannot.
    bool Watch(int signalNumber);

signals:
    void received(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier *notifier_ = nullptr;
};

} // namespace sim
