#pragma once

// The one path every operator change takes. A change knows the value before
// and after and the frames that set each; it is recorded as a step on an undo
// stack, so that undo and redo send the frames that restore a value. The
// page then follows the processor's report, as for any change.
//
// Steps of one gesture (a drag, a slider pull, a burst of arrow keys) share a
// merge key and become one step; EndGesture closes it. The history belongs to
// the current processor: the core's signals clear it when another processor
// becomes current or a read-back replaces the record, and pages clear it
// after actions that cannot be undone.

#include "Core.h"
#include "MachineData.h"
#include "SendResult.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace zq {

class EditPath : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNoMerge = -1;

    explicit EditPath(Core &core, QObject *parent = nullptr);
    ~EditPath() override;

    QUndoStack &Stack() { return stack_; }
    Core &GetCore() { return core_; }

    // One change of a value in the current processor's record: writes `after`
    // into field(record) and calls send. Queued: one undo step (merged into
    // the open gesture's step when `mergeKey` equals its key). Not queued: the
    // old value goes back into the record, SigNotSent(text) is emitted and the
    // result is false.
    template <typename T>
    bool Change(const QString &text, std::function<T &(MachineData &)> field, const T &after,
                std::function<SendResult(Core &, const MachineData &)> send, int mergeKey = kNoMerge)
    {
        MachineData &record = core_.Data();
        const T before = field(record);
        auto apply = [this, field, send](const T &value) {
            MachineData &data = core_.Data();
            field(data) = value;
            return send(core_, data);
        };
        field(record) = after;
        const SendResult result = send(core_, record);
        if (!Sent(result)) {
            field(record) = before;
            emit SigNotSent(text);
            return false;
        }
        Record(
            text, [apply, after] { return apply(after); }, [apply, before] { return apply(before); },
            mergeKey);
        return true;
    }

    // A change of several values at once (an arrangement of four outputs, a
    // tile composition): `redo` and `undo` each write their values and send.
    // `redo` runs now; the step is recorded when everything was queued.
    bool Do(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
            int mergeKey = kNoMerge);

    // The next change starts a new step even with the same merge key.
    void EndGesture();
    // Forgets every step: an action that cannot be undone happened, or the
    // record the steps were made on is gone.
    void ClearHistory();

signals:
    // A change (or an undo/redo of one) whose frames could not be queued.
    void SigNotSent(const QString &text);

private:
    friend class EditStep;
    void Record(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                int mergeKey);

    Core &core_;
    QUndoStack stack_;
    int openGestureKey_ = kNoMerge;
    bool mergeAllowed_ = false;
};

} // namespace zq
