#pragma once

// The logo sub-page of the system page: captures a layer's picture as the
// processor's logo, loads the stored logo or deletes it, and shows the stored
// logo's state from the logo report.

#include "PageBase.h"
#include "SystemTexts.h"

class QButtonGroup;
class QProgressDialog;
class TitleBar;

namespace Ui {
class LogoSettingDlg;
}

class LogoSettingDlg : public zq::PageBase
{
    Q_OBJECT
public:
    LogoSettingDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~LogoSettingDlg() override;

    QString StatusText() const;
    QProgressDialog *Progress() const { return progress_; }

signals:
    void DlgClose();

public slots:
    void On_SigUIRefreshLogoData(int idx);
    void On_SigUIRefreshAllCfg();
    void on_pushButton_6_clicked(); // Start
    void on_pushButton_9_clicked(); // Delete
    void on_pushButton_clicked();   // Load

protected:
    void Retranslate() override;
    void RefreshAll() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SendOperation(zq::LogoOperation operation);
    int CheckedLayer() const;

    Ui::LogoSettingDlg *ui;
    TitleBar *titleBar_;
    QButtonGroup *layers_;
    QButtonGroup *views_;
    QProgressDialog *progress_;
};
