#include "StatusInfoDlg.h"
#include "ui_StatusInfoDlg.h"

#include "SystemTexts.h"
#include "TitleBar.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStandardItemModel>

StatusInfoDlg::StatusInfoDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::StatusInfoDlg), titleBar_(nullptr),
      model_(new QStandardItemModel(kVoltageCount, 1, this))
{
    ui->setupUi(this);
    titleBar_ = new TitleBar(this);
    titleBar_->SetButtonMode(TitleBar::RemoveMinimizeAndMaximize);
    for (QLabel *label : {ui->label, ui->label_2, ui->label_4, ui->label_3})
        zq::SetStyleState(label, "role", QStringLiteral("status"));
    ui->voltageTable->setModel(model_);
    ui->voltageTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->voltageTable->verticalHeader()->setVisible(false);
    for (int row = 0; row < kVoltageCount; ++row) {
        auto *item = new QStandardItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        model_->setItem(row, 0, item);
    }
    Retranslate();

    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::VersionReported, this, &StatusInfoDlg::On_SigUIRefreshMachineVer);
    connect(&h, &zq::RecordEvents::VoltagesReported, this, &StatusInfoDlg::On_SigUIRefreshMachineElectric);
}

StatusInfoDlg::~StatusInfoDlg()
{
    delete ui;
}

QString StatusInfoDlg::LineText(int index) const
{
    const QLabel *labels[] = {ui->label, ui->label_2, ui->label_4, ui->label_3};
    return index >= 0 && index < 4 ? labels[index]->text() : QString();
}

QString StatusInfoDlg::VoltageRow(int row) const
{
    return model_->item(row, 0)->text();
}

QString StatusInfoDlg::ColumnTitle() const
{
    return model_->headerData(0, Qt::Horizontal).toString();
}

void StatusInfoDlg::On_SigUIRefreshMachineVer(VerInfo_Enum VerType)
{
    QLabel *label = VerType == VERINFO_0   ? ui->label
                    : VerType == VERINFO_1 ? ui->label_2
                    : VerType == VERINFO_3 ? ui->label_4
                                           : nullptr;
    if (label)
        label->setText(zq::BoardVersionText(VerType, Data()));
}

void StatusInfoDlg::On_SigUIRefreshMachineElectric()
{
    const MachineData &d = Data();
    for (int row = 0; row < kVoltageCount; ++row)
        model_->item(row, 0)->setText(zq::VoltageRowText(d.StdVoltage[row], d.Voltage[row]));
}

void StatusInfoDlg::Retranslate()
{
    // The lines hold what the processor reported: a language change keeps them.
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        lines << LineText(i);
    ui->retranslateUi(this);
    const QList<QLabel *> labels{ui->label, ui->label_2, ui->label_4, ui->label_3};
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(lines[i]);
    model_->setHorizontalHeaderLabels({tr("Electrical state")});
    titleBar_->SetTitleText(0, tr("Status Info"));
}

void StatusInfoDlg::closeEvent(QCloseEvent *event)
{
    emit DlgClose();
    event->accept();
}
