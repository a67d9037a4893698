#include "InputSrcCell.h"

#include "InputRules.h"
#include "PageBase.h"
#include "StyleLoader.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kDragPixmap[] = ":/res/Image/DrageBmp.bmp";

QLabel *MakeLabel(QWidget *parent, const QString &name, int pointSize, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(zq::UiFont(pointSize, bold ? QFont::Bold : QFont::Normal));
    return label;
}

QPushButton *MakeIndicator(QWidget *parent, const QString &name, int size)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setFixedSize(size, size);
    b->setProperty("indicator", true);
    b->setFocusPolicy(Qt::NoFocus);
    // The operator reads it; only the signal refresh sets it.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

} // namespace

InputSrcCell::InputSrcCell(int index, bool tileCell, QWidget *parent)
    : QFrame(parent), index_(index), tileCell_(tileCell)
{
    setObjectName(QStringLiteral("InputSrcCell%1").arg(index));
    setProperty("tileCell", tileCell);
    setFixedSize(kCellWidth, kCellHeight);
    setAcceptDrops(true);
    for (int &m : members_)
        m = zq::kNoInput;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    mainFrame_ = new QFrame(this);
    mainFrame_->setObjectName(QStringLiteral("IPSRCMAIN"));
    auto *mainColumn = new QVBoxLayout(mainFrame_);
    mainColumn->setContentsMargins(6, 2, 6, 2);
    mainColumn->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    captionLabel_ = MakeLabel(mainFrame_, QStringLiteral("IPSRCLABEL"), 11, true);
    top->addWidget(captionLabel_, 1);
    rightFrame_ = new QFrame(mainFrame_);
    rightFrame_->setObjectName(QStringLiteral("IPSRCRIGHT"));
    auto *rightRow = new QHBoxLayout(rightFrame_);
    rightRow->setContentsMargins(4, 0, 4, 0);
    rightLabel_ = MakeLabel(rightFrame_, QStringLiteral("IPSRCLABELR"), 11, true);
    rightRow->addWidget(rightLabel_);
    rightFrame_->hide();
    top->addWidget(rightFrame_, 1);
    mainColumn->addLayout(top);

    nameLabel_ = MakeLabel(mainFrame_, QStringLiteral("IPSRCRENAMELABEL"), 12, true);
    nameLabel_->installEventFilter(this);
    mainColumn->addWidget(nameLabel_);

    auto *signalRow = new QHBoxLayout;
    signalBtn_ = MakeIndicator(mainFrame_, QStringLiteral("INPUTSIGNAL"), 20);
    signalLabel_ = MakeLabel(mainFrame_, QStringLiteral("IPSIGNALLABEL"), 10, false);
    signalRow->addWidget(signalBtn_);
    signalRow->addWidget(signalLabel_, 1);
    mainColumn->addLayout(signalRow);
    column->addWidget(mainFrame_, 1);

    auto *subRow = new QHBoxLayout;
    subRow->setSpacing(3);
    for (int i = 0; i < kSubCellCount; ++i) {
        subFrames_[i] = new QFrame(this);
        subFrames_[i]->setObjectName(QStringLiteral("SubFrame%1").arg(i));
        auto *row = new QHBoxLayout(subFrames_[i]);
        row->setContentsMargins(3, 1, 3, 1);
        row->setSpacing(2);
        subSignalBtns_[i] = MakeIndicator(subFrames_[i], QStringLiteral("SubCellSignalBtn%1").arg(i), 16);
        subLabels_[i] = MakeLabel(subFrames_[i], QStringLiteral("SubCell%1").arg(i), 9, true);
        subLabels_[i]->setText(QStringLiteral("NONE"));
        // A tile's slot names an input, not a channel with a signal of its own.
        if (tileCell)
            subSignalBtns_[i]->hide();
        row->addWidget(subSignalBtns_[i]);
        row->addWidget(subLabels_[i], 1);
        subFrames_[i]->setFixedHeight(26);
        subRow->addWidget(subFrames_[i], 1);
    }
    column->addLayout(subRow);

    if (tileCell_) {
        auto *buttons = new QHBoxLayout;
        clearBtn_ = new QPushButton(tr("Clear"), this);
        clearBtn_->setObjectName(QStringLiteral("INPUTCLEAR"));
        applyBtn_ = new QPushButton(tr("Apply"), this);
        applyBtn_->setObjectName(QStringLiteral("INPUTCONFIRM"));
        applyBtn_->setEnabled(false);
        for (QPushButton *b : {clearBtn_, applyBtn_}) {
            b->setFixedHeight(28);
            buttons->addWidget(b);
        }
        column->addLayout(buttons);
        connect(clearBtn_, &QPushButton::clicked, this, &InputSrcCell::OnClickClearBtn);
        connect(applyBtn_, &QPushButton::clicked, this, &InputSrcCell::OnClickConfirmBtn);
        SetSubCellCount(kSubCellCount);
    }
    restyle();
}

void InputSrcCell::SetCaption(const QString &text)
{
    captionLabel_->setText(text);
}

void InputSrcCell::SetRightCaption(const QString &text)
{
    rightLabel_->setText(text);
}

QString InputSrcCell::Caption() const
{
    return captionLabel_->text();
}

void InputSrcCell::SetName(const QString &text)
{
    nameLabel_->setText(text);
}

QString InputSrcCell::Name() const
{
    return nameLabel_->text();
}

void InputSrcCell::SetSignalText(const QString &text)
{
    signalLabel_->setText(text);
}

QString InputSrcCell::SignalText() const
{
    return signalLabel_->text();
}

void InputSrcCell::SetSignal(bool on)
{
    signalBtn_->setChecked(on);
}

void InputSrcCell::SetSubCellCount(int count)
{
    subCount_ = qBound(0, count, int(kSubCellCount));
    // Only what changes is shown or hidden: showing a part of a cell that is
    // not on screen yet would style it before the cell is ever shown.
    for (int i = 0; i < kSubCellCount; ++i) {
        const bool shown = i < subCount_ && !sourceList_;
        if (subFrames_[i]->isHidden() == shown)
            subFrames_[i]->setVisible(shown);
    }
}

void InputSrcCell::SetSubCellText(int sub, const QString &text)
{
    if (sub >= 0 && sub < kSubCellCount)
        subLabels_[sub]->setText(text);
}

QString InputSrcCell::SubCellText(int sub) const
{
    return sub >= 0 && sub < kSubCellCount ? subLabels_[sub]->text() : QString();
}

void InputSrcCell::SetSubCellEnabled(int sub, bool enabled)
{
    if (sub < 0 || sub >= kSubCellCount)
        return;
    subFrames_[sub]->setEnabled(enabled);
    zq::SetStyleState(subFrames_[sub], "state",
                      enabled ? (sub == selectedSub_ ? "chosen" : "normal") : "off");
    zq::SetStyleState(subLabels_[sub], "state", subFrames_[sub]->property("state"));
}

bool InputSrcCell::SubCellEnabled(int sub) const
{
    return sub >= 0 && sub < kSubCellCount && subFrames_[sub]->isEnabled();
}

void InputSrcCell::SetSubCellSignal(int sub, bool on)
{
    if (sub >= 0 && sub < kSubCellCount)
        subSignalBtns_[sub]->setChecked(on);
}

void InputSrcCell::SetSelectedSubCell(int sub)
{
    selectedSub_ = sub;
    for (int i = 0; i < kSubCellCount; ++i)
        SetSubCellEnabled(i, subFrames_[i]->isEnabled());
}

QFrame *InputSrcCell::SubFrame(int sub) const
{
    return sub >= 0 && sub < kSubCellCount ? subFrames_[sub] : nullptr;
}

void InputSrcCell::SetSelected(bool selected, int area)
{
    selected_ = selected;
    selectedArea_ = area;
    restyle();
}

void InputSrcCell::SetTwoHalves(bool on)
{
    twoHalves_ = on;
    rightFrame_->setVisible(on);
    restyle();
}

void InputSrcCell::SetPresent(bool present)
{
    present_ = present;
    restyle();
}

void InputSrcCell::SetMember(int slot, int input)
{
    if (slot >= 0 && slot < kSubCellCount)
        members_[slot] = input;
}

int InputSrcCell::Member(int slot) const
{
    return slot >= 0 && slot < kSubCellCount ? members_[slot] : zq::kNoInput;
}

void InputSrcCell::SetApplyEnabled(bool enabled)
{
    if (applyBtn_)
        applyBtn_->setEnabled(enabled);
}

bool InputSrcCell::ApplyEnabled() const
{
    return applyBtn_ && applyBtn_->isEnabled();
}

void InputSrcCell::EnterSourceListMode()
{
    sourceList_ = true;
    SetSubCellCount(subCount_);
    if (clearBtn_)
        clearBtn_->hide();
    if (applyBtn_)
        applyBtn_->hide();
}

void InputSrcCell::restyle()
{
    // Main area orange when selected on area 0; the right half orange when
    // selected on area 1 (the main area then stays dark).
    const char *main = !present_ ? "empty" : (selected_ && selectedArea_ == 0 ? "selected" : "normal");
    const char *right = selected_ && selectedArea_ == 1 ? "selected" : "normal";
    zq::SetStyleState(this, "state", main);
    zq::SetStyleState(mainFrame_, "state", main);
    for (QLabel *l : {captionLabel_, nameLabel_, signalLabel_})
        zq::SetStyleState(l, "state", main);
    zq::SetStyleState(rightFrame_, "state", right);
    zq::SetStyleState(rightLabel_, "state", right);
}

void InputSrcCell::BeginRename()
{
    if (!renameEdit_) {
        renameEdit_ = new QLineEdit(this);
        renameEdit_->setObjectName(QStringLiteral("IPSRCRENAMEEDIT"));
        renameEdit_->setFont(zq::UiFont(12, QFont::Bold));
        connect(renameEdit_, &QLineEdit::editingFinished, this, &InputSrcCell::RenameEditFinished);
    }
    const QRect r(nameLabel_->mapTo(this, QPoint(0, 0)), nameLabel_->size());
    renameEdit_->setGeometry(r.translated(10, 10));
    renameEdit_->setText(nameLabel_->text());
    renameEdit_->selectAll();
    renameEdit_->show();
    renameEdit_->raise();
    renameEdit_->setFocus();
}

void InputSrcCell::RenameEditFinished()
{
    if (!renameEdit_ || !renameEdit_->isVisible())
        return;
    renameEdit_->hide();
    const QString text = renameEdit_->text();
    nameLabel_->setText(text);
    emit SigRenameInputSrc(index_, text);
}

void InputSrcCell::OnClickClearBtn()
{
    emit SigInputClearBtn(index_);
}

void InputSrcCell::OnClickConfirmBtn()
{
    emit SigInputApplyBtn(index_);
}

bool InputSrcCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == nameLabel_ && event->type() == QEvent::MouseButtonDblClick && !sourceList_) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            BeginRename();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

int InputSrcCell::subCellAt(const QPoint &pos) const
{
    for (int i = 0; i < subCount_; ++i) {
        const QFrame *f = subFrames_[i];
        if (f->isVisible() && f->geometry().contains(pos))
            return i;
    }
    return -1;
}

bool InputSrcCell::inRightArea(const QPoint &pos) const
{
    if (!rightFrame_->isVisible())
        return false;
    return QRect(rightFrame_->mapTo(this, QPoint(0, 0)), rightFrame_->size()).contains(pos);
}

bool InputSrcCell::canDrag() const
{
    return present_ && (!tileCell_ || applied_);
}

void InputSrcCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const int sub = subCellAt(event->pos());
    if (sub >= 0) {
        if (subFrames_[sub]->isEnabled()) {
            if (!tileCell_)
                SetSelectedSubCell(sub);
            emit SigClickInputSubSrc(index_, sub);
        }
        return;
    }
    const QRect mainRect(mainFrame_->mapTo(this, QPoint(0, 0)), mainFrame_->size());
    if (!mainRect.contains(event->pos()))
        return;
    pressArea_ = inRightArea(event->pos()) ? 1 : 0;
    pressed_ = true;
    dragStarted_ = false;
    pressPos_ = event->pos();
    emit ClickInputSrcEvent(index_, pressArea_);
}

void InputSrcCell::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed_ || dragStarted_ || !(event->buttons() & Qt::LeftButton) || !canDrag())
        return;
    if ((event->pos() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragStarted_ = true;
    startDrag();
}

void InputSrcCell::mouseReleaseEvent(QMouseEvent *event)
{
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
}

void InputSrcCell::startDrag()
{
    zq::InputDragInfo info;
    info.index = index_;
    info.channel = channel_;
    info.area = pressArea_;
    info.twoHalves = twoHalves_;
    info.type = type_;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(zq::kInputDragMime), zq::EncodeInputDrag(info));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(QString::fromLatin1(kDragPixmap)).scaled(30, 40));
    drag->setHotSpot(QPoint(15, 30));
    drag->exec(Qt::LinkAction | Qt::MoveAction, Qt::LinkAction);
}

void InputSrcCell::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(zq::kInputDragMime))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void InputSrcCell::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(zq::kInputDragMime))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void InputSrcCell::dropEvent(QDropEvent *event)
{
    zq::InputDragInfo info;
    if (!zq::DecodeInputDrag(event->mimeData()->data(QString::fromLatin1(zq::kInputDragMime)), &info)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int slot = tileCell_ && !sourceList_ ? subCellAt(event->pos()) : -1;
    const int input = zq::InputOfDrag(info);
    if (slot >= 0 && subFrames_[slot]->isEnabled() && input != zq::kNoInput)
        emit SigDropInputOnSlot(index_, slot, input);
}
