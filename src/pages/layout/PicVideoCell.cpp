#include "PicVideoCell.h"

#include "StyleLoader.h"

#include <QPainter>
#include <QPushButton>
#include <QVariant>

using namespace zq::layout;

namespace {
constexpr int kCaptionX = 5;
constexpr int kCaptionY = 30;
constexpr int kNoteY = 50;
constexpr int kReadoutGap = 20;
constexpr int kCaptionPoints = 12;
constexpr int kReadoutPoints = 10;
constexpr int kCaptionWeight = 75;
constexpr int kBorderWidth = 2;
constexpr int kGuideWidth = 3;
constexpr int kCloseSize = 18;
constexpr int kCloseMargin = 3;
} // namespace

PicVideoCell::PicVideoCell(bool isWnd, int index, QWidget *canvas)
    : QWidget(canvas), isWnd_(isWnd), index_(index), font_(zq::UiFont(kCaptionPoints, kCaptionWeight)),
      closeButton_(new QPushButton(this))
{
    setObjectName(isWnd ? QStringLiteral("OutputCell%1").arg(index)
                        : QStringLiteral("LayerCell%1").arg(index));
    // The style sheet picks the fill by kind and by layer number.
    setProperty("cellKind", isWnd ? QStringLiteral("output") : QStringLiteral("layer"));
    setProperty("cellIndex", index);
    setAttribute(Qt::WA_StyledBackground, false);
    setMinimumSize(kMinCellSize, kMinCellSize);
    setMaximumSize(kMaxSize, kMaxSize);
    closeButton_->setObjectName(QStringLiteral("CellCloseBtn"));
    closeButton_->setFixedSize(kCloseSize, kCloseSize);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setCursor(Qt::ArrowCursor);
    closeButton_->setText(QStringLiteral("\u00D7"));
    connect(closeButton_, &QPushButton::clicked, this, &PicVideoCell::showClose);
    placeCloseButton();
}

void PicVideoCell::SetRealRect(int x1, int y1, int x2, int y2)
{
    const QRect rc(QPoint(x1, y1), QPoint(x2, y2));
    if (!rc.isValid())
        return;
    if (rc != realRect_) {
        prevRealRect_ = realRect_;
        realRect_ = rc;
    }
    PlaceFromRealRect();
}

void PicVideoCell::PlaceFromRealRect()
{
    if (realRect_.isValid())
        setGeometry(DeviceToWidget(realRect_, sx_, sy_));
}

void PicVideoCell::SetLimitRect(const QRect &rc)
{
    limitRect_ = rc;
    limitRectWidget_ = rc.isValid() ? DeviceToWidget(rc, sx_, sy_) : QRect();
}

void PicVideoCell::SetScale(double sx, double sy)
{
    sx_ = sx;
    sy_ = sy;
    SetLimitRect(limitRect_);
    PlaceFromRealRect();
}

void PicVideoCell::SetSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

void PicVideoCell::SetCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void PicVideoCell::SetNote(const QString &note)
{
    note_ = note;
    update();
}

void PicVideoCell::SetSnapEdge(int edge)
{
    if (snapEdge_ == edge)
        return;
    snapEdge_ = edge;
    update();
}

void PicVideoCell::showClose()
{
    hide();
    on_ = false;
    emit SigCellOff(index_, isWnd_);
}

void PicVideoCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
}

void PicVideoCell::placeCloseButton()
{
    closeButton_->move(width() - kCloseSize - kCloseMargin, kCloseMargin);
}

void PicVideoCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), fillColor_);

    QPen border(selected_ ? selectedBorderColor_ : borderColor_, kBorderWidth,
                selected_ ? Qt::DashLine : Qt::SolidLine);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));

    p.setPen(selected_ ? selectedTextColor_ : textColor_);
    p.setFont(font_);
    p.drawText(kCaptionX, kCaptionY, caption_);
    int last = kCaptionY;
    if (!note_.isEmpty()) {
        p.drawText(kCaptionX, kNoteY, note_);
        last = kNoteY;
    }
    QFont small = font_;
    small.setPointSize(kReadoutPoints);
    p.setFont(small);
    p.drawText(kCaptionX, last + kReadoutGap,
               QString::asprintf("Pos:[%d,%d]", realRect_.left(), realRect_.top()));
    p.drawText(kCaptionX, last + 2 * kReadoutGap,
               QString::asprintf("Size:[%d,%d]", realRect_.width(), realRect_.height()));

    if (snapEdge_ != SnapNone) {
        p.setPen(QPen(guideColor_, kGuideWidth));
        const QRect r = rect();
        switch (snapEdge_) {
        case SnapLeft:
            p.drawLine(r.topLeft(), r.bottomLeft());
            break;
        case SnapTop:
            p.drawLine(r.topLeft(), r.topRight());
            break;
        case SnapRight:
            p.drawLine(r.topRight(), r.bottomRight());
            break;
        default:
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
    }
}
