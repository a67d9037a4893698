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
//
// An undo or redo whose frames could not be queued puts the record back as it
// was and leaves the stack where it was: the screen never shows a value the
// processor was not sent.
//
// The path holds no widget: the pages, the keyboard, the automation API and
// zq770ctl all change a processor through it.

#include "Core.h"
#include "MachineData.h"
#include "SendResult.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

namespace zq {

// Why a step may not be replayed now; empty when it may.
using StepGuard = std::function<QString(const MachineData &)>;

class EditPath;

// The steps of the edit path, oldest first; the first index() of them are done.
// Undo and redo go through the edit path's guards.
class EditHistory : public QObject
{
    Q_OBJECT
public:
    int count() const { return steps_.size(); }
    int index() const { return index_; }
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < steps_.size(); }
    QString text(int index) const;
    bool undo();
    bool redo();
    void clear();

signals:
    void indexChanged(int index);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);

private:
    friend class EditPath;
    struct Step {
        QString text;
        std::function<SendResult()> redo;
        std::function<SendResult()> undo;
        StepGuard guard;
        int mergeKey;
    };
    explicit EditHistory(EditPath &path) : path_(path) {}
    // Drops the steps undone, then appends `step` or merges it into the last.
    void Push(Step step, bool merge);
    void MoveTo(int index);

    EditPath &path_;
    QVector<Step> steps_;
    int index_ = 0;
};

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

    EditHistory &Stack() { return stack_; }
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
        // A replay whose frames were not queued leaves the record as it was.
        auto apply = [this, field, send](const T &value, const T &other) {
            MachineData &data = core_.Data();
            field(data) = value;
            const SendResult r = send(core_, data);
            if (!Sent(r))
                field(core_.Data()) = other;
            return r;
        };
        field(record) = after;
        const SendResult result = send(core_, record);
        if (!Sent(result)) {
            field(record) = before;
            emit SigNotSent(text);
            return false;
        }
        Record(
            text, [apply, after, before] { return apply(after, before); },
            [apply, after, before] { return apply(before, after); }, mergeKey, std::move(guard));
        return true;
    }

    // A change of several values at once (an arrangement of four outputs, a
    // tile composition): `redo` and `undo` each write their values and send.
    // `redo` runs now; the step is recorded when everything was queued. When
    // one of them is not queued on a replay, the other runs to put the record
    // (and whatever part of the frames was queued) back.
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
    friend class EditHistory;
    void Record(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                int mergeKey, StepGuard guard = {});
    // The reason the step at `index` may not be replayed now, or empty.
    QString Refusal(int index) const;
    // Replays the step at `index` (undo or redo) unless its guard refuses;
    // the stack moves only when its frames were queued.
    bool Replay(int index, bool undo);

    Core &core_;
    EditHistory stack_{*this};
    int openGestureKey_ = kNoMerge;
};

} // namespace zq
