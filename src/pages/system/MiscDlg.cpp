#include "MiscDlg.h"
#include "ui_MiscDlg.h"

#include "Core.h"
#include "CustomMsgBox.h"
#include "HistoryDlg.h"
#include "LogoSettingDlg.h"
#include "NeoSliderComb.h"
#include "ProgressWithTimeout.h"
#include "ProjectDiffDlg.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "ReadBackInto.h"
#include "ScheduleTaskDlg.h"
#include "SendsSystem.h"
#include "StatusInfoDlg.h"
#include "StyleLoader.h"
#include "SystemEdits.h"
#include "SystemTexts.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

namespace {

constexpr int kTestPatternMax = 111;
constexpr quint8 kVoltageReport = 2;

// File dialogs are the toolkit's own, so that they look like the rest of the
// application on every platform (and tests can drive them).
QString ChooseFile(QWidget *parent, QFileDialog::AcceptMode mode, const QString &caption,
                   const QString &filter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

MiscDlg::MiscDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : zq::PageBase(core, edits, parent), ui(new Ui::MiscDlg), progress_(new ProgressWithTimeout(this)),
      status_(nullptr), logo_(nullptr), workModes_(new QButtonGroup(this)),
      syncLocks_(new QButtonGroup(this)), languages_(new QButtonGroup(this)),
      readBack_(new zq::ReadBackInto(core, this))
{
    ui->setupUi(this);
    connect(ui->pushButton, &QAbstractButton::clicked, this, &MiscDlg::OnClickedStatusInfoBtn);
    connect(ui->pushButton_2, &QAbstractButton::clicked, this, &MiscDlg::OnClickedLogoBtn);
    connect(ui->pushButton_3, &QAbstractButton::clicked, this, &MiscDlg::OnClickedScheduleBtn);
    connect(ui->pushButton_4, &QAbstractButton::clicked, this, &MiscDlg::OnClickedFactoryResetBtn);
    connect(ui->pushButton_14, &QAbstractButton::clicked, this, &MiscDlg::OnClickedOpenProjectBtn);
    connect(ui->pushButton_15, &QAbstractButton::clicked, this, &MiscDlg::OnClickedSaveProjectBtn);
    connect(ui->pushButton_16, &QAbstractButton::clicked, this, &MiscDlg::OnClickedGetDestinationDataBtn);
    connect(ui->pushButton_17, &QAbstractButton::clicked, this, &MiscDlg::OnClickedSendToDestinationBtn);
    connect(ui->pushButton_18, &QAbstractButton::clicked, this, &MiscDlg::OnClickedRebuildPatternBtn);
    connect(ui->pushButton_19, &QAbstractButton::clicked, this, &MiscDlg::OnClickedEthOutputBtn);
    connect(ui->pushButton_20, &QAbstractButton::clicked, this, &MiscDlg::on_pushButton_20_clicked);
    // Beside "save project": the versions each save keeps.
    history_ = new QPushButton(ui->projectFileGroup);
    history_->setObjectName(QStringLiteral("historyButton"));
    history_->setMinimumSize(ui->pushButton_15->minimumSize());
    ui->projectFileLayout->insertWidget(ui->projectFileLayout->indexOf(ui->pushButton_15) + 1, history_);
    connect(history_, &QPushButton::clicked, this, &MiscDlg::ShowHistory);
    workOffline_ = new QPushButton(ui->projectFileGroup);
    workOffline_->setObjectName(QStringLiteral("workOfflineButton"));
    workOffline_->setMinimumSize(ui->pushButton_15->minimumSize());
    ui->projectFileLayout->insertWidget(ui->projectFileLayout->indexOf(ui->pushButton_17), workOffline_);
    // Offline, the same button goes back on line without sending.
    connect(workOffline_, &QPushButton::clicked, this,
            [this] { GetCore().IsOffline() ? GoOnlineUnsent() : WorkOffline(); });
    connect(&core, &zq::Core::SigOfflineChanged, workOffline_, [this] { Retranslate(); });
    zq::LoadWidgetStyle(this, QStringLiteral(":/res/qss/system.qss"));

    // Made in the group that shows it, as the sub-pages below are made in
    // theirs: a widget moved after it is made takes the style sheets again.
    slider_ = new NeoSliderComb(ui->testPatternLayout->parentWidget());
    slider_->setObjectName(QStringLiteral("0"));
    slider_->SetRange(0, kTestPatternMax);
    slider_->SetSpecialText(QStringLiteral("OFF"));
    slider_->SetLabelSize(120, 28);
    slider_->SetSliderSize(160, 28);
    slider_->SetValue(0);
    // The slider is usable from the start: only a processor that reports its
    // patterns missing (status 0) takes it away until they are rebuilt.
    ui->testPatternLayout->insertWidget(0, slider_);
    connect(slider_, &NeoSliderComb::SliderValueChange, this, &MiscDlg::SetSliderValueChange);
    ui->pushButton_18->setEnabled(false);

    workModes_->addButton(ui->pushButton_5, WORKMODE_MOSAIC);
    workModes_->addButton(ui->pushButton_6, WORKMODE_SWITCH);
    workModes_->addButton(ui->pushButton_7, WORKMODE_BACKUP);
    syncLocks_->addButton(ui->pushButton_8, 0);
    syncLocks_->addButton(ui->pushButton_9, 1);
    syncLocks_->addButton(ui->pushButton_10, 2);
    languages_->addButton(ui->pushButton_11, LANGUAGE_ENGLISH);
    languages_->addButton(ui->pushButton_12, LANGUAGE_CHINESE);
    languages_->addButton(ui->pushButton_13, LANGUAGE_CHINESE_TRAD);
    connect(workModes_, &QButtonGroup::idClicked, this, &MiscDlg::OnClickedWorkModeBtn);
    connect(syncLocks_, &QButtonGroup::idClicked, this, &MiscDlg::OnClickedSyncLockBtn);
    connect(languages_, &QButtonGroup::idClicked, this,
            [this](int language) { emit sigLanguageChange(LANGUAGE_TYPE(language)); });
    ui->pushButton_11->hide();
    ui->pushButton_12->setChecked(true);

    // Made after the form: the form's slots go by object name, and the
    // sub-pages have buttons of the same names.
    status_ = new StatusInfoDlg(core, edits, ui->subPages);
    logo_ = new LogoSettingDlg(core, edits, ui->subPages);
    ui->subPageLayout->addWidget(status_);
    ui->subPageLayout->addWidget(logo_);
    status_->hide();
    logo_->hide();
    connect(status_, &StatusInfoDlg::DlgClose, this, &MiscDlg::onStatusDlgClose);
    connect(logo_, &LogoSettingDlg::DlgClose, this, &MiscDlg::onLogoDlgClose);
    ui->ethOutputGroup->hide();
    ui->pushButton_3->setEnabled(false);

    progress_->FinishOnRequestEnd(Events());
    // The comparison opens after the report that ended the read-back has been
    // handled, never inside its handling.
    connect(readBack_, &zq::ReadBackInto::SigDone, this, &MiscDlg::OnReadBackDone, Qt::QueuedConnection);

    zq::RecordEvents &h = Events();
    connect(&h, &zq::RecordEvents::AllSettingsChanged, this, &MiscDlg::On_SigUIRefreshAllCfg);
    connect(&h, &zq::RecordEvents::TestPatternReported, this, &MiscDlg::On_SigUIRefreshTestPattern);
    connect(&h, &zq::RecordEvents::FactoryResetReported, this, &MiscDlg::On_SigUIRefreshResetFactory);
    connect(&h, &zq::RecordEvents::ReadBackEnded, this, &MiscDlg::On_SigUIRefreshRequstCmdEnd);
    connect(&h, &zq::RecordEvents::VersionReported, this, &MiscDlg::On_SigUIRefreshMachineVer);
    connect(this, &MiscDlg::SigUpgradeMessage, this, &MiscDlg::On_SigUpgradeMessage);

    Retranslate();
    On_SigUIRefreshAllCfg();
}

MiscDlg::~MiscDlg()
{
    delete ui;
}

void MiscDlg::SetSchedulePage(ScheduleTaskDlg *page)
{
    schedule_ = page;
    ui->pushButton_3->setEnabled(page != nullptr);
    if (!page)
        return;
    ui->subPageLayout->addWidget(page);
    page->hide();
    connect(page, &ScheduleTaskDlg::DlgClose, this, &MiscDlg::onSchTaskDlgClose);
}

QWidget *MiscDlg::SchedulePageHolder() const
{
    return ui->subPages;
}

void MiscDlg::EnableEthOutput(const QString &boardAddress)
{
    ethOutput_ = !boardAddress.isEmpty();
    ui->ethOutputGroup->setEnabled(ethOutput_);
    // Hidden only while a sub-page stands in the groups' place; the page itself
    // may be off screen when the board's address arrives.
    ui->ethOutputGroup->setVisible(ethOutput_ && !ui->groups->isHidden());
}

// ---- working mode, sync lock, test pattern ----

void MiscDlg::OnClickedWorkModeBtn(int mode)
{
    const zq::ModeSwitch result = zq::SwitchWorkingMode(Edits(), mode);
    if (result == zq::ModeSwitch::NotSent) {
        // The checked button goes back to the mode the processor is in.
        On_SigUIRefreshAllCfg();
        return;
    }
    // Announced once the record holds the new mode, so that the pages that
    // follow it (the presets' slots) show the mode switched to.
    emit sigSysWorkModeChange(SystemWorkingMode(mode));
    if (result == zq::ModeSwitch::Unchanged || GetCore().IsOffline())
        return; // no processor to wait for
    pendingMode_ = mode;
    progress_->start(tr("Switch Work Mode..."), true, kWorkModePeriodMs);
    progress_->SetTimeoutMessage(tr("Switch Work Mode Timeout"));
}

void MiscDlg::OnClickedSyncLockBtn(int lock)
{
    // Sent also when unchanged: the operator may be re-locking a processor
    // that lost its reference.
    if (!zq::Sent(zq::ActSyncLock(Edits(), lock)))
        On_SigUIRefreshAllCfg();
}

void MiscDlg::SetSliderValueChange(float Value)
{
    // A pattern is on the wall or not: an act, never an undo step, so that
    // undo cannot put a pattern back on after it was switched off.
    const qint32 number = qBound(0, int(Value), kTestPatternMax);
    const QString text = number == 0 ? tr("Test Pattern OFF") : tr("Test Pattern %1").arg(number);
    const zq::SendResult r =
        zq::ActTestPattern(Edits(), text, number, [this, number] { testPattern_ = number; });
    if (!zq::Sent(r)) {
        // The slider shows what the wall shows; put back once the slider has
        // finished reporting this move.
        QMetaObject::invokeMethod(
            this, [this] { slider_->SetValue(float(testPattern_)); }, Qt::QueuedConnection);
    }
}

void MiscDlg::On_SigUIRefreshTestPattern(int Status1, int Status2)
{
    switch (Status1) {
    case 0:
        slider_->SetComboEnabled(false);
        ui->pushButton_18->setEnabled(true);
        break;
    case 1:
        slider_->SetComboEnabled(true);
        ui->pushButton_18->setEnabled(false);
        break;
    case 2:
        // The processor reports the rebuild's progress itself: no ticking.
        if (Status2 == 0)
            progress_->start(tr("ReBuild Test Pattern Data."), false);
        if (QProgressDialog *dialog = progress_->Dialog()) {
            if (Status2 == 0)
                dialog->reset();
            dialog->setValue(qBound(0, Status2, 100));
        }
        break;
    default:
        break;
    }
}

void MiscDlg::OnClickedRebuildPatternBtn()
{
    zq::ActRebuildTestPattern(Edits(), tr("Rebuild Test Pattern"));
}

// ---- factory reset, inquiry ----

void MiscDlg::OnClickedFactoryResetBtn()
{
    if (CustomMsgBox::Ask(this, tr("Tips"), tr("Factory Reset?"), QMessageBox::Ok | QMessageBox::Cancel) !=
        QMessageBox::Ok)
        return;
    // The wait starts with the request: a processor that never reports the
    // reset done is reported as not done, not as finished.
    zq::ActFactoryReset(Edits(), tr("Factory Reset"), [this] { StartFactoryResetWait(); });
}

void MiscDlg::StartFactoryResetWait()
{
    progress_->start(tr("Reset Factory..."), true, kFactoryResetPeriodMs);
    progress_->SetTimeoutMessage(
        tr("The processor did not report the factory reset done: it may not have completed. Check the "
           "processor, then restart it."));
}

void MiscDlg::On_SigUIRefreshResetFactory(int Status)
{
    if (Status == 0)
        StartFactoryResetWait();
    else if (Status == 1)
        progress_->Finish();
}

void MiscDlg::InquireMachineData()
{
    const zq::SendResult r = zq::SendReadBack(GetCore());
    if (!zq::Sent(r)) {
        ShowNotSent(r);
        return;
    }
    progress_->start(tr("Inquire Machine Data."), true, kInquirePeriodMs);
    progress_->SetTimeoutMessage(tr("Inquire Machine Data Timeout"));
}

void MiscDlg::OnClickedGetDestinationDataBtn()
{
    if (CustomMsgBox::Ask(this, tr("Tips"), tr("Get Destination Data?"),
                          QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        InquireMachineData();
}

void MiscDlg::On_SigUIRefreshRequstCmdEnd()
{
    pendingMode_ = -1;
}

// ---- sending a project, with the comparison first ----

void MiscDlg::OnClickedSendToDestinationBtn()
{
    SendDataToDestination();
}

void MiscDlg::SendDataToDestination()
{
    if (CustomMsgBox::Ask(this, tr("Tips"), tr("Send To Destination Data?"),
                          QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    StartComparison();
}

void MiscDlg::StartComparison()
{
    const zq::SendResult r = readBack_->Start();
    if (!zq::Sent(r)) {
        ShowNotSent(r);
        return;
    }
    progress_->start(tr("Inquire Machine Data."), true, kInquirePeriodMs);
    progress_->SetTimeoutMessage(QString());
    progress_->SetTimeoutBoxEnabled(false);
}

void MiscDlg::OnReadBackDone(bool complete)
{
    progress_->Finish();
    progress_->SetTimeoutBoxEnabled(true);
    // The read-back's reports redrew the pages from the processor's state; the
    // record holds the project again.
    emit sigUIRefreshAll();
    RefreshAll();
    if (!complete) {
        if (CustomMsgBox::Ask(this, tr("Tips"),
                              tr("The processor did not answer the read-back. Nothing was sent."),
                              QMessageBox::Retry | QMessageBox::Cancel) == QMessageBox::Retry)
            StartComparison();
        return;
    }
    const ProjectDiff diff = CompareProjects(readBack_->Result(), Data(), DiffScope::Sent);
    const QString question = GetCore().IsOffline() ? tr("Go on line and send this project to the processor?")
                                                   : tr("Send this project to the processor?");
    if (!ConfirmChanges(question, diff))
        return;
    SendWholeProject();
}

void MiscDlg::OfferGoingOnline()
{
    if (GetCore().IsOffline() && !readBack_->IsRunning())
        StartComparison();
}

void MiscDlg::WorkOffline()
{
    if (GetCore().IsOffline())
        return;
    const QString project = HistoryProject();
    GetCore().WorkOffline(project.isEmpty() ? QString() : QFileInfo(project).fileName());
    emit sigUIRefreshAll();
    RefreshAll();
}

void MiscDlg::GoOnlineUnsent()
{
    zq::Core &core = GetCore();
    if (!core.IsOffline())
        return;
    const int unsent = CompareProjects(core.OfflineStart(), Data(), DiffScope::Sent).Total();
    int answer = QMessageBox::Discard;
    if (unsent > 0) {
        answer =
            CustomMsgBox::Ask(this, tr("Tips"),
                              tr("Go back on line without sending?\n%1 changes made offline are not on the "
                                 "processor. Save them as a project first, or discard them.")
                                  .arg(unsent),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    }
    if (answer == QMessageBox::Save) {
        const QString fileName =
            ChooseFile(this, QFileDialog::AcceptSave, tr("save as"), tr(kProjectFileFilter));
        if (fileName.isEmpty() || !SaveProjectFile(fileName))
            return;
    } else if (answer != QMessageBox::Discard) {
        return;
    }
    Edits().ClearHistory();
    core.LeaveOfflineUnsent();
    emit sigUIRefreshAll();
    RefreshAll();
    // What the processor has now, in case it changed meanwhile.
    if (!core.CurrentIp().isEmpty())
        InquireMachineData();
}

void MiscDlg::SendWholeProject()
{
    zq::Core &core = GetCore();
    // Offline, the project goes to the processor by its address (a request
    // without one is held) and the core goes on line only once it went: the
    // offline edits stay undoable, now against the processor.
    const bool goingOnline = core.IsOffline();
    const QString address = goingOnline ? core.CurrentIp() : QString();
    zq::ProjectSendReport report;
    const zq::SendResult r = zq::ActSendProject(Edits(), address, goingOnline, &report);
    if (zq::Sent(r) || report.partsSent == 0)
        return;
    // Part of the project is on the processor: the history describes neither.
    // Offline, the history is the offline record's, which is as it was.
    if (!goingOnline)
        Edits().ClearHistory();
    CustomMsgBox::ShowNotice(this, tr("Tips"), tr("Not sent: %1").arg(zq::ProjectSendText(report)));
}

bool MiscDlg::ConfirmChanges(const QString &question, const ProjectDiff &diff)
{
    return ProjectDiffDlg::Confirm(this, question, diff);
}

// ---- project files ----

void MiscDlg::OnClickedOpenProjectBtn()
{
    const QString fileName =
        ChooseFile(this, QFileDialog::AcceptOpen, tr("Open File"), tr(kProjectFileFilter));
    qDebug("Open fileName:%s", qPrintable(fileName));
    if (!fileName.isEmpty())
        OpenProjectFile(fileName);
}

bool MiscDlg::OpenProjectFile(const QString &path)
{
    // Loaded into a copy: a file that fails half-way changes nothing.
    MachineData loaded = Data();
    QString error;
    if (!LoadProject(path, loaded, &error)) {
        CustomMsgBox::Ask(this, tr("Tips"), tr("The project could not be opened: %1").arg(error),
                          QMessageBox::Ok);
        return false;
    }
    // A project is always opened offline: the screen never shows settings the
    // processor does not have. With a processor current, the changes not yet
    // sent are counted from what it has, and "Send Data To Destination"
    // compares, sends and goes back on line.
    zq::Core &core = GetCore();
    const bool overProcessor = !core.IsOffline() && !core.CurrentIp().isEmpty();
    if (!WriteLastProjectPath(SettingsFilePath(), path, &error))
        qDebug("cannot record the last project: %s", qPrintable(error));
    Edits().ClearHistory();
    if (overProcessor) {
        const MachineData processor = Data();
        core.WorkOffline(QFileInfo(path).fileName(), loaded, processor);
        CustomMsgBox::ShowNotice(this, tr("Tips"),
                                 tr("%1 is open offline: nothing was sent to the processor.\n\"Send Data To "
                                    "Destination\" shows what it changes and sends it.")
                                     .arg(QFileInfo(path).fileName()));
    } else {
        core.WorkOffline(QFileInfo(path).fileName(), loaded);
    }
    if (keeper_)
        keeper_->Opened(path);
    emit sigUIRefreshAll();
    RefreshAll();
    return true;
}

void MiscDlg::OnClickedSaveProjectBtn()
{
    const QString fileName = ChooseFile(this, QFileDialog::AcceptSave, tr("save as"), tr(kProjectFileFilter));
    qDebug("save fileName:%s", qPrintable(fileName));
    if (!fileName.isEmpty())
        SaveProjectFile(fileName);
}

bool MiscDlg::SaveProjectFile(const QString &path)
{
    const SaveOutcome o = keeper_ ? keeper_->Save(path) : SaveProjectKeepingHistory(path, Data());
    if (o.saved)
        return true;
    CustomMsgBox::Ask(
        this, tr("Tips"),
        tr("The project could not be saved to %1: %2\nNothing already saved was changed.").arg(path, o.error),
        QMessageBox::Ok);
    return false;
}

QString MiscDlg::HistoryProject() const
{
    if (keeper_ && !keeper_->ProjectPath().isEmpty())
        return keeper_->ProjectPath();
    return ReadLastProjectPath(SettingsFilePath());
}

void MiscDlg::ShowHistory()
{
    HistoryDlg dialog(this, Edits(), HistoryProject(), [this] {
        emit sigUIRefreshAll();
        RefreshAll();
    });
    dialog.exec();
}

// ---- sub-pages and the network video entry points ----

void MiscDlg::ShowSubPage(QWidget *page)
{
    ui->groups->hide();
    ui->topButtons->hide();
    for (QWidget *p :
         {static_cast<QWidget *>(status_), static_cast<QWidget *>(logo_), static_cast<QWidget *>(schedule_)})
        if (p)
            p->setVisible(p == page);
}

void MiscDlg::CloseSubPages()
{
    for (QWidget *p :
         {static_cast<QWidget *>(status_), static_cast<QWidget *>(logo_), static_cast<QWidget *>(schedule_)})
        if (p)
            p->hide();
    ui->groups->show();
    ui->topButtons->show();
    ui->ethOutputGroup->setVisible(ethOutput_);
}

void MiscDlg::OnClickedStatusInfoBtn()
{
    ShowSubPage(status_);
    ShowNotSent(zq::SendVersionInquire(GetCore(), kVoltageReport));
}

void MiscDlg::OnClickedLogoBtn()
{
    ShowSubPage(logo_);
}

void MiscDlg::OnClickedScheduleBtn()
{
    if (schedule_)
        ShowSubPage(schedule_);
}

void MiscDlg::onStatusDlgClose()
{
    CloseSubPages();
}

void MiscDlg::onLogoDlgClose()
{
    CloseSubPages();
}

void MiscDlg::onSchTaskDlgClose()
{
    CloseSubPages();
}

void MiscDlg::OnClickedEthOutputBtn()
{
    emit sigVideoShow();
}

void MiscDlg::on_pushButton_20_clicked()
{
    if (upgradeGate_ && !upgradeGate_())
        return;
    const QString path =
        ChooseFile(this, QFileDialog::AcceptOpen, tr("Open File"), tr("Config Files (*.gz)"));
    if (path.isEmpty())
        return;
    Edits().ClearHistory();
    emit SigUpgradeRequested(path);
}

void MiscDlg::On_SigUpgradeMessage(QString MessageStr)
{
    // The upgrade waits in a progress of its own: this page's progress may
    // belong to another wait (a read-back) and stays as it is.
    CustomMsgBox::ShowNotice(this, tr("Tips"), MessageStr);
}

// ---- refreshes ----

void MiscDlg::On_SigUIRefreshAllCfg()
{
    const MachineData &d = Data();
    if (QAbstractButton *b = workModes_->button(d.SystemWork))
        b->setChecked(true);
    if (QAbstractButton *b = syncLocks_->button(d.GenLock))
        b->setChecked(true);
    // A switch is done when the processor reports the mode asked for.
    if (pendingMode_ >= 0 && d.SystemWork == pendingMode_ && progress_->IsRunning()) {
        pendingMode_ = -1;
        progress_->Finish();
    }
}

void MiscDlg::On_SigUIRefreshMachineVer(VerInfo_Enum VerType)
{
    if (VerType == VERINFO_0)
        RelabelSwitcher();
}

void MiscDlg::RelabelSwitcher()
{
    ui->pushButton_6->setText(zq::SwitcherLabel(Data().BoardFlag));
}

void MiscDlg::RefreshAll()
{
    On_SigUIRefreshAllCfg();
    RelabelSwitcher();
}

void MiscDlg::Retranslate()
{
    ui->retranslateUi(this);
    history_->setText(tr("History..."));
    workOffline_->setText(GetCore().IsOffline() ? tr("Go On Line") : tr("Work Offline"));
    // A button shows "&" only doubled (a single one marks a shortcut).
    ui->pushButton_3->setText(ui->pushButton_3->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
    slider_->SetLabelText(tr("Test Pattern"));
    progress_->SetCancelText(tr("Cancel"));
    RelabelSwitcher();
}

void MiscDlg::ShowNotSent(zq::SendResult result)
{
    if (!zq::Sent(result))
        CustomMsgBox::ShowNotice(this, tr("Tips"), tr("Not sent: %1").arg(zq::SendResultText(result)));
}
