#pragma once

// The EDID dialog of one channel of a port: the timing the port advertises
// to its source, corrected field by field to what its pixel clock allows.

#include "InputRules.h"
#include "PageBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TitleBar;

class EdidDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kFieldCount = 5;

    EdidDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    void SetPort(int port);
    void SetChannel(int channel);
    int Port() const { return port_; }
    int Channel() const { return channel_; }
    void Refresh();
    // Refresh only when the record's entry is no longer what the fields were
    // filled from (an undo or redo of an EDID step): edits not yet accepted
    // stay otherwise.
    void FollowRecord();

    QLineEdit *Field(int i) const;
    QPushButton *AdvanceButton() const { return advance_; }

signals:
    void DlgClose();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked(bool checked);
    void on_lineEdit_editingFinished();
    void on_lineEdit_2_editingFinished();
    void on_lineEdit_3_editingFinished();
    void on_lineEdit_4_editingFinished();
    void on_lineEdit_5_editingFinished();
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

protected:
    void Retranslate() override;
    void closeEvent(QCloseEvent *event) override;

private:
    zq::EdidFields readFields() const;
    void showFields(const zq::EdidFields &f);
    void correct(zq::EdidField field);
    void updateTitle();

    TitleBar *title_;
    QLabel *labels_[kFieldCount] = {};
    QLineEdit *fields_[kFieldCount] = {};
    QGroupBox *advanced_;
    QPushButton *advance_;
    QPushButton *accept_;
    QPushButton *reset_;
    QPushButton *exit_;
    int port_ = 0;
    int channel_ = 0;
    zq::EdidFields filledFrom_;
};
