#pragma once

// The status sub-page of the system page: the firmware versions of the
// processor's boards and its supply voltages, as the reports put them into the
// record. It sends nothing itself; the system page asks for the voltages when
// it shows this page.

#include "MachineData.h"
#include "PageBase.h"

class QStandardItemModel;
class TitleBar;

namespace Ui {
class StatusInfoDlg;
}

class StatusInfoDlg : public zq::PageBase
{
    Q_OBJECT
public:
    StatusInfoDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~StatusInfoDlg() override;

    QString LineText(int index) const; // 0 "label", 1 "label_2", 2 "label_4", 3 "label_3"
    QString VoltageRow(int row) const;
    QString ColumnTitle() const;

signals:
    void DlgClose();

public slots:
    void On_SigUIRefreshMachineVer(VerInfo_Enum VerType);
    void On_SigUIRefreshMachineElectric();

protected:
    void Retranslate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::StatusInfoDlg *ui;
    TitleBar *titleBar_;
    QStandardItemModel *model_;
};
