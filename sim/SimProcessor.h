#pragma once

// The network side of the simulated processor: one UDP socket on the
// processor port, acknowledgements with their fault switches, discovery,
// address assignment, heartbeats, the record of received frames. What a
// command does to the state is SimMachine's business.

#include "SimMachine.h"
#include "SimOptions.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QSet>

#include <memory>
#include <vector>

class QTimer;
class QUdpSocket;

namespace sim {

class SimRtspStreams;
class SimUpgradeReceiver;

class SimProcessor : public QObject
{
    Q_OBJECT
public:
    SimProcessor(const SimOptions &options, const MachineData &initial, QObject *parent = nullptr);
    ~SimProcessor() override;

    // Binds the socket and starts the timers; false (with a log line) when
    // the port cannot be bound or the record file cannot be opened.
    bool Start();

    void ToggleSilent();
    // Re-reads the control file; keeps the switches as they were on failure.
    void ReloadControl();

    const SimMachine &Machine() const { return machine_; }

    // Writes the state as JSON to the --dump file, if there is one.
    void DumpState() const;

private:
    // The video board's streams and upgrade port (--video-board).
    bool StartVideoBoard();
    void OnReadyRead();
    void OnHeartbeatTimer();
    void OnAnnounceTimer();

    void HandleDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort);
    void HandleFrame(const quint8 *params, quint16 opcode, const QHostAddress &sender, quint16 senderPort);
    void HandleDiscovery(const quint8 *params);
    void HandleReaddress(const quint8 *params);
    // Moves the interface to the new address; false when it stays as it was.
    bool ChangeOwnAddress(const QHostAddress &address, int prefix);
    void Record(quint16 opcode, const quint8 *params);

    // Acknowledges the frame whose checksum byte and opcode are given.
    void QueueAck(quint8 checksum, quint16 opcode, const QHostAddress &to, quint16 port);
    void QueueReports(const ReportList &reports, const QHostAddress &to, quint16 port);
    void SendFrames(const std::vector<QByteArray> &frames, const QHostAddress &to, quint16 port);
    void SendDatagram(const QByteArray &datagram, const QHostAddress &to, quint16 port);

    QByteArray DiscoveryReplyFrame(quint16 opcode) const;
    void BroadcastDiscoveryReply(quint16 opcode);
    bool IsOwnDatagram(const QHostAddress &sender, quint16 senderPort) const;
    void RefreshLocalAddresses();
    void LearnPc(const QHostAddress &address, bool fromHostIp);

    SimOptions options_;
    SimMachine machine_;
    QUdpSocket *socket_ = nullptr;
    // Of the interface that carries the processor's address; 0 when none does.
    int interfaceIndex_ = 0;
    QTimer *heartbeatTimer_ = nullptr;
    QTimer *announceTimer_ = nullptr;
    std::unique_ptr<QFile> record_;
    std::unique_ptr<QFile> arrivals_;
    QSet<quint32> localAddresses_;
    QHostAddress ip_;
    QHostAddress boardIp_;
    QHostAddress netmask_;
    QHostAddress pc_;
    bool pcFromHostIp_ = false;
    SimUpgradeReceiver *upgrade_ = nullptr;
    std::unique_ptr<SimRtspStreams> streams_;
};

} // namespace sim
