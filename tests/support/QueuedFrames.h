#pragma once

// What tests may see of a core beyond its public face: the frames it queued,
// and the machine list and sender for setting a scene up. Tests read frames as
// opcode, address and parameter bytes; they never build frames.

#include "Core.h"
#include "FrameCodec.h"
#include "FrameSender.h"
#include "MachineList.h"
#include "MiddleHandler.h"
#include "SendRings.h"

#include <QString>
#include <QVector>

#include <memory>

namespace zq {

class CoreTestAccess
{
public:
    static SendRings &Rings(MiddleHandler &h) { return *h.rings_; }
    static FrameSender &Sender(MiddleHandler &h) { return *h.sender_; }
    static MachineList &Machines(MiddleHandler &h) { return h.machines_; }
    // The links; a test that looks at one includes its header and links zq_link.
    static CoreNetWorkUDP &Unicast(MiddleHandler &h) { return *h.unicast_; }
    static CoreBroadcastUdp &Broadcast(MiddleHandler &h) { return *h.broadcast_; }
    static SyncUSBport &Usb(MiddleHandler &h) { return *h.usb_; }
    static SendRings &Rings(Core &core) { return Rings(core.Handler()); }
    static FrameSender &Sender(Core &core) { return Sender(core.Handler()); }
    static MachineList &Machines(Core &core) { return Machines(core.Handler()); }
};

// One frame taken from the send rings: "opcode@address", e.g. "0600@192.168.1.5".
struct QueuedFrame {
    quint16 opcode = 0;
    QString address;
    QByteArray params; // the 32 parameter bytes of a short frame, the data area of a long one
    QString Text() const { return QString::asprintf("%04x@", opcode) + address; }
};

// Takes every queued frame out of the rings, acknowledging each in turn.
inline QVector<QueuedFrame> TakeQueuedFrames(MiddleHandler &handler)
{
    SendRings &rings = CoreTestAccess::Rings(handler);
    QVector<QueuedFrame> frames;
    for (int guard = 0; guard < 200; ++guard) {
        SendRings::Outgoing out;
        if (rings.Poll(SendRings::Clock::now(), &out) != SendRings::PollResult::Send)
            break;
        const auto *p = reinterpret_cast<const quint8 *>(out.frame.constData());
        QueuedFrame f;
        const bool isLong = out.frame.size() == kLongFrameSize;
        f.opcode = ReadLe16(p + (isLong ? 8 : 4));
        f.address = out.address;
        f.params = isLong ? out.frame.mid(kLongDataOffset, kLongDataSize) : out.frame.mid(6, kParamSize);
        frames.append(f);
        rings.Acknowledge(f.opcode, p[out.frame.size() - 1]);
    }
    return frames;
}

inline QVector<QueuedFrame> TakeQueuedFrames(Core &core)
{
    return TakeQueuedFrames(core.Handler());
}

// A core of a test's own with the sender stopped: queued frames stay in the
// rings for TakeQueuedFrames; nothing is sent.
inline std::unique_ptr<Core> MakeTestCore()
{
    Core::Options options;
    options.startSender = false;
    return std::make_unique<Core>(options);
}

inline QStringList FrameTexts(const QVector<QueuedFrame> &frames)
{
    QStringList out;
    for (const QueuedFrame &f : frames)
        out << f.Text();
    return out;
}

} // namespace zq
