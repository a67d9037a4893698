#include "EditPath.h"

#include <QUndoCommand>

namespace zq {

// One recorded change. Its first redo happened when it was made, so the
// stack's automatic redo on push is skipped.
class EditStep : public QUndoCommand
{
public:
    EditStep(EditPath &path, const QString &text, std::function<SendResult()> redo,
             std::function<SendResult()> undo, int mergeKey, StepGuard guard)
        : QUndoCommand(text), path_(path), redo_(std::move(redo)), undo_(std::move(undo)),
          guard_(std::move(guard)), mergeKey_(mergeKey)
    {
    }

    QString Refusal(const MachineData &record) const { return guard_ ? guard_(record) : QString(); }

    void redo() override
    {
        if (first_) {
            first_ = false;
            return;
        }
        Run(redo_);
    }
    void undo() override { Run(undo_); }
    int id() const override { return mergeKey_; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const EditStep *>(other);
        if (next->mergeKey_ != mergeKey_ || !path_.mergeAllowed_)
            return false;
        // The gesture's step goes from the value before its first move to the
        // value after its last.
        redo_ = next->redo_;
        return true;
    }

private:
    void Run(const std::function<SendResult()> &step)
    {
        // Reached through the stack directly (not Undo/Redo): a refused step
        // still sends nothing.
        const QString refusal = Refusal(path_.core_.Data());
        if (!refusal.isEmpty()) {
            emit path_.SigRefused(text(), refusal);
            return;
        }
        if (!Sent(step()))
            emit path_.SigNotSent(text());
    }

    EditPath &path_;
    std::function<SendResult()> redo_;
    std::function<SendResult()> undo_;
    StepGuard guard_;
    int mergeKey_;
    bool first_ = true;
};

EditPath::EditPath(Core &core, QObject *parent) : QObject(parent), core_(core)
{
    RecordEvents &events = core.Events();
    // Offline, the steps belong to the offline record, which no processor
    // coming or going and no read-back touches.
    const auto processorRecordGone = [this] {
        if (!core_.IsOffline())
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
    Record(text, std::move(redo), std::move(undo), mergeKey, std::move(guard));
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
    const auto *step = dynamic_cast<const EditStep *>(stack_.command(index));
    return step ? step->Refusal(core_.Data()) : QString();
}

bool EditPath::Undo()
{
    return stack_.canUndo() && Replay(stack_.index() - 1, &QUndoStack::undo);
}

bool EditPath::Redo()
{
    return stack_.canRedo() && Replay(stack_.index(), &QUndoStack::redo);
}

bool EditPath::Replay(int index, void (QUndoStack::*move)())
{
    const QString refusal = Refusal(index);
    if (!refusal.isEmpty()) {
        emit SigRefused(stack_.text(index), refusal);
        return false;
    }
    EndGesture();
    (stack_.*move)();
    return true;
}

void EditPath::Record(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                      int mergeKey, StepGuard guard)
{
    // QUndoStack merges by id alone; a step merges only while its gesture is
    // open, so that the next drag of the same cell is a step of its own.
    mergeAllowed_ = mergeKey != kNoMerge && mergeKey == openGestureKey_;
    stack_.push(new EditStep(*this, text, std::move(redo), std::move(undo), mergeKey, std::move(guard)));
    mergeAllowed_ = false;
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
