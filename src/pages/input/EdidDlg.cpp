#include "EdidDlg.h"

#include "Core.h"
#include "DecimalValidator.h"
#include "EditPath.h"
#include "InputEdits.h"
#include "TitleBar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zq;

namespace {

QString FpsText(double fps)
{
    return QString::number(fps, 'g', 6);
}

} // namespace

EdidDlg::EdidDlg(Core &core, EditPath &edits, QWidget *parent) : PageBase(core, edits, parent)
{
    setObjectName(QStringLiteral("EdidDlg"));
    setProperty("subDialog", true);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(520, 440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    title_ = new TitleBar(this);
    title_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    title_->SetMovable(false);
    title_->setFixedHeight(TitleBar::kBarHeight);

    const char *names[kFieldCount] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5"};
    for (int i = 0; i < kFieldCount; ++i) {
        labels_[i] = new QLabel(this);
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::fromLatin1(names[i]));
        fields_[i]->setFixedSize(110, 30);
        // One label width inside and outside the "Advanced" group keeps the
        // fields in one column.
        labels_[i]->setFixedWidth(i < 3 ? 160 : 144);
    }
    fields_[0]->setValidator(new QIntValidator(0, 9999, fields_[0]));
    fields_[1]->setValidator(new QIntValidator(0, 9999, fields_[1]));
    // Point or comma, read as the validator lets it through.
    fields_[2]->setValidator(new DecimalValidator(999, 2, fields_[2]));
    // The blanking fields take whole numbers too; their limits apply on editing.
    fields_[3]->setValidator(new QIntValidator(0, 9999, fields_[3]));
    fields_[4]->setValidator(new QIntValidator(0, 9999, fields_[4]));

    auto *grid = new QGridLayout;
    grid->setContentsMargins(30, 10, 30, 0);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(labels_[i], i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    advance_ = new QPushButton(this);
    advance_->setObjectName(QStringLiteral("pushButton_3"));
    advance_->setCheckable(true);
    advance_->setMinimumSize(120, 32);
    grid->addWidget(advance_, 0, 3);
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);

    advanced_ = new QGroupBox(this);
    advanced_->setObjectName(QStringLiteral("AdvancedGroup"));
    auto *adv = new QGridLayout(advanced_);
    adv->setContentsMargins(14, 28, 14, 10);
    adv->setHorizontalSpacing(grid->horizontalSpacing());
    for (int i = 3; i < kFieldCount; ++i) {
        adv->addWidget(labels_[i], i - 3, 0);
        adv->addWidget(fields_[i], i - 3, 1);
    }
    adv->setColumnStretch(2, 1);
    advanced_->hide();
    auto *advRow = new QHBoxLayout;
    advRow->setContentsMargins(30, 0, 30, 0);
    advRow->addWidget(advanced_);
    column->addLayout(advRow);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    accept_ = new QPushButton(this);
    accept_->setObjectName(QStringLiteral("pushButton_2"));
    reset_ = new QPushButton(this);
    reset_->setObjectName(QStringLiteral("pushButton"));
    exit_ = new QPushButton(this);
    exit_->setObjectName(QStringLiteral("pushButton_4"));
    for (QPushButton *b : {accept_, reset_, exit_}) {
        b->setMinimumSize(120, 36);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);

    connect(fields_[0], &QLineEdit::editingFinished, this, &EdidDlg::on_lineEdit_editingFinished);
    connect(fields_[1], &QLineEdit::editingFinished, this, &EdidDlg::on_lineEdit_2_editingFinished);
    connect(fields_[2], &QLineEdit::editingFinished, this, &EdidDlg::on_lineEdit_3_editingFinished);
    connect(fields_[3], &QLineEdit::editingFinished, this, &EdidDlg::on_lineEdit_4_editingFinished);
    connect(fields_[4], &QLineEdit::editingFinished, this, &EdidDlg::on_lineEdit_5_editingFinished);
    connect(advance_, &QPushButton::clicked, this, &EdidDlg::on_pushButton_3_clicked);
    connect(accept_, &QPushButton::clicked, this, &EdidDlg::on_pushButton_2_clicked);
    connect(reset_, &QPushButton::clicked, this, &EdidDlg::on_pushButton_clicked);
    connect(exit_, &QPushButton::clicked, this, &EdidDlg::on_pushButton_4_clicked);
    Retranslate();
}

void EdidDlg::Retranslate()
{
    updateTitle();
    const QString texts[kFieldCount] = {tr("Hact"), tr("Vact"), tr("FPS"), tr("Hblank"), tr("Vblank")};
    for (int i = 0; i < kFieldCount; ++i)
        labels_[i]->setText(texts[i]);
    advanced_->setTitle(tr("Advanced"));
    advance_->setText(tr("Advance"));
    accept_->setText(tr("Accept"));
    reset_->setText(tr("Reset"));
    exit_->setText(tr("Exit"));
}

QLineEdit *EdidDlg::Field(int i) const
{
    return i >= 0 && i < kFieldCount ? fields_[i] : nullptr;
}

void EdidDlg::updateTitle()
{
    // The title names the port and channel every edit goes to.
    const PortCfgRecord &port = Data().PortCfg[port_];
    title_->SetTitleText(
        0, tr("EDID - Input %1 %2").arg(port_ + 1).arg(InputTypeText(port.InputType[channel_])).trimmed());
}

void EdidDlg::SetPort(int port)
{
    if (port < 0 || port >= kPortCount)
        return;
    port_ = port;
    updateTitle();
}

void EdidDlg::SetChannel(int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    channel_ = channel;
    Refresh();
}

void EdidDlg::showFields(const EdidFields &f)
{
    fields_[0]->setText(QString::number(f.hact));
    fields_[1]->setText(QString::number(f.vact));
    fields_[2]->setText(FpsText(f.fps));
    fields_[3]->setText(QString::number(f.hblank));
    fields_[4]->setText(QString::number(f.vblank));
}

void EdidDlg::Refresh()
{
    updateTitle();
    filledFrom_ = EdidOf(Data().InputEdid[port_], channel_);
    showFields(filledFrom_);
}

void EdidDlg::FollowRecord()
{
    const EdidFields now = EdidOf(Data().InputEdid[port_], channel_);
    if (now.hact != filledFrom_.hact || now.vact != filledFrom_.vact || now.fps != filledFrom_.fps ||
        now.hblank != filledFrom_.hblank || now.vblank != filledFrom_.vblank)
        Refresh();
}

EdidFields EdidDlg::readFields() const
{
    // Text that is not a number counts as 0; the limits then correct it.
    EdidFields f;
    f.hact = fields_[0]->text().toInt();
    f.vact = fields_[1]->text().toInt();
    f.fps = ParseDecimal(fields_[2]->text());
    f.hblank = fields_[3]->text().toInt();
    f.vblank = fields_[4]->text().toInt();
    return f;
}

void EdidDlg::correct(EdidField field)
{
    const EdidLimits limits = EdidLimitsOf(Data().PortCfg[port_], channel_);
    const EdidFields f = CorrectEdid(readFields(), field, advance_->isChecked(), limits);
    switch (field) {
    case EdidField::Hact:
        fields_[0]->setText(QString::number(f.hact));
        break;
    case EdidField::Vact:
        fields_[1]->setText(QString::number(f.vact));
        break;
    case EdidField::Fps:
        fields_[2]->setText(FpsText(f.fps));
        break;
    case EdidField::HBlank:
        fields_[3]->setText(QString::number(f.hblank));
        break;
    case EdidField::VBlank:
        fields_[4]->setText(QString::number(f.vblank));
        break;
    }
}

void EdidDlg::on_lineEdit_editingFinished()
{
    correct(EdidField::Hact);
}

void EdidDlg::on_lineEdit_2_editingFinished()
{
    correct(EdidField::Vact);
}

void EdidDlg::on_lineEdit_3_editingFinished()
{
    correct(EdidField::Fps);
}

void EdidDlg::on_lineEdit_4_editingFinished()
{
    correct(EdidField::HBlank);
}

void EdidDlg::on_lineEdit_5_editingFinished()
{
    correct(EdidField::VBlank);
}

void EdidDlg::on_pushButton_3_clicked(bool checked)
{
    advanced_->setVisible(checked);
}

void EdidDlg::on_pushButton_2_clicked()
{
    // Every field is corrected as if it had been edited: a field left empty
    // or never confirmed goes out at its limit, not as 0.
    const EdidFields f =
        CorrectAllEdid(readFields(), advance_->isChecked(), EdidLimitsOf(Data().PortCfg[port_], channel_));
    showFields(f);
    ChangeEdid(Edits(), tr("EDID of input %1").arg(port_ + 1), port_, channel_, f);
}

void EdidDlg::on_pushButton_clicked()
{
    // The port's own EDID comes back: an action on the processor, not a
    // change of the record, and not a step to undo.
    ActResetEdid(Edits(), tr("Reset EDID of input %1").arg(port_ + 1), port_, channel_);
}

void EdidDlg::on_pushButton_4_clicked()
{
    close();
}

void EdidDlg::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit DlgClose();
}
