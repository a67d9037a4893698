#pragma once

// What the tests of the edits modules stand on: a core with its sender
// stopped (frames stay in the rings), one current processor and an edit
// path. No widget is made. Frames are read as "opcode:p0 p1 ..." (hex), the
// first n parameter bytes of each.

#include "Core.h"
#include "EditPath.h"
#include "MiddleHandler.h"
#include "QueuedFrames.h"
#include "SendsLayers.h"

#include <QSignalSpy>
#include <QStringList>

namespace zq {

struct EditsFixture {
    static inline const QString kProcessor = QStringLiteral("192.168.1.20");

    Core core{Core::Options{false}};
    EditPath edits{core};
    QSignalSpy notSent{&edits, &EditPath::SigNotSent};
    QSignalSpy acted{&edits, &EditPath::SigActed};
    QSignalSpy refused{&edits, &EditPath::SigRefused};

    explicit EditsFixture(int workMode = WORKMODE_MOSAIC)
    {
        AddProcessor(kProcessor);
        CoreTestAccess::Machines(core).SetCurrentMachine(kProcessor);
        core.Data().SystemWork = workMode;
    }

    void AddProcessor(const QString &address)
    {
        MachineEntry entry;
        entry.IpAddr = address;
        CoreTestAccess::Machines(core).Append(entry);
    }
    // The send ring full of other frames: nothing more can be queued, and the
    // record stays the current processor's.
    void FillRing()
    {
        for (int i = 0; i <= kShortRingSlots; ++i) {
            if (SendTake(core) == SendResult::RingFull)
                return;
        }
    }

    MachineData &Data() { return core.Data(); }

    // The frames queued since the last call, "opcode:" and n parameter bytes.
    QStringList Sent(int n = 4)
    {
        QStringList out;
        for (const QueuedFrame &f : TakeQueuedFrames(core)) {
            QStringList bytes;
            for (int i = 0; i < n && i < f.params.size(); ++i)
                bytes << QString::asprintf("%02x", quint8(f.params[i]));
            out << QString::asprintf("%04x:", f.opcode) + bytes.join(' ');
        }
        return out;
    }
    // The frames queued since the last call, whole.
    QVector<QueuedFrame> Frames() { return TakeQueuedFrames(core); }
    // The frames queued since the last call as "opcode@address".
    QStringList SentTo() { return FrameTexts(TakeQueuedFrames(core)); }

    bool Undo() { return edits.Undo(); }
    bool Redo() { return edits.Redo(); }
    int Steps() { return edits.Stack().count(); }
};

} // namespace zq
