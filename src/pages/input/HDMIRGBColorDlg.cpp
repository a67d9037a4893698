#include "HDMIRGBColorDlg.h"

#include "EditPath.h"
#include "InputEdits.h"
#include "TitleBar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq;

HDMIRGBColorDlg::HDMIRGBColorDlg(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("HDMIRGBColorDlg"));
    setProperty("subDialog", true);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(480, 220);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    title_ = new TitleBar(this);
    title_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    title_->SetMovable(false);
    title_->setFixedHeight(TitleBar::kBarHeight);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 20, 20, 0);
    const char *names[3] = {"pushButton", "pushButton_2", "pushButton_3"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setObjectName(QString::fromLatin1(names[i]));
        buttons_[i]->setCheckable(true);
        buttons_[i]->setMinimumSize(120, 40);
        group_->addButton(buttons_[i], i);
        row->addWidget(buttons_[i]);
    }
    buttons_[0]->setChecked(true);
    column->addLayout(row);
    column->addStretch(1);
    exit_ = new QPushButton(this);
    exit_->setObjectName(QStringLiteral("ExitBtn"));
    exit_->setMinimumSize(120, 36);
    column->addWidget(exit_, 0, Qt::AlignHCenter);

    connect(group_, &QButtonGroup::idClicked, this, &HDMIRGBColorDlg::OnClickedRangeBtn);
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
    Retranslate();
}

void HDMIRGBColorDlg::Retranslate()
{
    // The title names the port the choice belongs to.
    title_->SetTitleText(0, tr("HDMI RGB Color Range - Input %1").arg(port_ + 1));
    buttons_[0]->setText(tr("Auto"));
    buttons_[1]->setText(tr("Limited"));
    buttons_[2]->setText(tr("Full"));
    exit_->setText(tr("Exit"));
}

QPushButton *HDMIRGBColorDlg::RangeButton(int i) const
{
    return i >= 0 && i < 3 ? buttons_[i] : nullptr;
}

int HDMIRGBColorDlg::Range() const
{
    return group_->checkedId();
}

void HDMIRGBColorDlg::check(int id)
{
    if (QAbstractButton *b = group_->button(id))
        b->setChecked(true);
}

void HDMIRGBColorDlg::SetPort(int port)
{
    if (port < 0 || port >= kPortCount)
        return;
    port_ = port;
    check(ranges_[port]);
    Retranslate();
}

void HDMIRGBColorDlg::OnClickedRangeBtn(int id)
{
    const int p = port_;
    const int before = ranges_[p];
    if (id == before)
        return;
    // Nothing reaches the processor; the step only keeps the operator's
    // choice undoable like every other one.
    RecordColourRange(Edits(), tr("Colour range of input %1").arg(p + 1), before, id, [this, p](int value) {
        ranges_[p] = value;
        if (port_ == p)
            check(value);
    });
}

void HDMIRGBColorDlg::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit DlgClose();
}
