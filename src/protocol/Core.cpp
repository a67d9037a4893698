/*
 * Sits between the pages and a MiddleHandler. Single commands are laid out by BuildCommand and
 * batches by BuildLongCommand, then go to the send ring, the broadcast link or the USB keyboard
 * according to their route. WorkOffline switches the core onto a private copy of the record. While
 * offline, ring commands that change the record are counted and signalled as held, and every other
 * processor-bound command is refused, except questions that keep processors in view and sends to
 * the released address. GoOnline writes the copy back into the processor's record, and
 * LeaveOfflineUnsent drops it. Group sends frame one command once per member address.
 */
#include "Core.h"

#include "MiddleHandler.h"
#include "SendRings.h"

#include <QDebug>

namespace zq {

// Short texts for the log. A value outside the enum falls through to an empty string.
QString SendResultText(SendResult r)
{
    switch (r) {
    case SendResult::Queued:
        return QStringLiteral("queued");
    case SendResult::Refused:
        return QStringLiteral("refused");
    case SendResult::NoProcessor:
        return QStringLiteral("no processor");
    case SendResult::RingFull:
        return QStringLiteral("send ring full");
    case SendResult::LinkDown:
        return QStringLiteral("link down");
    case SendResult::Held:
        return QStringLiteral("held offline");
    case SendResult::Offline:
        return QStringLiteral("working offline");
    }
    return QString();
}

Core::Core() : Core(Options{})
{
}

// The group table and the handler both read the same context_, so addresses that the destination
// browser stores in it reach the builders and the group lookup alike.
Core::Core(Options options, QObject *parent)
    : QObject(parent), groups_(context_), handler_(new MiddleHandler(options.startSender, context_))
{
    // First of all receivers: everything that listens to the events hears a
    // report in the order it connected, before anything else in the process.
    events_.Follow(*handler_);
}

Core::~Core()
{
    // The links stop and join their threads here, before the tables go.
    handler_.reset();
}

// Every page reads and writes through this, so while offline their edits land in the copy and
// never in the processor's record.
MachineData &Core::Data()
{
    return offline_ ? *offline_ : ProcessorData();
}

MachineData &Core::ProcessorData()
{
    // With no current processor the handler's default record stands in, so callers always get a
    // reference.
    MachineData *data = handler_->GetMachineData();
    return data ? *data : handler_->DefaultMachineData();
}

bool Core::AttachMachine(const QString &ip)
{
    return handler_->AttachMachine(ip);
}

bool Core::BindBroadcast(const QString &localAddress)
{
    return handler_->BindBroadcast(localAddress, kBroadcastLocalPort);
}

QStringList Core::LocalAddresses()
{
    return MiddleHandler::LocalAddresses();
}

int Core::MachineCount() const
{
    return handler_->GetMachineCount();
}

const MachineEntry *Core::MachineAt(int index) const
{
    return handler_->MachineAt(index);
}

bool Core::ConnectTcp(const QString &address, quint16 port)
{
    return handler_->ConnectTcp(address, port);
}

bool Core::SendTcp(const char *bytes, int length)
{
    return handler_->SendTcp(bytes, length);
}

void Core::DisconnectTcp()
{
    handler_->DisconnectTcp();
}

// The record doubles as its own start point.
void Core::WorkOffline(const QString &projectName, const MachineData &record)
{
    WorkOffline(projectName, record, record);
}

void Core::WorkOffline(const QString &projectName, const MachineData &record, const MachineData &start)
{
    // Both are copies: later edits to the caller's records do not reach the offline state, and the
    // held count starts again at zero.
    offline_.reset(new MachineData(record));
    offlineStart_.reset(new MachineData(start));
    offlineProject_ = projectName;
    held_ = 0;
    qDebug("Working offline on %s", qPrintable(projectName));
    emit SigOfflineChanged(true);
}

void Core::WorkOffline(const QString &projectName)
{
    // The copy is taken before the call because Data() may be the current offline record, which
    // WorkOffline is about to replace and free.
    const MachineData record = Data();
    WorkOffline(projectName, record);
}

void Core::GoOnline()
{
    if (!offline_)
        return;
    // Only the local record is overwritten here; nothing is sent to the processor.
    ProcessorData() = *offline_;
    offline_.reset();
    offlineStart_.reset();
    offlineProject_.clear();
    held_ = 0;
    qDebug("On line with %s", qPrintable(CurrentIp()));
    emit SigOfflineChanged(false);
}

void Core::LeaveOfflineUnsent()
{
    if (!offline_)
        return;
    // The processor's record was never written while offline: it is what the
    // processor was last known to have.
    offline_.reset();
    offlineStart_.reset();
    offlineProject_.clear();
    held_ = 0;
    qDebug("On line with %s, offline changes not sent", qPrintable(CurrentIp()));
    emit SigOfflineChanged(false);
}

const MachineData &Core::OfflineStart() const
{
    // For the single-record overload the start is the record itself.
    return offlineStart_ ? *offlineStart_ : *offline_;
}

// The types whose frames write part of the processor's configuration, the four batch types
// included. Only these are held while offline.
bool Core::DescribesRecord(int type)
{
    switch (type) {
    case SEND_ALLCFGCMD:
    case SEND_PRESETSOURCECMD:
    case SEND_INPUTACTCMD:
    case SEND_INPUTCROPCMD:
    case SEND_INPUTTILECMD:
    case SEND_INPUTEDIDCMD:
    case SEND_OUTPUTRESOCMD:
    case SEND_LAYERZOOMCMD:
    case SEND_OUTPUTWINCMD:
    case SEND_HDMICFGCMD:
    case SEND_LAYERPICCMD:
    case SEND_LAYERCHROMACMD:
    case SEND_LAYERSETCMD:
    case SEND_TAKETIMECMD:
    case SEND_TASKSETCMD:
    case SEND_TASKCLEARCMD:
    case SEND_AUTOBACKUPCMD:
    case SEND_VIDEOFORMATCMD:
    case SEND_LONGCROPCMD:
    case SEND_LONGOUTPUTCMD:
    case SEND_LONGLAYERCMD:
    case SEND_LONGTASKCMD:
        return true;
    default:
        return false;
    }
}

// Questions that change nothing on a processor. Offline they still go when they are addressed or
// broadcast.
bool Core::AsksOnly(int type)
{
    switch (type) {
    case SEND_INQUIRECMD:
    case SEND_PRESETINQUIRECMD:
    case SEND_VERINQUIRECMD:
    case SEND_HOSTIPCMD:
    case SEND_DISCOVERCMD:
    case SEND_USBHELLOCMD:
        return true;
    default:
        return false;
    }
}

bool Core::ReleasedOffline(const QString &to) const
{
    // An empty releasedTo_ releases nothing, so an empty destination never slips past the offline
    // gate.
    return !releasedTo_.isEmpty() && to == releasedTo_;
}

SendResult Core::HoldOffline(int type)
{
    if (!DescribesRecord(type)) {
        qDebug("CommandType:%d not made: working offline", type);
        return SendResult::Offline;
    }
    // Counts the changes waiting to be sent. A listener on SigHeld can see which types are
    // waiting.
    ++held_;
    emit SigHeld(type);
    return SendResult::Held;
}

QString Core::CurrentIp() const
{
    return handler_->GetCurrentIp();
}

SendResult Core::Send(int type, const void *obj, const quint8 *X, const QString &address)
{
    // An empty address means the current processor, which may itself be empty when none is
    // attached.
    const QString to = address.isEmpty() ? handler_->GetCurrentIp() : address;
    qDebug("Send CommandType:%d IPAddr:%s", type, qPrintable(to));
    if (type == SEND_OUTPUTWINCMD && obj)
        qDebug("Mdata->portID:%d", static_cast<const OutputWindowCfg *>(obj)->Id);

    // Only the time sync carries the clock; reading the local time costs a
    // look at the zone file, which a drag's stream of frames should not pay.
    const QDateTime now = type == SEND_TIMESYNCCMD ? QDateTime::currentDateTime() : QDateTime();
    const BuiltCommand c = BuildCommand(obj, type, X, context_.Inputs(now));
    // Questions that keep the processors in view still go: a search, and an
    // inquiry of a processor named by its address (its answer lands in that
    // processor's record, never in the offline one).
    const bool asksInView = AsksOnly(type) && (!address.isEmpty() || c.route == CommandRoute::Discovery);
    // USB keyboard frames and refused builds are not gated: the first still go out offline, and
    // the second reach the Refused report below.
    if (offline_ && c.route != CommandRoute::None && c.route != CommandRoute::Usb && !asksInView &&
        !ReleasedOffline(to)) {
        // Offline, nothing that changes a processor leaves the PC, whatever
        // its route: a change of the record is held, anything else not made.
        if (address.isEmpty() && c.route == CommandRoute::Ring)
            return HoldOffline(type);
        qDebug("CommandType:%d not made for %s: working offline", type, qPrintable(to));
        return SendResult::Offline;
    }
    switch (c.route) {
    case CommandRoute::Ring:
        // A frame without an address still takes its turn in the ring, where
        // the sender drops it; the caller learns that nothing will go out.
        if (!handler_->PushCommand(c.opcode, c.params.data(), to, kByte2, kByte3))
            return SendResult::RingFull;
        if (to.isEmpty())
            return SendResult::NoProcessor;
        // Signalled only after the inquiry is in the ring with an address, so a read-back start
        // always has a frame behind it.
        if (type == SEND_INQUIRECMD)
            emit handler_->SigReadBackStarted(to);
        return SendResult::Queued;
    case CommandRoute::Discovery:
        // A failed broadcast write is reported as LinkDown, not as a full ring.
        return handler_->SendDiscovery(c.opcode, c.params.data()) ? SendResult::Queued : SendResult::LinkDown;
    case CommandRoute::Usb:
        // Only dataLength bytes of params go over USB; UsbHello sets it to one.
        return handler_->SendUsbCommand(c.opcode, c.params.data(), c.dataLength) ? SendResult::Queued
                                                                                 : SendResult::LinkDown;
    case CommandRoute::None:
        break;
    }
    // Only route None reaches here, carrying the builder's reason.
    qDebug("CommandType:%d not sent: %s", type, qPrintable(c.refusal));
    return SendResult::Refused;
}

SendResult Core::SendToGroup(int type, const void *obj, const quint8 *X, const QStringList &members)
{
    qDebug("Send CommandType:%d to a group of %d", type, int(members.size()));
    // An empty group is answered before anything is built.
    if (members.isEmpty())
        return SendResult::NoProcessor;
    // A group act is made by processors only; offline there are none.
    if (offline_) {
        qDebug("CommandType:%d not made for a group: working offline", type);
        return SendResult::Offline;
    }
    const QDateTime now = type == SEND_TIMESYNCCMD ? QDateTime::currentDateTime() : QDateTime();
    const BuiltCommand c = BuildCommand(obj, type, X, context_.Inputs(now));
    // Broadcast and USB commands cannot be aimed at members. They are refused, with a generic
    // reason when the builder gave none.
    if (c.route != CommandRoute::Ring) {
        qDebug("CommandType:%d not sent to a group: %s", type,
               qPrintable(c.refusal.isEmpty() ? QStringLiteral("not a processor command") : c.refusal));
        return SendResult::Refused;
    }
    std::vector<SendRings::Outgoing> frames;
    frames.reserve(std::size_t(members.size()));
    // The params are built once and framed once per member, and the whole set is handed to the
    // ring in one push.
    for (const QString &member : members)
        frames.push_back({MakeShortFrame(c.opcode, c.params.data()), member});
    return handler_->PushGroupCommand(frames) ? SendResult::Queued : SendResult::RingFull;
}

QString Core::MacText(const quint8 *mac)
{
    // Six bytes as upper-case hex pairs joined by dashes; mac must point to at least six bytes.
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

QStringList Core::GroupAddresses(int group) const
{
    QStringList listed;
    QStringList macs;
    for (int i = 0; i < handler_->GetMachineCount(); ++i) {
        const MachineEntry *e = handler_->MachineAt(i);
        // Entries flagged IsEthBoard are left out. listed and macs grow together, so index i of
        // each names the same machine for AddressesOf.
        if (e->IsEthBoard)
            continue;
        listed << e->IpAddr;
        macs << MacText(e->MacAddr);
    }
    return groups_.AddressesOf(group, listed, macs);
}

SendResult Core::SendLong(int type, const MachineData *data, const QString &address)
{
    const QString to = address.isEmpty() ? handler_->GetCurrentIp() : address;
    qDebug("Send CommandType:%d IPAddr:%s", type, qPrintable(to));
    // The batch is built before the offline gate, so an unbuildable batch is reported Refused even
    // while offline.
    const BuiltBatch batch = BuildLongCommand(data, type);
    if (batch.frames.empty()) {
        qDebug("CommandType:%d not sent: %s", type, qPrintable(batch.refusal));
        return SendResult::Refused;
    }
    // Unlike Send, there is no exception for questions here, since every batch writes the record.
    if (offline_ && !ReleasedOffline(to)) {
        if (address.isEmpty())
            return HoldOffline(type);
        qDebug("CommandType:%d not made for %s: working offline", type, qPrintable(to));
        return SendResult::Offline;
    }
    if (to.isEmpty())
        return SendResult::NoProcessor;
    // Frames go into the ring in batch order. If the ring fills partway, the frames already pushed
    // stay queued and RingFull is returned.
    for (const BatchFrame &f : batch.frames) {
        if (!handler_->PushLongCommand(op::LongBatch, reinterpret_cast<const quint8 *>(f.data.constData()),
                                       quint8(f.count), to))
            return SendResult::RingFull;
    }
    return SendResult::Queued;
}

} // namespace zq
