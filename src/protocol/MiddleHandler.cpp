/*
 * Ties the application's links together: a unicast and a broadcast UDP link, a TCP client and a
 * USB port, plus the send rings and a sender thread for unicast frames that wait for
 * acknowledgement. Datagrams from either UDP link are put into an inbox on the link threads and
 * parsed here, then split by opcode. Acknowledgements settle ring slots, discovery frames go to
 * Discovery, and other reports are decoded into the sender's machine record and turned into UI
 * refresh signals. Discovery reaches the network only through the hooks set in the constructor,
 * and its address assignments go out paced on the broadcast link. Each search has a fixed answer
 * window, after which the address check runs.
 */
#include "MiddleHandler.h"

#include "CommandCatalogue.h"
#include "CoreBroadcastUdp.h"
#include "CoreNetWorkUDP.h"
#include "DatagramInbox.h"
#include "Discovery.h"
#include "FrameScanner.h"
#include "FrameSender.h"
#include "LocalAddresses.h"
#include "Opcodes.h"
#include "PacedSender.h"
#include "SendRings.h"
#include "SyncTcpClient.h"
#include "SyncUSBport.h"
#include "UdpLinkCore.h"

#include <QDebug>
#include <QThread>

using namespace zq;

namespace {
// The length of a search's answer window: SendDiscovery starts the timer with it and sets
// searchEndsMs_ to the same span, which the searching hook checks.
constexpr int kInquireTimerMs = 3000;
// Beyond the link's own connect deadline, for its last state change to land.
constexpr int kSettleMarginMs = 500;
// A search that renumbers two hundred processors sends as many broadcasts;
// each may cost a millisecond or more where the network copies a broadcast
// to many receivers inside the sending call.
constexpr std::chrono::milliseconds kAssignmentTimePerTurn{8};
// The handler made last, while it lives.
MiddleHandler *g_instance = nullptr;

// "00-1A-2B-3C-4D-5E", as the destination browser shows a MAC.
QString MacText(const quint8 *mac)
{
    // Upper-case hex, two digits per byte; MacBytes parses this form back.
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

// Accepts exactly six dash-separated hex fields, each at most 0xFF. On a false return, out may
// already hold the leading bytes.
bool MacBytes(const QString &text, quint8 out[6])
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint v = parts[i].toUInt(&ok, 16);
        if (!ok || v > 0xFF)
            return false;
        out[i] = quint8(v);
    }
    return true;
}
} // namespace

MiddleHandler *MiddleHandler::GetInstance()
{
    // Null before any handler exists and once the most recently made one is destroyed, even if an
    // older one still lives.
    return g_instance;
}

MiddleHandler::MiddleHandler(bool startSender, CommandContext &context, QObject *parent)
    : QObject(parent), context_(context), rings_(std::make_unique<SendRings>()),
      unicast_(std::make_unique<CoreNetWorkUDP>()), broadcast_(std::make_unique<CoreBroadcastUdp>()),
      tcp_(std::make_unique<SyncTcpClient>()), usb_(std::make_unique<SyncUSBport>())
{
    // Registered so the enum can travel through queued connections, since SigUIRefreshMachineVer
    // carries it.
    qRegisterMetaType<VerInfo_Enum>("VerInfo_Enum");
    // clock_ counts milliseconds since construction and times the answer window, the heard times
    // and the Discovery clock hook.
    clock_.start();
    // The broadcast link starts aimed at the broadcast address on the processor port; the hooks
    // below re-aim it only for one send and then put it back.
    broadcast_->SetRemote(QString::fromLatin1(UdpLinkCore::kBroadcastAddress), kProcessorPort);

    // Datagrams are taken in on the link threads and handled on this one in
    // short turns (see DatagramInbox).
    auto *inbox = new DatagramInbox(
        [this](const QByteArray &data, const QString &address) { ParseNetData(data, address); }, this);
    // Both UDP links feed the same inbox.
    const auto put = [inbox](QByteArray data, QString address) { inbox->Put(data, address); };
    connect(unicast_.get(), &CoreNetWorkUDP::sigReadData, inbox, put, Qt::DirectConnection);
    connect(broadcast_.get(), &CoreBroadcastUdp::sigBroadcastReadData, inbox, put, Qt::DirectConnection);
    // TCP and USB data come by ordinary connections and are handled as they arrive, not through
    // the inbox.
    connect(tcp_.get(), &SyncTcpClient::sigRecvData, this, &MiddleHandler::On_TcpReadData);
    connect(usb_.get(), &SyncUSBport::sigUsbReadData, this, &MiddleHandler::On_ReadUsbData);

    Discovery::Hooks hooks;
    hooks.localAddress = [this] { return broadcast_->LocalAddress(); };
    hooks.localNetmasks = [] { return LocalNetmasks(); };
    // Each assignment is queued with the address the link was aimed at then. The assignments are
    // sent in turns bounded by kAssignmentTimePerTurn, so a large renumbering does not hold this
    // thread in one burst.
    assignments_ = std::make_unique<PacedSender>(
        kAssignmentTimePerTurn, [this](const QString &aimedAt, const QByteArray &frame) {
            // Aimed where the broadcast link pointed when the search queued it.
            const QString now = broadcast_->RemoteAddress();
            // The link is re-aimed only for this send and then put back, so later broadcasts go
            // where the search now aims.
            if (aimedAt != now)
                broadcast_->SetRemoteAddress(aimedAt);
            broadcast_->SendData(frame);
            if (aimedAt != now)
                broadcast_->SetRemoteAddress(now);
        });
    hooks.broadcastAssign = [this](const quint8 *params) {
        // scratch_ is shared by every frame builder here; each frame is copied into a QByteArray
        // before the next build reuses the buffer.
        BuildShortFrame(scratch_, op::AssignAddress, params, kByte2, kByte3);
        assignments_->Queue(broadcast_->RemoteAddress(),
                            QByteArray(reinterpret_cast<const char *>(scratch_), kShortFrameSize));
    };
    hooks.sendDiscoveryRequest = [this](const QString &to, const quint8 *params) {
        BuildShortFrame(scratch_, op::Discover, params, kByte2, kByte3);
        const QByteArray frame(reinterpret_cast<const char *>(scratch_), kShortFrameSize);
        // An empty target means a broadcast to wherever the link points now.
        if (to.isEmpty()) {
            broadcast_->SendData(frame);
        } else {
            // One datagram to that processor; the link goes back to where the
            // search aimed it, so an announcement never re-aims it.
            const QString aimedAt = broadcast_->RemoteAddress();
            // The port is saved along with the address because SetRemote sets both, and both are
            // restored together.
            const quint16 port = broadcast_->RemotePort();
            broadcast_->SetRemote(to, kProcessorPort);
            broadcast_->SendData(frame);
            broadcast_->SetRemote(aimedAt, port);
        }
        // Its reply is checked with the others of the answer window.
        inquireTimer_.start();
    };
    hooks.nowMs = [this] { return clock_.elapsed(); };
    // Only SendDiscovery moves searchEndsMs_; a request sent through this hook restarts the timer
    // but leaves the search end where it was.
    hooks.searching = [this] { return clock_.elapsed() < searchEndsMs_; };
    // Conflicts, listings and a full subnet are only passed on as signals; the handler takes no
    // action of its own.
    hooks.addressConflict = [this](const QString &knownAt, const quint8 *mac, const QString &claimedAt) {
        emit SigAddressConflict(knownAt, MacText(mac), claimedAt);
    };
    hooks.machineListed = [this](const QString &ip, quint8 *mac, const QString &ethIp) {
        emit SigMachineIPEvent(ip, mac, ethIp);
    };
    hooks.subnetFull = [this](const QString &subnet, int unplaced) { emit SigSubnetFull(subnet, unplaced); };
    // Discovery works on the same machines_ list, so its listings are what Find and
    // FindMachineData see.
    discovery_ = std::make_unique<Discovery>(machines_, std::move(hooks));

    // Each start opens one window of kInquireTimerMs, and a start before it fires pushes the end
    // back.
    inquireTimer_.setSingleShot(true);
    inquireTimer_.setInterval(kInquireTimerMs);
    // The answer window of a search: a coarse timer may end it up to 5 %
    // (150 ms) early, cutting late answers off, or as late, holding every
    // renumbering back.
    inquireTimer_.setTimerType(Qt::PreciseTimer);
    connect(&inquireTimer_, &QTimer::timeout, this, &MiddleHandler::On_InquireTimer);

    // FrameSender takes frames from the rings and hands each to TransmitFromSender, which sends it
    // by the unicast link.
    sender_ = std::make_unique<FrameSender>(*rings_, [this](const QString &address, const QByteArray &frame) {
        TransmitFromSender(address, frame);
    });
    // Runs on the sender thread: the signal crosses to the GUI thread queued.
    sender_->SetObserver([this](bool flushed, const QString &address) { emit SigResent(address, flushed); });
    // Without startSender the rings still fill, but nothing is sent from them by this constructor.
    if (startSender)
        sender_->Start();

    if (g_instance)
        qWarning("A second core was made while another is alive; GetInstance reaches the newer one");
    // The newest handler always replaces the global, even when an older one is alive.
    g_instance = this;
}

MiddleHandler::~MiddleHandler()
{
    if (g_instance == this)
        g_instance = nullptr;
    // The sender uses the unicast link: stop it before any link goes.
    sender_->Stop();
    unicast_->Close();
    broadcast_->Close();
    tcp_->Disconnect();
    usb_->CloseDevice();
}

void MiddleHandler::TransmitFromSender(const QString &address, const QByteArray &frame)
{
    unicast_->SendDataTo(address, kProcessorPort, frame);
}

void MiddleHandler::SetCurrentMachine(const QString &address)
{
    // Compares the current address before and after. Selecting the same machine again emits
    // nothing; an unknown address that clears a current machine emits the change.
    const QString before = machines_.GetCurrentIp();
    machines_.SetCurrentMachine(address);
    if (machines_.GetCurrentIp() != before)
        emit SigCurrentMachineChanged();
}

bool MiddleHandler::AttachMachine(const QString &ip, const QString &localAddress)
{
    // A machine not yet listed is added with Notified set; a full list makes the attach fail
    // before the current machine changes.
    if (!machines_.Find(ip)) {
        MachineEntry entry;
        entry.IpAddr = ip;
        entry.Notified = 1;
        if (!machines_.Append(entry))
            return false;
    }
    SetCurrentMachine(ip);
    unicast_->SetRemote(ip, kProcessorPort);
    // An empty localAddress falls back to the broadcast link's local address. If that is empty
    // too, the result only tells whether an earlier bind still stands, and that bind is left
    // untouched.
    const QString local = localAddress.isEmpty() ? broadcast_->LocalAddress() : localAddress;
    if (local.isEmpty())
        return !unicastBoundTo_.isEmpty();
    // Rebinds only when the local address changes; a failed bind forgets the old one, so the next
    // attach tries again.
    if (unicastBoundTo_ != local) {
        if (!unicast_->BindLocal(local, kProcessorPort)) {
            unicastBoundTo_.clear();
            return false;
        }
        unicastBoundTo_ = local;
    }
    // The command context learns the local address only once it is bound and usable.
    context_.SetDiscoveryLocalAddress(local);
    return true;
}

bool MiddleHandler::PushCommand(quint16 opcode, const quint8 *params, const QString &address, quint8 byte2,
                                quint8 byte3)
{
    // The three push methods only queue into the rings; sending happens from the FrameSender.
    return rings_->PushShort(opcode, params, address, byte2, byte3);
}

bool MiddleHandler::PushGroupCommand(const std::vector<zq::SendRings::Outgoing> &frames)
{
    return rings_->PushGroup(frames);
}

bool MiddleHandler::PushLongCommand(quint16 opcode, const quint8 *data, quint8 count, const QString &address)
{
    return rings_->PushLong(opcode, data, count, address);
}

bool MiddleHandler::HasPendingFrames() const
{
    // A rings object that is not ready counts as busy even when it holds no frames.
    return rings_->BusyShortSlots() > 0 || rings_->BusyLongSlots() > 0 || !rings_->IsReady() ||
           rings_->WaitingGroupFrames() > 0;
}

bool MiddleHandler::WasFlushed() const
{
    return rings_->IsFlushPending();
}

bool MiddleHandler::SendUsbCommand(quint16 opcode, const quint8 *data, int length)
{
    BuildUsbFrame(scratch_, opcode, data, length);
    const QByteArray frame(reinterpret_cast<const char *>(scratch_), kUsbFrameSize);
    // When a writer is set, it takes the frame in place of the USB port.
    if (usbWriter_) {
        return usbWriter_(frame);
    }
    return usb_->WriteFrame(frame.constData(), frame.size());
}

bool MiddleHandler::SendBroadcastCommand(quint16 opcode, const quint8 *params, quint8 byte2, quint8 byte3)
{
    BuildShortFrame(scratch_, opcode, params, byte2, byte3);
    return broadcast_->SendData(QByteArray(reinterpret_cast<const char *>(scratch_), kShortFrameSize));
}

bool MiddleHandler::SendDiscovery(quint16 opcode, const quint8 *params)
{
    // Only the three broadcast opcodes are allowed here; any other returns false without sending.
    if (opcode != op::Discover && opcode != op::MultiTake1 && opcode != op::MultiTake2)
        return false;
    const bool sent = SendBroadcastCommand(opcode, params, kByte2, kByte3);
    // A Discover opens the answer window and rearms the rings whether or not the send succeeded.
    if (opcode == op::Discover) {
        inquireTimer_.start();
        searchEndsMs_ = clock_.elapsed() + kInquireTimerMs;
        rings_->Rearm();
    }
    return sent;
}

bool MiddleHandler::BindUnicast(const QString &localAddress, quint16 port)
{
    const bool bound = unicast_->BindLocal(localAddress, port);
    // The bound address is kept only for a bind on the processor port, so AttachMachine rebinds
    // after a bind to any other port.
    unicastBoundTo_ = bound && port == kProcessorPort ? localAddress : QString();
    return bound;
}

QStringList MiddleHandler::LocalAddresses()
{
    return LocalIpv4Addresses();
}

QString MiddleHandler::BroadcastLocalAddress() const
{
    return broadcast_->LocalAddress();
}

bool MiddleHandler::BindBroadcast(const QString &localAddress, quint16 port)
{
    // Every listed machine and pending claim is dropped before the bind, even if the bind then
    // fails; any MachineEntry or MachineData pointer taken earlier becomes invalid.
    machines_.Clear();
    discovery_->ForgetClaims();
    return broadcast_->BindLocal(localAddress, port);
}

bool MiddleHandler::ConnectTcp(const QString &address, quint16 port)
{
    if (!tcp_->ConnectServer(address, port))
        return false;
    // The GUI thread never waits for a connection; a worker thread (the
    // video-board upgrade) asks for one and gets the outcome.
    if (QThread::currentThread() == thread())
        return true;
    // On another thread this blocks until the link settles or the connect deadline plus the margin
    // passes, and returns the outcome.
    return tcp_->WaitUntilSettled(SyncTcpClient::kDefaultConnectDeadlineMs + kSettleMarginMs);
}

void MiddleHandler::DisconnectTcp()
{
    tcp_->Disconnect();
}

bool MiddleHandler::OpenUsb(quint16 vendorId, quint16 productId)
{
    // Closed first, so opening again replaces any device that is open.
    usb_->CloseDevice();
    return usb_->OpenDevice(vendorId, productId);
}

void MiddleHandler::CloseUsb()
{
    usb_->CloseDevice();
}

bool MiddleHandler::SendTcp(const char *bytes, int length)
{
    return tcp_->SendData(QByteArray(bytes, length));
}

void MiddleHandler::On_ReadUsbData(QByteArray data)
{
    ParseUsbData(data);
}

void MiddleHandler::On_TcpReadData(QByteArray, QString)
{
}

void MiddleHandler::ParseNetData(const QByteArray &data, const QString &address)
{
    // The scanner calls back for each frame it finds in the datagram, passing the frame, its
    // opcode, its length and the source address.
    ScanNetDatagram(reinterpret_cast<const quint8 *>(data.constData()), data.size(), address,
                    [this](const quint8 *p, quint16 opcode, int length, const QString &source) {
                        DispatchReply(p, opcode, length, source);
                    });
}

void MiddleHandler::ParseUsbData(const QByteArray &data)
{
    ScanUsbTransfer(reinterpret_cast<const quint8 *>(data.constData()), data.size(),
                    [this](quint16 opcode, const QByteArray &payload) {
                        // Only key reports are passed on; any other USB opcode is dropped here.
                        if (opcode == op::UsbKeyReport)
                            emit SigUsbNormalToPc(payload);
                    });
}

void MiddleHandler::DispatchReply(const quint8 *p, quint16 opcode, int length, const QString &address)
{
    Q_UNUSED(length);
    if (opcode != op::Heartbeat)
        qDebug("CommandType:%x IPAddr:%s", opcode, qPrintable(address));
    // Whatever a listed processor sends shows it is on line at its address.
    machines_.Heard(address, clock_.elapsed());
    // The sender has already been marked as heard, so even an Ack or a discovery frame counts as a
    // sign of life; Heard ignores unlisted addresses.
    if (opcode == op::Ack) {
        // Each frame is acknowledged by the processor it went to: a member of
        // a group change, or the one the rings' head frame was sent to.
        if (rings_->AcknowledgeGroup(address, ReadLe16(p + 1), p[0]))
            return;
        // A frame that matches a group member is consumed there and emits nothing. Otherwise the
        // head frame is tried, and only its match emits SigAcknowledged with the round trip since
        // the rings' last send, truncated to whole milliseconds.
        if (rings_->Acknowledge(address, ReadLe16(p + 1), p[0])) {
            const auto rtt = SendRings::Clock::now() - rings_->LastSendTime();
            emit SigAcknowledged(address,
                                 int(std::chrono::duration_cast<std::chrono::milliseconds>(rtt).count()));
        }
        return;
    }
    // These three opcodes go to Discovery whoever sent them, without touching a machine record.
    if (opcode == op::Discover || opcode == op::Announce || opcode == op::AssignAddress) {
        discovery_->OnFrame(p, opcode);
        return;
    }
    bool isCurrent = false;
    // data is null for an unlisted sender; the decoder also gets the default record and whether
    // the sender is current.
    MachineData *data = machines_.FindMachineData(address, &isCurrent);
    const DecodeResult result = DecodeReport(p, opcode, data, isCurrent, machines_.DefaultData());
    // Refresh signals are emitted in the order the decoder listed them.
    for (const RefreshEvent &event : result.refreshes)
        EmitRefresh(event);
    // A sender that is not listed is no processor of ours: it raises no sign
    // of life, so no page nor client counts it on line.
    if (result.heartbeat && data)
        emit SigHpsEvent(address);
}

bool MiddleHandler::AcceptAnnouncedAddress(const QString &mac)
{
    quint8 bytes[6];
    // A malformed MAC text returns false without reaching Discovery.
    return MacBytes(mac, bytes) && discovery_->AcceptClaim(bytes);
}

bool MiddleHandler::DismissAnnouncedAddress(const QString &mac)
{
    quint8 bytes[6];
    return MacBytes(mac, bytes) && discovery_->DismissClaim(bytes);
}

void MiddleHandler::On_InquireTimer()
{
    // Runs when the answer window closes, on the replies gathered during it.
    discovery_->AddressCheck();
}

// Maps each refresh kind to exactly one signal, with a and b carrying the kind's arguments; for
// MachineVer, a is cast to VerInfo_Enum.
void MiddleHandler::EmitRefresh(const RefreshEvent &e)
{
    switch (e.kind) {
    case Refresh::RequestEnd:
        emit SigUIRefreshRequstCmdEnd();
        break;
    case Refresh::AllCfg:
        emit SigUIRefreshAllCfg();
        break;
    case Refresh::Freeze:
        emit SigUIRefreshFreeze();
        break;
    case Refresh::PresetValid:
        emit SigUiRefreshPresetValid();
        break;
    case Refresh::PresetOpResult:
        emit SigUiRefreshPresetOPResult(e.a);
        break;
    case Refresh::InputCfg:
        emit SigUIRefreshInputCfg();
        break;
    case Refresh::InputSignal:
        // InputSignal, InputCrop, InputEdid and TestPattern are the kinds that pass both a and b.
        emit SigUIRefreshInputSignal(e.a, e.b);
        break;
    case Refresh::InputCrop:
        emit SigUIRefreshInputCrop(e.a, e.b);
        break;
    case Refresh::InputEdid:
        emit SigUIRefreshInputEdid(e.a, e.b);
        break;
    case Refresh::InputTile:
        emit SigUIRefreshInputTile();
        break;
    case Refresh::OutputReso:
        emit SigUIRefreshOutputReso();
        break;
    case Refresh::OutputWindow:
        emit SigUIRefreshOutputWindow(e.a);
        break;
    case Refresh::OutputHdmiSetting:
        emit SigUIRefreshOutputHdmiSetting(e.a);
        break;
    case Refresh::LayerData:
        emit SigUIRefreshLayerData(e.a);
        break;
    case Refresh::PictureData:
        emit SigUIRefreshPictureData(e.a);
        break;
    case Refresh::LayerZoomData:
        emit SigUIRefreshLayerZoomData(e.a);
        break;
    case Refresh::LayerChromaKey:
        emit SigUIRefreshLayerChromaKey(e.a);
        break;
    case Refresh::TakeData:
        emit SigUIRefreshTakeData();
        break;
    case Refresh::TakeStatus:
        emit SigUiRefreshTakeStatus(e.a);
        break;
    case Refresh::MachineVer:
        emit SigUIRefreshMachineVer(VerInfo_Enum(e.a));
        break;
    case Refresh::MachineElectric:
        emit SigUIRefreshMachineElectric();
        break;
    case Refresh::LogoData:
        emit SigUIRefreshLogoData(e.a);
        break;
    case Refresh::TestPattern:
        emit SigUIRefreshTestPattern(e.a, e.b);
        break;
    case Refresh::ResetFactory:
        emit SigUIRefreshResetFactory(e.a);
        break;
    case Refresh::TaskData:
        emit SigUIRefreshTaskData();
        break;
    case Refresh::SyncLock:
        emit SigUIRefreshSyncLock(e.a);
        break;
    case Refresh::HdrStatus:
        emit SigUIRefreshHDRStatus(e.a);
        break;
    case Refresh::IpBoardVideoFormat:
        emit SigIpBoardVideoFormat(e.a);
        break;
    }
}
