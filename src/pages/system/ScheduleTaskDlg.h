#pragma once

// The scheduled tasks window: 20 tasks, each loading a preset at a time,
// once, every day or every so many days; and the schedule's run and stop.

#include "MachineData.h"
#include "PageBase.h"

class QButtonGroup;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TitleBar;

class ScheduleTaskDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kFrequencyCount = 4;

    ScheduleTaskDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);

    int SelectedTask() const { return selected_; }
    QPushButton *TaskButton(int i) const;
    QPushButton *TaskIndicator(int i) const;
    QPushButton *PresetButton(int i) const;
    QDateTimeEdit *DateTimeField() const { return when_; }
    QRadioButton *FrequencyButton(int option) const;
    QSpinBox *PeriodField() const { return period_; }
    QPushButton *SetButton() const { return set_; }
    QPushButton *RunButton() const { return run_; }
    QPushButton *StopButton() const { return stop_; }
    QPushButton *ClearButton() const { return clear_; }

signals:
    void DlgClose();

public slots:
    void On_SigUiRefreshPresetValid();
    void On_SigUIRefreshTaskData();
    void OnClickedPresetBtn();
    void OnClickedTaskBtn();
    void OnClickedFrequencyBtn();
    void on_SetBtn_clicked();
    void on_ClearTasksBtn_clicked();
    void on_RunBtn_clicked();
    void on_StopBtn_clicked();

protected:
    void Retranslate() override;
    void RefreshAll() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillEditor(int task);
    void refreshIndicators();
    void setSchedule(bool run);

    TitleBar *title_;
    QGroupBox *taskGroup_;
    QGroupBox *statusGroup_;
    QGroupBox *configGroup_;
    QGroupBox *frequencyGroup_;
    QGroupBox *presetGroup_;
    QButtonGroup *taskButtons_;
    QButtonGroup *presetButtons_;
    QButtonGroup *frequency_;
    QPushButton *tasks_[kTaskCount] = {};
    QPushButton *indicators_[kTaskCount] = {};
    QPushButton *presets_[kPresetCount] = {};
    QRadioButton *options_[kFrequencyCount] = {};
    QDateTimeEdit *when_;
    QSpinBox *period_;
    QPushButton *set_;
    QPushButton *run_;
    QPushButton *stop_;
    QPushButton *clear_;
    int selected_ = 0;
    bool running_ = false; // the schedule's state as last reported or sent
};
