#include "VideoWidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace zq {

VideoWidget::VideoWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setMinimumSize(160, 90);
}

void VideoWidget::SetFrame(const QImage &frame)
{
    frame_ = frame;
    update();
}

void VideoWidget::Clear()
{
    frame_ = QImage();
    update();
}

QRect VideoWidget::FitRect(const QSize &picture, const QRect &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return QRect();
    const QSize fitted = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - fitted.width()) / 2,
                 area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

void VideoWidget::paintEvent(QPaintEvent *)
{
    // The background around the picture comes from the style sheet.
    QStyleOption option;
    option.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    if (frame_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(FitRect(frame_.size(), rect()), frame_);
}

} // namespace zq
