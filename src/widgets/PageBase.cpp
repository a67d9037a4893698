#include "PageBase.h"

#include "Core.h"

#include <QApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace zq {

namespace {

// Of the twenty-odd pages only one or two are on screen at a time: a page
// that is not is brought up to date from the record when it is shown, not at
// every report of a read-back (which kept the window busy for the lot).
class RefreshWhenShown : public QObject
{
public:
    explicit RefreshWhenShown(PageBase *page) : QObject(page), page_(page) { page->installEventFilter(this); }

    void Request()
    {
        if (page_->isVisible()) {
            pending_ = false;
            page_->RefreshFromRecord();
        } else {
            pending_ = true;
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == page_ && event->type() == QEvent::Show && pending_) {
            pending_ = false;
            page_->RefreshFromRecord();
        }
        return false;
    }

private:
    PageBase *page_;
    bool pending_ = false;
};

} // namespace

PageBase::PageBase(Core &core, EditPath &edits, QWidget *parent) : QWidget(parent), core_(core), edits_(edits)
{
    RecordEvents &events = core.Events();
    auto *refresh = new RefreshWhenShown(this);
    const auto request = [refresh] { refresh->Request(); };
    connect(&events, &RecordEvents::AllSettingsChanged, refresh, request);
    connect(&events, &RecordEvents::ReadBackEnded, refresh, request);
    connect(&events, &RecordEvents::CurrentProcessorChanged, refresh, request);
}

PageBase::~PageBase()
{
    // A field reports the end of its editing when it loses the focus, and the
    // field holding the focus loses it while the page's children are
    // destroyed: after the page's own part is gone. It loses it now, quietly.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        const QSignalBlocker quiet(focused);
        focused->clearFocus();
    }
}

RecordEvents &PageBase::Events() const
{
    return core_.Events();
}

MachineData &PageBase::Data() const
{
    return core_.Data();
}

void PageBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void SetUpFrameless(QWidget *widget)
{
    widget->setWindowFlags(widget->windowFlags() | Qt::FramelessWindowHint);
    widget->setAttribute(Qt::WA_TranslucentBackground);
}

void SetStyleState(QWidget *widget, const char *property, const QVariant &value)
{
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    // A widget not yet polished takes the state with its first polish, when
    // it is shown; restyling it now would be work thrown away.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace zq
