#include "PageBase.h"

#include "Core.h"
#include "MiddleHandler.h"

#include <QEvent>
#include <QStyle>

namespace zq {

PageBase::PageBase(Core &core, EditPath &edits, QWidget *parent) : QWidget(parent), core_(core), edits_(edits)
{
    MiddleHandler &handler = core.Handler();
    connect(&handler, &MiddleHandler::SigUIRefreshAllCfg, this, [this] { RefreshAll(); });
    connect(&handler, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, [this] { RefreshAll(); });
    connect(&handler, &MiddleHandler::SigCurrentMachineChanged, this, [this] { RefreshAll(); });
}

MiddleHandler &PageBase::Handler() const
{
    return core_.Handler();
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
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace zq
