#include "EditPath.h"

#include "MiddleHandler.h"

#include <QUndoCommand>

namespace zq {

// One recorded change. Its first redo happened when it was made, so the
// stack's automatic redo on push is skipped.
class EditStep : public QUndoCommand
{
public:
    EditStep(EditPath &path, const QString &text, std::function<SendResult()> redo,
             std::function<SendResult()> undo, int mergeKey)
        : QUndoCommand(text), path_(path), redo_(std::move(redo)), undo_(std::move(undo)), mergeKey_(mergeKey)
    {
    }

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
        if (!Sent(step()))
            emit path_.SigNotSent(text());
    }

    EditPath &path_;
    std::function<SendResult()> redo_;
    std::function<SendResult()> undo_;
    int mergeKey_;
    bool first_ = true;
};

EditPath::EditPath(Core &core, QObject *parent) : QObject(parent), core_(core)
{
    MiddleHandler &handler = core.Handler();
    connect(&handler, &MiddleHandler::SigCurrentMachineChanged, this, &EditPath::ClearHistory);
    connect(&handler, &MiddleHandler::SigReadBackStarted, this, &EditPath::ClearHistory);
    connect(&handler, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, &EditPath::ClearHistory);
}

EditPath::~EditPath() = default;

bool EditPath::Do(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                  int mergeKey)
{
    if (!Sent(redo())) {
        // Whatever part of the change was queued is taken back.
        undo();
        emit SigNotSent(text);
        return false;
    }
    Record(text, std::move(redo), std::move(undo), mergeKey);
    return true;
}

void EditPath::Record(const QString &text, std::function<SendResult()> redo, std::function<SendResult()> undo,
                      int mergeKey)
{
    // QUndoStack merges by id alone; a step merges only while its gesture is
    // open, so that the next drag of the same cell is a step of its own.
    mergeAllowed_ = mergeKey != kNoMerge && mergeKey == openGestureKey_;
    stack_.push(new EditStep(*this, text, std::move(redo), std::move(undo), mergeKey));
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
