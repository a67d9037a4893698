#pragma once

// The SAVE/LOAD page: the 20 presets of the working mode, their names, and
// where a loaded preset goes (preview or program, in switcher mode). The
// keyboard's preset keys load presets through it and show its lamps.

#include "MachineData.h"
#include "PageBase.h"

#include <QHash>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScheduleTaskDlg;

class PresetDlg : public zq::PageBase
{
    Q_OBJECT
public:
    PresetDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    // Key `key` of the USB control keyboard (13..32 load presets 1..20);
    // false for any other key.
    bool PressPresetKey(int key);
    // Writes the preset keys' lamps from the page and sends the lamp update.
    void RefreshPresetLamps();

    QPushButton *LoadButton(int slot) const;
    QPushButton *SaveButton(int slot) const;
    QLineEdit *NameField(int slot) const;
    QPushButton *PreviewButton() const { return preview_; }
    QPushButton *ProgramButton() const { return program_; }
    QPushButton *ClearAllButton() const { return clearAll_; }
    QPushButton *ClearButton() const { return clear_; }
    QPushButton *TasksButton() const { return tasks_; }
    // The schedule dialog, made at the first call inside `holder` (the page
    // that shows it; this page when none is given).
    ScheduleTaskDlg *TaskDialog(QWidget *holder = nullptr);

signals:
    // The lamps changed and the keyboard should show them.
    void SigPresetLampsChanged();

public slots:
    void OnClickedLoadPresetBtn();
    void OnClickedSavePresetBtn();
    void on_lineEdit_editingFinished();
    void On_SigUiRefreshPresetValid();
    void On_SigUIRefreshAllCfg();
    void On_sigSysWorkModeChange(SystemWorkingMode Mode);
    void on_PreviewBtn_clicked();
    void on_ProgramBtn_clicked();
    void on_ClearAllBtn_clicked();
    void on_ClearBtn_clicked();
    void on_TasksBtn_clicked();

protected:
    void Retranslate() override;
    void RefreshAll() override;
    void showEvent(QShowEvent *event) override;

private:
    int slotOf(const QObject *o) const;
    void showSource(int mode);
    void loadPreset(int slot);
    // Checks the load button of `slot`, or none for -1.
    void checkLoadButton(int slot);
    void setPresetSource(bool preview);

    QGroupBox *loadGroup_;
    QGroupBox *saveGroup_;
    QButtonGroup *loadButtons_;
    QPushButton *load_[kPresetCount] = {};
    QLineEdit *names_[kPresetCount] = {};
    QPushButton *save_[kPresetCount] = {};
    QLabel *sourceLabel_;
    QPushButton *preview_;
    QPushButton *program_;
    QPushButton *clearAll_;
    QPushButton *clear_;
    QPushButton *tasks_;
    ScheduleTaskDlg *taskDlg_ = nullptr;
    int loaded_ = -1; // the preset last loaded, whose button is checked
    // The choice (loaded_) of each processor and working mode, by
    // "address/mode", while another is shown: a choice made on one never
    // carries over to another.
    QHash<QString, int> chosenBy_;
    QString shownKey_;
    QString selectionKey();
    // The slot whose load button is checked, or -1.
    int checkedSlot() const;
    bool previewSource_ = false; // where loaded presets go, as last sent
};
