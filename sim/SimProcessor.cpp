/*
 * Acts as a ZQ770 processor on one UDP socket. Each datagram is scanned for short and long frames,
 * checksummed and recorded. A frame is then either answered as discovery with a broadcast reply,
 * or acknowledged and passed to machine_.Apply, whose reports go back to the sender.
 * Acknowledgements and reports meet in QueueReports, which groups frames by delay and sends them
 * through SendFrames and SendDatagram, bound to the processor's own interface when one is known.
 * The fault switches in options_.faults shape that path and change at runtime through ToggleSilent
 * and ReloadControl. The PC address learned from commands drives the heartbeats and ends the
 * announcements. Start must succeed before any of this runs.
 */
#include "SimProcessor.h"

#include "FrameCodec.h"
#include "FrameScanner.h"
#include "InterfaceAddress.h"
#include "PeerFrameFilter.h"
#include "SimLog.h"
#include "SimProtocol.h"
#include "SimUpgradeReceiver.h"
#ifdef ZQ_SIM_WITH_VIDEO
#include "SimRtspStreams.h"
#endif

#include "MachineDataJson.h"

#include <QDir>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSaveFile>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace sim {

namespace {

using Params = std::array<quint8, zq::kParamSize>;

// A copy of one frame unpacked from a long frame, so it can be recorded and handled after the
// unpacking call has returned.
struct ReceivedFrame {
    quint16 opcode = 0;
    Params params{};
};

// Parameter block with every byte set to zq::kFill, so bytes a frame does not use carry the fill
// value.
Params Blank()
{
    Params p;
    p.fill(zq::kFill);
    return p;
}

void WriteAddress(quint8 *p, const QHostAddress &address)
{
    const quint32 v = address.toIPv4Address();
    for (int i = 0; i < 4; ++i)
        p[i] = quint8(v >> (24 - 8 * i));
}

QHostAddress ReadAddress(const quint8 *p)
{
    return QHostAddress((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]);
}

// Frames with these opcodes get no acknowledgement, are not passed to the machine and teach
// nothing about the PC.
bool IsDiscoveryOpcode(quint16 opcode)
{
    return opcode == op::Discover || opcode == op::Announce || opcode == op::Readdress ||
           opcode == op::MultiTake1 || opcode == op::MultiTake2;
}

// A PC address is only taken when it can be a unicast host.
bool IsUsableHost(const QHostAddress &address)
{
    const quint32 v = address.toIPv4Address();
    return v != 0 && v != 0xFFFFFFFFu && !address.isMulticast();
}

// Length of a contiguous netmask, or -1.
int PrefixLength(const QHostAddress &mask)
{
    const quint32 v = mask.toIPv4Address();
    const int ones = qPopulationCount(v);
    const quint32 expected = ones == 0 ? 0u : ~quint32(0) << (32 - ones);
    return v == expected ? ones : -1;
}

// True inside a named network namespace (one under /run/netns, as the lab
// creates them): only there may the simulator renumber an interface.
bool InNamedNetworkNamespace()
{
    struct stat own = {};
    // The namespaces match when this process's namespace file and an entry under /run/netns share
    // inode and device. If /proc cannot be read, the answer is no.
    if (::stat("/proc/self/ns/net", &own) != 0)
        return false;
    const QDir dir(QStringLiteral("/run/netns"));
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        struct stat named = {};
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &named) == 0 &&
            named.st_ino == own.st_ino && named.st_dev == own.st_dev)
            return true;
    }
    return false;
}

// An address added in the subnet of one already on the interface is a
// secondary address, and the kernel deletes secondaries together with their
// primary unless the interface promotes them. The setting belongs to the
// network namespace the simulator runs in.
bool PromoteSecondaries(const QString &iface)
{
    // A name containing '/' is refused, so the path cannot leave the conf directory.
    if (iface.contains(QLatin1Char('/')))
        return false;
    QFile setting(QStringLiteral("/proc/sys/net/ipv4/conf/%1/promote_secondaries").arg(iface));
    // Success needs the file to open and both bytes of "1\n" to be written.
    return setting.open(QIODevice::WriteOnly) && setting.write("1\n") == 2;
}

// The interface and netmask that carry `address`, if any interface does.
bool FindInterfaceOf(const QHostAddress &address, QString *name, QHostAddress *netmask)
{
    // Returns the first interface entry whose address equals `address`. Either out pointer may be
    // null.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip() == address) {
                if (name)
                    *name = iface.name();
                if (netmask)
                    *netmask = entry.netmask();
                return true;
            }
        }
    }
    return false;
}

} // namespace

SimProcessor::SimProcessor(const SimOptions &options, const MachineData &initial, QObject *parent)
    : QObject(parent), options_(options), machine_(initial)
{
    ip_ = options_.ip; // required on the command line (SimOptions)
    boardIp_ = options_.boardIp;
    QString ifaceName;
    // If no interface carries the address, the reported netmask falls back to /24, and --iface
    // defaults to empty unless given.
    if (!FindInterfaceOf(ip_, &ifaceName, &netmask_))
        netmask_ = QHostAddress(QStringLiteral("255.255.255.0"));
    if (options_.iface.isEmpty())
        options_.iface = ifaceName;
}

SimProcessor::~SimProcessor() = default;

// The upgrade receiver starts first, with its stall state from the initial fault switches. Without
// ZQ_SIM_WITH_VIDEO this returns false, so Start fails whenever --video-board is given.
bool SimProcessor::StartVideoBoard()
{
    upgrade_ = new SimUpgradeReceiver(options_.upgradeRecordPath, this);
    if (!upgrade_->Listen(options_.upgradePort))
        return false;
    upgrade_->SetStalled(options_.faults.upgradeStall);
#ifdef ZQ_SIM_WITH_VIDEO
    streams_ = std::make_unique<SimRtspStreams>(
        std::vector<quint16>{options_.rtspPorts[0], options_.rtspPorts[1]}, machine_.VideoFormat());
    QString error;
    if (!streams_->Start(error)) {
        qWarning("zq770-sim: %s", qPrintable(error));
        return false;
    }
    streams_->SetServing(!options_.faults.videoOff);
    return true;
#else
    qWarning("zq770-sim: built without GStreamer's RTSP server: no video board streams");
    return false;
#endif
}

bool SimProcessor::Start()
{
    // Both files are opened for append, so runs add to earlier content. Any failure in Start
    // returns false and leaves what was already set up in place.
    if (!options_.recordPath.isEmpty()) {
        record_ = std::make_unique<QFile>(options_.recordPath);
        if (!record_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            qWarning("zq770-sim: cannot open record file %s", qPrintable(options_.recordPath));
            return false;
        }
    }
    if (!options_.arrivalsPath.isEmpty()) {
        arrivals_ = std::make_unique<QFile>(options_.arrivalsPath);
        if (!arrivals_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            qWarning("zq770-sim: cannot open arrivals file %s", qPrintable(options_.arrivalsPath));
            return false;
        }
    }
    socket_ = new QUdpSocket(this);
    // ShareAddress and ReuseAddressHint let other sockets on this machine bind the same port.
    if (!socket_->bind(QHostAddress::AnyIPv4, options_.port,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qWarning("zq770-sim: cannot bind UDP port %u: %s", options_.port, qPrintable(socket_->errorString()));
        return false;
    }
    if (options_.ignoreOthers) {
        QString error;
        if (!FilterOtherProcessorsFrames(socket_->socketDescriptor(), options_.mac, &error)) {
            qWarning("zq770-sim: cannot filter other processors' frames: %s", qPrintable(error));
            return false;
        }
    }
    connect(socket_, &QUdpSocket::readyRead, this, &SimProcessor::OnReadyRead);
    // Filled before any datagram is read, because IsOwnDatagram depends on it.
    RefreshLocalAddresses();
    // The interface that carries the processor's own address; the one an
    // address assignment changes (--iface) only when none does.
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip() == options_.ip)
                interfaceIndex_ = iface.index();
        }
    }
    if (interfaceIndex_ <= 0 && !options_.iface.isEmpty())
        interfaceIndex_ = QNetworkInterface::interfaceIndexFromName(options_.iface);
    if (options_.videoBoard && !StartVideoBoard())
        return false;

    heartbeatTimer_ = new QTimer(this);
    connect(heartbeatTimer_, &QTimer::timeout, this, &SimProcessor::OnHeartbeatTimer);
    // Runs from the start; OnHeartbeatTimer sends nothing until a PC address is known.
    heartbeatTimer_->start(options_.heartbeatMs);

    if (options_.announce) {
        announceTimer_ = new QTimer(this);
        connect(announceTimer_, &QTimer::timeout, this, &SimProcessor::OnAnnounceTimer);
        announceTimer_->start(kAnnounceIntervalMs);
        // Sends the first announcement now rather than one interval later.
        OnAnnounceTimer();
    }
    qCDebug(lcSim, "listening on port %u as %s (interface %s), kind %d", options_.port,
            qPrintable(ip_.toString()), qPrintable(options_.iface), options_.kind);
    return true;
}

void SimProcessor::ToggleSilent()
{
    // Delayed sends check this flag when they fire, so turning silence on also holds back answers
    // already queued.
    options_.faults.silent = !options_.faults.silent;
    qCDebug(lcSim, "silent %s", options_.faults.silent ? "on" : "off");
}

void SimProcessor::ReloadControl()
{
    if (options_.controlPath.isEmpty()) {
        qWarning("zq770-sim: SIGHUP without --control file");
        return;
    }
    QFile file(options_.controlPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("zq770-sim: cannot read control file %s", qPrintable(options_.controlPath));
        return;
    }
    // Works on copies, so a control file with one bad line changes nothing at all.
    FaultSwitches faults = options_.faults;
    int heartbeatMs = options_.heartbeatMs;
    QString error;
    if (!ApplyControlText(QString::fromUtf8(file.readAll()), faults, heartbeatMs, error)) {
        qWarning("zq770-sim: %s", qPrintable(error));
        return;
    }
    // The panel brightness is one-shot: it is applied to the machine only when this file names it,
    // and it is reset to -1 so it is never stored as a standing switch.
    if (faults.panelBrightness >= 0)
        machine_.SetPanelBrightness(faults.panelBrightness);
    faults.panelBrightness = -1;
    options_.faults = faults;
    if (upgrade_)
        upgrade_->SetStalled(faults.upgradeStall);
#ifdef ZQ_SIM_WITH_VIDEO
    if (streams_)
        streams_->SetServing(!faults.videoOff);
#endif
    // Restarting the timer only on a change keeps an unchanged period from pushing back the next
    // heartbeat.
    if (heartbeatMs != options_.heartbeatMs) {
        options_.heartbeatMs = heartbeatMs;
        if (heartbeatTimer_)
            heartbeatTimer_->start(heartbeatMs);
    }
    qCDebug(lcSim, "control: silent=%d drop-acks=%d drop-all-acks=%d ack-delay-ms=%d bad-checksum=%d",
            faults.silent, faults.dropAcks, faults.dropAllAcks, faults.ackDelayMs, faults.badChecksum);
}

void SimProcessor::OnReadyRead()
{
    // Drains every pending datagram in one call; invalid ones are skipped.
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (!datagram.isValid())
            continue;
        HandleDatagram(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

void SimProcessor::HandleDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 senderPort)
{
    // Drops datagrams sent from this port by any address of this machine. That includes its own
    // broadcasts and frames from another process on the same host and port.
    if (IsOwnDatagram(sender, senderPort))
        return;
    const auto *data = reinterpret_cast<const quint8 *>(datagram.constData());
    const int size = datagram.size();
    int offset = 0;
    while (offset < size) {
        const quint8 *p = data + offset;
        const int remaining = size - offset;
        if (remaining >= 2 && p[0] == zq::kHeader0 && p[1] == zq::kHeader1) {
            // A truncated frame at the end stops the scan of this datagram.
            if (remaining < zq::kShortFrameSize)
                break;
            offset += zq::kShortFrameSize;
            // The offset has already moved past the frame, so a frame with a bad checksum is
            // skipped whole. The checksum covers every byte but the last.
            if (!CheckSum(p, zq::kShortFrameSize - 1, p[zq::kShortFrameSize - 1]))
                continue;
            // The opcode is little-endian in bytes 4-5, and the parameters start at byte 6.
            const quint16 opcode = zq::ReadLe16(p + 4);
            // Recorded before the silent check, so the record also lists frames received while
            // silent.
            Record(opcode, p + 6);
            if (options_.faults.silent)
                continue;
            if (IsDiscoveryOpcode(opcode)) {
                if (opcode == op::Discover)
                    HandleDiscovery(p + 6);
                else if (opcode == op::Readdress)
                    HandleReaddress(p + 6);
                else
                    qCDebug(lcSim, "broadcast frame %04x", opcode);
                continue;
            }
            // The acknowledgement echoes the frame's checksum byte and is queued before the
            // machine's reports.
            QueueAck(p[zq::kShortFrameSize - 1], opcode, sender, senderPort);
            HandleFrame(p + 6, opcode, sender, senderPort);
        } else if (remaining >= int(sizeof zq::kLongHeader) &&
                   std::memcmp(p, zq::kLongHeader, sizeof zq::kLongHeader) == 0) {
            if (remaining < zq::kLongFrameSize)
                break;
            offset += zq::kLongFrameSize;
            if (!CheckSum(p, zq::kLongFrameSize - 1, p[zq::kLongFrameSize - 1]))
                continue;
            std::vector<ReceivedFrame> embedded;
            zq::GetLongCommandParam(p, sender.toString(),
                                    [&embedded](const quint8 *params, quint16 opcode, int, const QString &) {
                                        ReceivedFrame frame;
                                        frame.opcode = opcode;
                                        std::memcpy(frame.params.data(), params, zq::kParamSize);
                                        embedded.push_back(frame);
                                    });
            for (const ReceivedFrame &frame : embedded)
                Record(frame.opcode, frame.params.data());
            if (options_.faults.silent)
                continue;
            // A long frame gets one acknowledgement for itself, built from its last byte and the
            // opcode in bytes 8-9, not one per embedded frame. Embedded discovery frames are
            // recorded but not handled.
            QueueAck(p[zq::kLongFrameSize - 1], zq::ReadLe16(p + 8), sender, senderPort);
            for (const ReceivedFrame &frame : embedded) {
                if (!IsDiscoveryOpcode(frame.opcode))
                    HandleFrame(frame.params.data(), frame.opcode, sender, senderPort);
            }
        } else {
            // Unknown bytes advance the scan one at a time until a header is found, so junk ahead
            // of a frame does not lose it.
            ++offset;
        }
    }
}

void SimProcessor::HandleFrame(const quint8 *params, quint16 opcode, const QHostAddress &sender,
                               quint16 senderPort)
{
    // HostIp carries the PC address in its first four parameters, and that address outranks any
    // sender address (see LearnPc).
    if (opcode == op::HostIp)
        LearnPc(ReadAddress(params), true);
    else
        LearnPc(sender, false);
    qCDebug(lcSim, "command %04x from %s:%u", opcode, qPrintable(sender.toString()), senderPort);
    QueueReports(machine_.Apply(opcode, params), sender, senderPort);
#ifdef ZQ_SIM_WITH_VIDEO
    // After the machine has applied a format change, the streams follow it.
    if (streams_ && opcode == op::VideoFormat)
        streams_->SetFormat(machine_.VideoFormat());
#endif
}

void SimProcessor::HandleDiscovery(const quint8 *params)
{
    // Only frames whose first parameter is the request mark are answered. Bytes 1-4 are only
    // logged as the PC address.
    if (params[0] != kDiscoveryRequestMark) {
        qCDebug(lcSim, "ignoring a discovery frame that is no request");
        return;
    }
    qCDebug(lcSim, "discovery request from PC %u.%u.%u.%u", params[1], params[2], params[3], params[4]);
    BroadcastDiscoveryReply(op::Discover);
}

void SimProcessor::HandleReaddress(const quint8 *params)
{
    // Parameter layout: MAC in 0-5, address in 6-9, netmask in 10-13, board-only flag in 14, board
    // address in 15-18. Only frames naming this simulator's MAC are handled.
    if (std::memcmp(params, options_.mac.data(), options_.mac.size()) != 0)
        return;
    const bool boardOnly = params[14] == kReaddressBoardOnly;
    const quint8 *board = params + 15;
    // The board address counts as given when any of its four bytes differs from the fill value.
    const bool boardGiven = !std::all_of(board, board + 4, [](quint8 b) { return b == zq::kFill; });
    if (options_.kind == kKindWithVideoBoard && (boardOnly || boardGiven)) {
        const QHostAddress boardIp = ReadAddress(board);
        if (IsUsableHost(boardIp)) {
            boardIp_ = boardIp;
            qCDebug(lcSim, "video board address now %s", qPrintable(boardIp_.toString()));
        }
    }
    if (!boardOnly) {
        const QHostAddress address = ReadAddress(params + 6);
        const int prefix = PrefixLength(ReadAddress(params + 10));
        if (!IsUsableHost(address) || address.isLoopback() || prefix < 1 || prefix > 30) {
            qWarning("zq770-sim: refusing address assignment %s/%d", qPrintable(address.toString()), prefix);
        } else if (ChangeOwnAddress(address, prefix)) {
            // ip_ and netmask_ change only when ChangeOwnAddress succeeds. The address list is
            // refreshed so IsOwnDatagram knows the new address.
            ip_ = address;
            netmask_ = ReadAddress(params + 10);
            RefreshLocalAddresses();
        }
    }
    // The reply is broadcast even after a refusal, carrying whatever address is current.
    BroadcastDiscoveryReply(op::Readdress);
}

bool SimProcessor::ChangeOwnAddress(const QHostAddress &address, int prefix)
{
    // With --no-readdress the new address is reported but no interface is touched.
    if (!options_.readdress) {
        qCDebug(lcSim, "address now %s/%d (interface left alone)", qPrintable(address.toString()), prefix);
        return true;
    }
    // Only inside a lab namespace: never renumber the machine itself.
    if (options_.iface.isEmpty() || options_.iface == QLatin1String("lo") || !InNamedNetworkNamespace()) {
        qWarning("zq770-sim: not changing the address of interface '%s' outside a lab namespace",
                 qPrintable(options_.iface));
        return false;
    }
    // The new address goes on before the old ones come off: removing the last
    // address of an interface would take its routes (the default route and
    // the broadcast route the confirmation needs) with it.
    const QNetworkInterface iface = QNetworkInterface::interfaceFromName(options_.iface);
    const QList<QNetworkAddressEntry> entries = iface.addressEntries();
    // `entries` is read before the add, so the loop below removes every old IPv4 address except
    // the new one.
    const bool alreadyThere = std::any_of(entries.begin(), entries.end(), [&](const QNetworkAddressEntry &e) {
        return e.ip() == address && e.prefixLength() == prefix;
    });
    QString error;
    if (!alreadyThere && !AddInterfaceAddress(options_.iface, address, prefix, &error)) {
        qWarning("zq770-sim: cannot add %s/%d to %s: %s", qPrintable(address.toString()), prefix,
                 qPrintable(options_.iface), qPrintable(error));
        return false;
    }
    // Set before the removals, so the new address survives even when it is a secondary of a
    // primary being removed.
    if (!PromoteSecondaries(options_.iface))
        qWarning("zq770-sim: cannot make %s keep a secondary address", qPrintable(options_.iface));
    for (const QNetworkAddressEntry &entry : entries) {
        if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.ip() == address)
            continue;
        // A failed removal is only warned about; the change still counts as done.
        if (!RemoveInterfaceAddress(options_.iface, entry.ip(), entry.prefixLength(), &error))
            qWarning("zq770-sim: cannot remove %s/%d from %s: %s", qPrintable(entry.ip().toString()),
                     entry.prefixLength(), qPrintable(options_.iface), qPrintable(error));
    }
    const QString withPrefix = QString("%1/%2").arg(address.toString()).arg(prefix);
    qCDebug(lcSim, "address now %s on %s", qPrintable(withPrefix), qPrintable(options_.iface));
    return true;
}

void SimProcessor::DumpState() const
{
    if (options_.dumpPath.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous dump intact.
    QSaveFile file(options_.dumpPath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("zq770-sim: cannot write %s", qPrintable(options_.dumpPath));
        return;
    }
    file.write(QJsonDocument(MachineDataToJson(machine_.Data())).toJson());
    if (!file.commit())
        qWarning("zq770-sim: cannot write %s", qPrintable(options_.dumpPath));
}

void SimProcessor::Record(quint16 opcode, const quint8 *params)
{
    if (arrivals_) {
        // The steady clock, in microseconds. Opcode 0x12 is written as "0012".
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        arrivals_->write(QByteArray::number(qint64(now.count())) + ' ' +
                         QByteArray::number(opcode, 16).rightJustified(4, '0') + '\n');
        arrivals_->flush();
    }
    if (!record_)
        return;
    QByteArray line = QByteArray::number(opcode, 16).rightJustified(4, '0');
    // One line per frame: the opcode in four hex digits, then each of the kParamSize parameter
    // bytes in two hex digits. Each write is flushed, so readers see every line at once.
    for (int i = 0; i < zq::kParamSize; ++i) {
        line += ' ';
        line += QByteArray::number(params[i], 16).rightJustified(2, '0');
    }
    line += '\n';
    record_->write(line);
    record_->flush();
}

void SimProcessor::QueueAck(quint8 checksum, quint16 opcode, const QHostAddress &to, quint16 port)
{
    FaultSwitches &faults = options_.faults;
    // dropAllAcks wins and does not use up the dropAcks counter.
    if (faults.dropAllAcks) {
        qCDebug(lcSim, "dropping the acknowledgement of %04x", opcode);
        return;
    }
    if (faults.dropAcks > 0) {
        // drop-acks=2 drops the next two acknowledgements, and the third goes out.
        --faults.dropAcks;
        qCDebug(lcSim, "dropping the acknowledgement of %04x (%d more to drop)", opcode, faults.dropAcks);
        return;
    }
    Params p = Blank();
    // The acknowledgement parameters are the received checksum byte at 0 and the acknowledged
    // opcode, little-endian, at 1-2.
    p[0] = checksum;
    zq::WriteLe16(&p[1], opcode);
    QByteArray frame = zq::MakeShortFrame(zq::op::Ack, p.data());
    if (faults.badChecksum)
        frame[zq::kShortFrameSize - 1] = char(quint8(frame[zq::kShortFrameSize - 1]) + 1);
    TimedReport ack;
    ack.frame = frame;
    QueueReports({ack}, to, port);
}

void SimProcessor::QueueReports(const ReportList &reports, const QHostAddress &to, quint16 port)
{
    std::map<int, std::vector<QByteArray>> byDelay;
    for (const TimedReport &report : reports)
        byDelay[report.delayMs + options_.faults.ackDelayMs].push_back(report.frame);
    for (auto &entry : byDelay) {
        if (entry.first <= 0) {
            SendFrames(entry.second, to, port);
            continue;
        }
        const std::vector<QByteArray> frames = entry.second;
        // The frames are copied into the timer's lambda. The silent flag is read when the timer
        // fires, but ackDelayMs was already fixed at queue time.
        QTimer::singleShot(entry.first, this, [this, frames, to, port] {
            if (!options_.faults.silent)
                SendFrames(frames, to, port);
        });
    }
}

void SimProcessor::SendFrames(const std::vector<QByteArray> &frames, const QHostAddress &to, quint16 port)
{
    QByteArray datagram;
    int count = 0;
    for (const QByteArray &frame : frames) {
        datagram += frame;
        // Packs kFramesPerDatagram frames per datagram, with the remainder in a last shorter one.
        if (++count == kFramesPerDatagram) {
            SendDatagram(datagram, to, port);
            datagram.clear();
            count = 0;
        }
    }
    if (count > 0)
        SendDatagram(datagram, to, port);
}

void SimProcessor::SendDatagram(const QByteArray &datagram, const QHostAddress &to, quint16 port)
{
    // A processor has one network port, and a show network often has no
    // gateway: the host's routes may know neither 255.255.255.255 nor the
    // PC's subnet. Whatever it sends leaves through its own interface, as a
    // processor's does (a destination outside the subnet is taken as on the
    // wire).
    QNetworkDatagram out(datagram, to, port);
    // Without a known interface index, the host's routing chooses the way out.
    if (interfaceIndex_ > 0)
        out.setInterfaceIndex(uint(interfaceIndex_));
    if (socket_->writeDatagram(out) < 0)
        qWarning("zq770-sim: send to %s:%u failed: %s", qPrintable(to.toString()), port,
                 qPrintable(socket_->errorString()));
}

QByteArray SimProcessor::DiscoveryReplyFrame(quint16 opcode) const
{
    Params p = Blank();
    p[0] = kDiscoveryReplyMark0;
    p[1] = kDiscoveryReplyMark1;
    p[2] = quint8(options_.kind);
    std::memcpy(&p[3], options_.mac.data(), options_.mac.size());
    WriteAddress(&p[9], ip_);
    WriteAddress(&p[13], netmask_);
    if (options_.kind == kKindWithVideoBoard)
        WriteAddress(&p[17], boardIp_.isNull() ? QHostAddress(QHostAddress::Broadcast) : boardIp_);
    WriteAddress(&p[21], QHostAddress((ip_.toIPv4Address() & 0xFFFFFF00u) | 1u));
    return zq::MakeShortFrame(opcode, p.data());
}

void SimProcessor::BroadcastDiscoveryReply(quint16 opcode)
{
    SendDatagram(DiscoveryReplyFrame(opcode), QHostAddress(QHostAddress::Broadcast), options_.replyPort);
}

bool SimProcessor::IsOwnDatagram(const QHostAddress &sender, quint16 senderPort) const
{
    // Only IPv4 addresses are compared, against the set built by RefreshLocalAddresses.
    return senderPort == options_.port && localAddresses_.contains(sender.toIPv4Address());
}

void SimProcessor::RefreshLocalAddresses()
{
    localAddresses_.clear();
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            localAddresses_.insert(address.toIPv4Address());
    }
}

void SimProcessor::LearnPc(const QHostAddress &address, bool fromHostIp)
{
    // Once the PC address has come from HostIp, sender addresses no longer replace it; a later
    // HostIp still can. Unusable addresses are ignored.
    if (!IsUsableHost(address) || (pcFromHostIp_ && !fromHostIp))
        return;
    if (pc_ != address)
        qCDebug(lcSim, "PC is %s", qPrintable(address.toString()));
    pc_ = address;
    pcFromHostIp_ = pcFromHostIp_ || fromHostIp;
    // A known PC ends the announcements.
    if (announceTimer_)
        announceTimer_->stop();
}

void SimProcessor::OnHeartbeatTimer()
{
    // Heartbeats go only to a known PC, on pcPort. Drop and delay switches do not apply to them,
    // only silence does.
    if (options_.faults.silent || pc_.isNull())
        return;
    SendDatagram(machine_.HeartbeatFrame(), pc_, options_.pcPort);
}

void SimProcessor::OnAnnounceTimer()
{
    // The timer stops itself once a PC is known. While silent it keeps running but sends nothing.
    if (!pc_.isNull()) {
        announceTimer_->stop();
        return;
    }
    if (!options_.faults.silent)
        BroadcastDiscoveryReply(op::Announce);
}

} // namespace sim
