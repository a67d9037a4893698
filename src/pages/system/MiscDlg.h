#pragma once

// The "MISC." page: working mode, sync lock, test pattern, factory reset,
// language, project files (open, save, send to the processor, read back from
// it), the status, logo and schedule sub-pages, and the entry points of the
// network video functions, which live elsewhere and are reached through
// signals.
//
// Before a project replaces what the processor holds (sending it) or what the
// record holds (opening one while a processor is current), the operator sees
// what would change and confirms.

#include "MachineData.h"
#include "PageBase.h"
#include "ProjectDiff.h"

#include <QString>

#include <functional>

class LogoSettingDlg;
class ProjectKeeper;
class NeoSliderComb;
class ProgressWithTimeout;
class QButtonGroup;
class QPushButton;
class ScheduleTaskDlg;
class StatusInfoDlg;

namespace zq {
class ReadBackInto;
}

namespace Ui {
class MiscDlg;
}

class MiscDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kWorkModePeriodMs = 100;
    static constexpr int kFactoryResetPeriodMs = 300;
    static constexpr int kInquirePeriodMs = 60;

    MiscDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~MiscDlg() override;

    // The schedule page lives in another family; the main window hands it in.
    // It is embedded hidden and shown by "Schedule & Task"; its DlgClose()
    // brings the page back.
    void SetSchedulePage(ScheduleTaskDlg *page);
    // Where the schedule page is embedded: made there, it is not moved later.
    QWidget *SchedulePageHolder() const;

    // The "Eth Output" group is shown, enabled, while the current processor has
    // a video board (its address not empty).
    void EnableEthOutput(const QString &boardAddress);

    // Asked when Upgrade is clicked, before the file dialog: false when no
    // upgrade may start now (the gate then tells the operator why).
    void SetUpgradeGate(std::function<bool()> mayStart) { upgradeGate_ = std::move(mayStart); }

    // Inquire machine data: the main window runs it when the control keyboard
    // arrives.
    void InquireMachineData();

    // Asks, reads the processor back, shows what would change and sends the
    // record only on confirmation. Offline, a confirmed send also takes the
    // core on line.
    void SendDataToDestination();
    // Offline with a processor chosen: reads it back, shows what the offline
    // record would change on it and, on confirmation, sends the record and
    // goes on line. Declined, the core stays offline.
    void OfferGoingOnline();
    // "Work Offline": the record shown now becomes the offline record of the
    // open project.
    void WorkOffline();
    QPushButton *WorkOfflineButton() const { return workOffline_; }

    // Reading and writing project files, the file dialogs aside. A save keeps
    // the version it replaces.
    bool OpenProjectFile(const QString &path);
    bool SaveProjectFile(const QString &path);

    // The keeper of the open project's unsaved changes, handed in by the main
    // window; told of every open and save. Without one, saves still keep
    // their history.
    void SetProjectKeeper(ProjectKeeper *keeper) { keeper_ = keeper; }
    // The project "History…" shows: the keeper's, else the last one recorded.
    QString HistoryProject() const;
    // "History…": the versions of the project, with their comparison and restore.
    void ShowHistory();
    QPushButton *HistoryButton() const { return history_; }

    StatusInfoDlg *StatusPage() const { return status_; }
    LogoSettingDlg *LogoPage() const { return logo_; }
    NeoSliderComb *TestPatternSlider() const { return slider_; }
    ProgressWithTimeout *Progress() const { return progress_; }

signals:
    void SigUpgradeMessage(QString MessageStr);
    void sigSysWorkModeChange(SystemWorkingMode mode);
    void sigLanguageChange(LANGUAGE_TYPE lanType);
    void sigUIRefreshAll();
    void sigVideoShow();
    // "Upgrade" with the archive the operator chose; the upgrade lives elsewhere.
    void SigUpgradeRequested(QString path);

public slots:
    void On_SigUpgradeMessage(QString MessageStr);
    void SetSliderValueChange(float Value);
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshTestPattern(int Status1, int Status2);
    void On_SigUIRefreshResetFactory(int Status);
    void On_SigUIRefreshRequstCmdEnd();
    void On_SigUIRefreshMachineVer(VerInfo_Enum VerType);
    void onStatusDlgClose();
    void onLogoDlgClose();
    void onSchTaskDlgClose();

    // The buttons of the form; each keeps the object name given after it.
    void OnClickedStatusInfoBtn();         // pushButton
    void OnClickedLogoBtn();               // pushButton_2
    void OnClickedScheduleBtn();           // pushButton_3
    void OnClickedFactoryResetBtn();       // pushButton_4
    void OnClickedOpenProjectBtn();        // pushButton_14
    void OnClickedSaveProjectBtn();        // pushButton_15
    void OnClickedGetDestinationDataBtn(); // pushButton_16
    void OnClickedSendToDestinationBtn();  // pushButton_17
    void OnClickedRebuildPatternBtn();     // pushButton_18
    void OnClickedEthOutputBtn();          // pushButton_19
    void on_pushButton_20_clicked();       // Upgrade

protected:
    void Retranslate() override;
    void RefreshAll() override;

private:
    void OnClickedWorkModeBtn(int mode);
    void OnClickedSyncLockBtn(int lock);
    void OnReadBackDone(bool complete);
    // Reads the processor back to compare it with the record before sending.
    void StartComparison();
    void SendWholeProject();
    // Offline: back on line without sending, the changes saved as a project
    // or discarded (asked), then the processor read back.
    void GoOnlineUnsent();
    void StartFactoryResetWait();
    // Shows the comparison and returns true when the operator confirms.
    bool ConfirmChanges(const QString &question, const ProjectDiff &diff);
    void ShowSubPage(QWidget *page);
    void CloseSubPages();
    void ShowNotSent(zq::SendResult result);
    void RelabelSwitcher();

    Ui::MiscDlg *ui;
    NeoSliderComb *slider_ = nullptr;
    ProgressWithTimeout *progress_;
    StatusInfoDlg *status_;
    LogoSettingDlg *logo_;
    ScheduleTaskDlg *schedule_ = nullptr;
    QPushButton *history_;
    QPushButton *workOffline_;
    ProjectKeeper *keeper_ = nullptr;
    QButtonGroup *workModes_;
    QButtonGroup *syncLocks_;
    QButtonGroup *languages_;
    zq::ReadBackInto *readBack_;
    qint32 testPattern_ = 0; // what the processor was last asked to show
    int pendingMode_ = -1;   // the working mode being switched to
    bool ethOutput_ = false;
    std::function<bool()> upgradeGate_;
};
