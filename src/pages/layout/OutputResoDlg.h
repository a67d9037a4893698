#pragma once

// The output resolution dialog of the output panel: 18 buttons for the
// resolutions of the current output mode, and the custom timing with its
// field corrections.

#include "OutputRules.h"
#include "PageBase.h"

#include <QVector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OutputResoDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kButtonCount = 18;
    static constexpr int kRows = 6;
    static constexpr int kButtonHeight = 32;

    OutputResoDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    // Relabels the buttons for `mode`; with resetSelection the mode's default
    // is checked.
    void SetOutputMode(int mode, bool resetSelection);
    int OutputMode() const { return mode_; }
    QPushButton *ResolutionButton(int i) const { return buttons_.value(i); }
    QGroupBox *CustomPanel() const { return customGroup_; }
    QGroupBox *AdvanceGroup() const { return advanceGroup_; }
    QLineEdit *Field(zq::layout::TimingField f) const;

signals:
    void DlgClose();

public slots:
    void OnClickedResoBtn();
    void On_SigUIRefreshOutputReso();
    void on_pushButton_clicked();
    void on_pushButton_4_clicked();

protected:
    void Retranslate() override;
    void RefreshAll() override { On_SigUIRefreshOutputReso(); }

private:
    void fieldLeft(zq::layout::TimingField field);
    zq::layout::CustomTiming readFields() const;
    void writeFields(const zq::layout::CustomTiming &t);
    void checkButtonOf(int id);

    int mode_ = 0;
    QVector<QPushButton *> buttons_;
    QButtonGroup *group_;
    QLabel *title_;
    QPushButton *closeButton_;
    QGroupBox *customGroup_;
    QGroupBox *advanceGroup_;
    QPushButton *setButton_;
    QVector<QLabel *> fieldLabels_;
    QVector<QLineEdit *> fields_; // by TimingField
};
