#include "EditPath.h"

namespace zq {

QString EditHistory::text(int index) const
{
    return index >= 0 && index < steps_.size() ? steps_[index].text : QString();
}

bool EditHistory::undo()
{
    return path_.Undo();
}

bool EditHistory::redo()
{
    return path_.Redo();
}

void EditHistory::clear()
{
    if (steps_.isEmpty())
        return;
    steps_.clear();
    MoveTo(0);
}

void EditHistory::Push(Step step, bool merge)
{
    const bool couldRedo = canRedo();
    steps_.resize(index_);
    if (merge && !steps_.isEmpty() && steps_.last().mergeKey == step.mergeKey) {
        // The gesture's step goes from the value before its first move to the
        // value after its last.
        steps_.last().redo = std::move(step.redo);
        if (couldRedo)
            emit canRedoChanged(false);
        // The record changed: listeners that recount or redraw follow.
        emit indexChanged(index_);
        return;
    }
    steps_.append(std::move(step));
    if (couldRedo)
        emit canRedoChanged(false);
    MoveTo(steps_.size());
}

void EditHistory::MoveTo(int index)
{
    const bool couldUndo = index_ > 0;
    const bool couldRedo = index_ < steps_.size();
    const int was = index_;
    index_ = index;
    if (was != index_)
        emit indexChanged(index_);
    if (couldUndo != canUndo())
        emit canUndoChanged(canUndo());
    if (couldRedo != canRedo())
        emit canRedoChanged(canRedo());
}

EditPath::EditPath(Core &core, QObject *parent) : QObject(parent), core_(core)
{
    RecordEvents &events = core.Events();
    // Offline, the steps belong to the offline record, which no processor
    // coming or going and no read-back touches.
    const auto processorRecordGone = [this] {
        if (!core_.IsOffline() && !core_.IsCheckingInBackground())
            ClearHistory();
    };
    connect(&events, &RecordEvents::CurrentProcessorChanged, this, processorRecordGone);
    connect(&events, &RecordEvents::ReadBackStarted, this, processorRecordGone);
    connect(&events, &RecordEvents::ReadBackEnded, this, processorRecordGone);
}

EditPath::~EditPath() = default;

StepGuard EditPath::InWorkingMode(int mode)
{
    return [mode](const MachineData &record) {
        return record.SystemWork == mode ? QString() : tr("the working mode has changed since");
    };
}

StepGuard EditPath::AllOf(StepGuard a, StepGuard b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return [a = std::move(a), b = std::move(b)](const MachineData &record) {
        const QString first = a(record);
        return first.isEmpty() ? b(record) : first;
    };
}

bool EditPath::Do(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                  int mergeKey, StepGuard guard)
{
    if (!Sent(redo())) {
        // Whatever part of the change was queued is taken back.
        undo();
        emit SigNotSent(text);
        return false;
    }
    // A replay whose frames are not all queued runs the other way at once, so
    // that the record (and whatever part was queued) goes back to what the
    // processor was last sent.
    auto replayRedo = [redo, undo] {
        const SendResult r = redo();
        if (!Sent(r))
            undo();
        return r;
    };
    auto replayUndo = [redo, undo] {
        const SendResult r = undo();
        if (!Sent(r))
            redo();
        return r;
    };
    Record(text, replayRedo, replayUndo, mergeKey, std::move(guard));
    return true;
}

SendResult EditPath::Act(const QString &text, const std::function<SendResult()> &send,
                         const std::function<void()> &onSent, ActKind kind)
{
    const SendResult result = send();
    if (!Sent(result)) {
        emit SigNotSent(text);
        return result;
    }
    if (onSent)
        onSent();
    if (kind == ActKind::Irreversible)
        ClearHistory();
    else
        EndGesture();
    emit SigActed(text);
    return result;
}

QString EditPath::Refusal(int index) const
{
    if (index < 0 || index >= stack_.steps_.size())
        return QString();
    const StepGuard &guard = stack_.steps_[index].guard;
    return guard ? guard(core_.Data()) : QString();
}

bool EditPath::Undo()
{
    return stack_.canUndo() && Replay(stack_.index() - 1, true);
}

bool EditPath::Redo()
{
    return stack_.canRedo() && Replay(stack_.index(), false);
}

bool EditPath::Replay(int index, bool undo)
{
    const QString refusal = Refusal(index);
    const QString text = stack_.text(index);
    if (!refusal.isEmpty()) {
        emit SigRefused(text, refusal);
        return false;
    }
    EndGesture();
    // Copies: a step's own functions may change the history (a record event
    // that clears it) while they run.
    const std::function<SendResult()> step = undo ? stack_.steps_[index].undo : stack_.steps_[index].redo;
    if (!Sent(step())) {
        emit SigNotSent(text);
        return false;
    }
    if (index < stack_.steps_.size())
        stack_.MoveTo(undo ? index : index + 1);
    return true;
}

void EditPath::Record(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                      int mergeKey, StepGuard guard)
{
    // A step merges only while its gesture is open, so that the next drag of
    // the same cell is a step of its own.
    const bool merge = mergeKey != kNoMerge && mergeKey == openGestureKey_;
    stack_.Push({text, std::move(redo), std::move(undo), std::move(guard), mergeKey}, merge);
    openGestureKey_ = mergeKey;
}

void EditPath::EndGesture()
{
    openGestureKey_ = kNoMerge;
}

void EditPath::ClearHistory()
{
    openGestureKey_ = kNoMerge;
    stack_.clear();
}

} // namespace zq
