#pragma once

// The HDMI colour range dialog of a port: "Auto", "Limited" or "Full". The
// processor has no command for it, so the choice stays in the dialog.

#include "PageBase.h"

class QButtonGroup;
class QPushButton;
class TitleBar;

class HDMIRGBColorDlg : public zq::PageBase
{
    Q_OBJECT
public:
    HDMIRGBColorDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    void SetPort(int port);
    int Port() const { return port_; }
    // 0 Auto, 1 Limited, 2 Full.
    int Range() const;
    QPushButton *RangeButton(int i) const;

signals:
    void DlgClose();

public slots:
    void OnClickedRangeBtn(int id);

protected:
    void Retranslate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void check(int id);

    TitleBar *title_;
    QButtonGroup *group_;
    QPushButton *buttons_[3] = {};
    QPushButton *exit_;
    int port_ = 0;
    int ranges_[6] = {};
};
