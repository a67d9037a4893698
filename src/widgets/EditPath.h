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
//
// Acts that are not undo steps (take, fades, freeze, presets, tasks, test
// pattern, working mode, sending a project …) go through Act: the page's
// record and controls change only when the frames were queued, and the
// operator is told either way.
//
// A step may carry a guard: undo and redo ask it before replaying, and a step
// the guard refuses (made in another working mode, or one the resource rules
// now refuse) sends nothing and stays where it is on the stack.

#include "Core.h"
#include "MachineData.h"
#include "SendResult.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace zq {

// Why a step may not be replayed now; empty when it may.
using StepGuard = std::function<QString(const MachineData &)>;

enum class ActKind {
    KeepsHistory, // the act leaves earlier steps meaningful (a take, freeze)
    Irreversible, // earlier steps no longer undo what the operator sees
};

class EditPath : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNoMerge = -1;

    // A guard for steps that belong to one working mode: replaying a layer
    // or output step after the mode changed would aim it at another layer set.
    static StepGuard InWorkingMode(int mode);
    // Both guards must allow the step.
    static StepGuard AllOf(StepGuard a, StepGuard b);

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
                std::function<SendResult(Core &, const MachineData &)> send, int mergeKey = kNoMerge,
                StepGuard guard = {})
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
            mergeKey, std::move(guard));
        return true;
    }

    // A change of several values at once (an arrangement of four outputs, a
    // tile composition): `redo` and `undo` each write their values and send.
    // `redo` runs now; the step is recorded when everything was queued.
    bool Do(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
            int mergeKey = kNoMerge, StepGuard guard = {});

    // An act that is not an undo step. `send` queues its frames; when it
    // returns Queued, `onSent` updates the record and the page's controls,
    // SigActed(text) is emitted and an Irreversible act clears the history.
    // Otherwise SigNotSent(text) is emitted and nothing else happens. The
    // result is `send`'s.
    SendResult Act(const QString &text, const std::function<SendResult()> &send,
                   const std::function<void()> &onSent = {}, ActKind kind = ActKind::KeepsHistory);

    // Undo and redo as the operator asks for them: a step its guard refuses
    // is not replayed and the stack does not move (SigRefused). The result
    // says whether the stack moved.
    bool Undo();
    bool Redo();

    // The next change starts a new step even with the same merge key.
    void EndGesture();
    // Forgets every step: an action that cannot be undone happened, or the
    // record the steps were made on is gone.
    void ClearHistory();

signals:
    // A change, an act, or an undo/redo of a change whose frames could not be
    // queued.
    void SigNotSent(const QString &text);
    // An act whose frames were queued.
    void SigActed(const QString &text);
    // An undo or redo its step's guard refused: nothing was sent.
    void SigRefused(const QString &text, const QString &reason);

private:
    friend class EditStep;
    void Record(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                int mergeKey, StepGuard guard = {});
    // The reason the step at `index` may not be replayed now, or empty.
    QString Refusal(int index) const;
    // Moves the stack over the step at `index` unless its guard refuses.
    bool Replay(int index, void (QUndoStack::*move)());

    Core &core_;
    QUndoStack stack_;
    int openGestureKey_ = kNoMerge;
    bool mergeAllowed_ = false;
};

} // namespace zq
