/*
 * Builds a title bar for a frameless window and makes it minimise, maximise, restore, close and
 * move that window. The constructor creates the icon, caption and status labels and the three
 * buttons, and lays them out left to right. It then takes the bar colour from the palette entry
 * bar and inserts the bar at the top of the window's layout where it can. The mouse handlers share
 * pressed_ and dragOffset_: a left press records the pointer's offset from the window's corner.
 * Each move while the button is held puts the window at the pointer minus that offset, and a
 * release ends the drag.
 */
#include "TitleBar.h"

#include "ResourcePaths.h"
#include "StyleLoader.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kButtonSize = 28;
constexpr int kButtonIconSize = 20;
// Transparent over the bar whatever the application style gives buttons.
constexpr char kButtonStyleSheet[] = ":/res/qss/titlebar_button.qss";
constexpr char kCaptionStyleSheet[] = ":/res/qss/titlebar_caption.qss";
// Point sizes of the four captions, largest first.
constexpr int kCaptionPointSize[TitleBar::kTextLabelCount] = {14, 12, 10, 10};

QPushButton *makeButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    // With NoFocus, a click on a bar button does not take keyboard focus from the window's
    // content.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    zq::LoadWidgetStyle(button, QString::fromLatin1(kButtonStyleSheet));
    return button;
}

QLabel *makeIconLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(TitleBar::kIconSize, TitleBar::kIconSize);
    // Scaled contents make any pixmap fill the fixed kIconSize square.
    label->setScaledContents(true);
    return label;
}

} // namespace

TitleBar::TitleBar(QWidget *window) : QWidget(window), window_(window)
{
    zq::InitWidgetResources();
    setObjectName(QStringLiteral("TitleBar"));

    iconLabel_ = makeIconLabel(this, QStringLiteral("TitleIcon"));
    for (int i = 0; i < kTextLabelCount; ++i) {
        textLabels_[i] = new QLabel(this);
        textLabels_[i]->setObjectName(QStringLiteral("TitleText%1").arg(i));
        zq::LoadWidgetStyle(textLabels_[i], QString::fromLatin1(kCaptionStyleSheet));
        textLabels_[i]->setFont(zq::UiFont(kCaptionPointSize[i]));
    }
    for (int i = 0; i < kStatusIconCount; ++i)
        statusLabels_[i] = makeIconLabel(this, QStringLiteral("TitleStatus%1").arg(i));

    minButton_ = makeButton(this, "TitleMinButton", zq::res::kMinimizeWindow);
    maxButton_ = makeButton(this, "TitleMaxButton", zq::res::kMaximizeWindow);
    // Checkable, so that its checked state tells showMax whether a click should maximise or
    // restore.
    maxButton_->setCheckable(true);
    closeButton_ = makeButton(this, "TitleCloseButton", zq::res::kCloseWindow);

    auto *row = new QHBoxLayout(this);
    row->setSpacing(5);
    row->setContentsMargins(5, 0, 5, 0);
    row->addWidget(iconLabel_);
    row->addSpacing(5);
    for (QLabel *label : textLabels_)
        row->addWidget(label);
    row->addStretch();
    for (QLabel *label : statusLabels_)
        row->addWidget(label);
    row->addWidget(minButton_);
    row->addWidget(maxButton_);
    row->addWidget(closeButton_);

    // PaletteColor returns an invalid colour when bar is not declared, and paintEvent fills with
    // whatever colour it is given.
    SetBarColor(zq::PaletteColor(QStringLiteral("bar")));
    setFixedHeight(kBarHeight);
    if (window_)
        resize(window_->width(), kBarHeight);

    connect(minButton_, &QPushButton::clicked, this, &TitleBar::showMin);
    connect(maxButton_, &QPushButton::clicked, this, &TitleBar::showMax);
    connect(closeButton_, &QPushButton::clicked, this, &TitleBar::showClose);

    attachToWindow();
}

void TitleBar::attachToWindow()
{
    // A main window keeps its own central layout; its owner places the bar
    // and resizes it with the window.
    if (!window_ || qobject_cast<QMainWindow *>(window_))
        return;
    // An existing vertical layout gets the bar as its first item. Any other existing layout is
    // left alone, and the bar is then not placed.
    if (auto *box = qobject_cast<QVBoxLayout *>(window_->layout())) {
        box->insertWidget(0, this);
        return;
    }
    if (window_->layout())
        return;
    // A window without a layout gets a zero-margin column holding the bar with a stretch below it,
    // which keeps the bar at the top.
    auto *column = new QVBoxLayout(window_);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(this);
    column->addStretch();
}

void TitleBar::SetTitleText(int index, const QString &text)
{
    if (index >= 0 && index < kTextLabelCount)
        textLabels_[index]->setText(text);
}

QString TitleBar::TitleText(int index) const
{
    return index >= 0 && index < kTextLabelCount ? textLabels_[index]->text() : QString();
}

void TitleBar::SetTitleIcon(const QString &path)
{
    iconLabel_->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
}

void TitleBar::SetStatusIcon(int index, const QString &path)
{
    if (index >= 0 && index < kStatusIconCount)
        statusLabels_[index]->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
}

QLabel *TitleBar::StatusLabel(int index) const
{
    return index >= 0 && index < kStatusIconCount ? statusLabels_[index] : nullptr;
}

void TitleBar::SetButtonMode(int mode)
{
    // After a button is deleted, its accessor returns null; showMax checks for that before
    // touching the maximise button. Mode values other than the four listed remove nothing.
    auto drop = [](QPushButton *&button) {
        if (button) {
            delete button;
            button = nullptr;
        }
    };
    switch (mode) {
    case RemoveMaximize:
        drop(maxButton_);
        break;
    case RemoveMinimize:
        drop(minButton_);
        break;
    case RemoveClose:
        drop(closeButton_);
        break;
    case RemoveMinimizeAndMaximize:
        drop(minButton_);
        drop(maxButton_);
        break;
    default:
        break;
    }
}

void TitleBar::SetBarColor(const QColor &color)
{
    barColor_ = color;
    update();
}

void TitleBar::paintEvent(QPaintEvent *event)
{
    // Painted here rather than through the palette: a style sheet on the
    // window would otherwise repaint the bar in the window's colour.
    QPainter painter(this);
    painter.fillRect(rect(), barColor_);
    QWidget::paintEvent(event);
}

void TitleBar::showMin()
{
    if (window_)
        window_->showMinimized();
}

void TitleBar::showMax()
{
    if (!window_ || !maxButton_)
        return;
    // The button has already toggled when clicked is emitted, so checked means the user asked to
    // maximise.
    if (maxButton_->isChecked()) {
        maxButton_->setIcon(QIcon(QString::fromLatin1(zq::res::kRestoreWindow)));
        window_->showMaximized();
    } else {
        maxButton_->setIcon(QIcon(QString::fromLatin1(zq::res::kMaximizeWindow)));
        window_->showNormal();
    }
}

void TitleBar::showClose()
{
    if (window_)
        window_->close();
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && window_) {
        pressed_ = true;
        // The offset is measured from the window's top-left position, so later moves keep the
        // pointer over the same spot of the bar.
        dragOffset_ = event->globalPos() - window_->pos();
    }
    QWidget::mousePressEvent(event);
}

void TitleBar::restoreForDrag()
{
    // The press was taken against the maximised width; keep the pointer over
    // the same fraction of the restored bar, or the window would jump out
    // from under it.
    const int maximisedWidth = window_->width();
    const int normalWidth = window_->normalGeometry().width();
    // Only an offset beyond the restored width is scaled. With a maximised width of 1920, a normal
    // width of 800 and a press at x 1500, the offset becomes 1500*800/1920 = 625.
    if (maximisedWidth > 0 && normalWidth > 0 && dragOffset_.x() >= normalWidth)
        dragOffset_.setX(dragOffset_.x() * normalWidth / maximisedWidth);
    if (maxButton_) {
        // setChecked does not emit clicked, so showMax does not run again here.
        maxButton_->setChecked(false);
        maxButton_->setIcon(QIcon(QString::fromLatin1(zq::res::kMaximizeWindow)));
    }
    window_->showNormal();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // A move drags the window only while the press started on the bar, the bar is movable and the
    // left button is still down, so SetMovable(false) stops dragging without ending the press.
    if (pressed_ && movable_ && window_ && (event->buttons() & Qt::LeftButton)) {
        if (window_->isMaximized())
            restoreForDrag();
        window_->move(event->globalPos() - dragOffset_);
        // Nothing in this class clears moved_, so HasMoved stays true after the first drag.
        moved_ = true;
    }
    QWidget::mouseMoveEvent(event);
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
}
