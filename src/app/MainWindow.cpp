#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ApiHost.h"
#include "ApiSwitch.h"
#include "ApplicationSettings.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "DestinationDlg.h"
#include "DriftWatch.h"
#include "EditPath.h"
#include "EthBoardUpgrade.h"
#include "HealthBar.h"
#include "InputSrcSetDlg.h"
#include "KeyLamps.h"
#include "LayerEdits.h"
#include "LayerSettingDlg.h"
#include "MiddleHandler.h"
#include "MiscDlg.h"
#include "ORQ_OpSetDlg.h"
#include "ORQ_PicSetDlg.h"
#include "ORQ_ShowVideoDlg.h"
#include "PresetDlg.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "ProjectDiffDlg.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "RecoveryDlg.h"
#include "ResourcePaths.h"
#include "ScheduleTaskDlg.h"
#include "StyleLoader.h"
#include "TitleBar.h"
#include "UsbHotplug.h"
#include "UsbKeyHandler.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTranslator>

using namespace zq;

namespace {

struct NavigationEntry {
    PageIndex page;
    int layoutMode; // -1: the page has no mode
    const char *caption;
};

// In the order of the button column (see NavigationButtons()).
constexpr NavigationEntry kNavigation[] = {
    {PicturePage, -1, QT_TRANSLATE_NOOP("MainWindow", "PICTURE")},
    {LayoutPage, 0, QT_TRANSLATE_NOOP("MainWindow", "OUTPUT")},
    {InputPage, -1, QT_TRANSLATE_NOOP("MainWindow", "INPUT")},
    {LayoutPage, 1, QT_TRANSLATE_NOOP("MainWindow", "LAYERS")},
    {PresetPage, -1, QT_TRANSLATE_NOOP("MainWindow", "SAVE/LOAD")},
    {DestinationPage, -1, QT_TRANSLATE_NOOP("MainWindow", "COMM.")},
    {SystemPage, -1, QT_TRANSLATE_NOOP("MainWindow", "MISC.")},
};
constexpr int kOutputButton = 1;

constexpr int kNavigationPointSize = 14;
constexpr int kNavigationWeight = 80;
constexpr int kVideoWindowTop = 50;
constexpr int kNotSentMessageMs = 5000;
constexpr int kDriftMessageMs = 15000;
// The drift watch's interval in seconds; 0 switches it off.
constexpr char kDriftIntervalKey[] = "drift/intervalSeconds";
constexpr int kOfflineRecountMs = 250;
constexpr int kBorderWidth = 2;

// The translator installed by the last language change; process-wide, as the
// application has one.
std::unique_ptr<QTranslator> &InstalledTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

const char *TranslationFile(LANGUAGE_TYPE language)
{
    switch (language) {
    case LANGUAGE_ENGLISH:
        return kEnglishTranslation;
    case LANGUAGE_CHINESE:
        return kChineseTranslation;
    case LANGUAGE_CHINESE_TRAD:
        return kChineseTradTranslation;
    }
    return "";
}

} // namespace

MainWindow::MainWindow(Core &core, const MainWindowOptions &options, QWidget *parent)
    : QMainWindow(parent), core_(core), edits_(new EditPath(core, this)), ui(new Ui::MainWindow),
      options_(options)
{
    InitWidgetResources();
    ui->setupUi(this);
    pageBuilder_.setSingleShot(true);
    pageBuilder_.setInterval(0);
    connect(&pageBuilder_, &QTimer::timeout, this, &MainWindow::BuildNextPage);

    setWindowTitle(QString::fromLatin1(kAppTitle));
    setWindowIcon(QIcon(QString::fromLatin1(res::kAppIcon)));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(0, 0, kWindowWidth, kWindowHeight);
    navButtons_ = {ui->PicSet_Btn,   ui->Output_Btn,   ui->pushButton_3, ui->pushButton_4,
                   ui->pushButton_5, ui->pushButton_6, ui->pushButton_8};
    navigation_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < navButtons_.size(); ++i) {
        QPushButton *button = navButtons_[i];
        button->setCheckable(true);
        button->setFont(UiFont(kNavigationPointSize, kNavigationWeight));
        button->setProperty("navigation", true);
        navigation_->addButton(button, int(i));
    }
    connect(navigation_, &QButtonGroup::idClicked, this, &MainWindow::ShowNavigationPage);

    titleBar_ = new TitleBar(this);
    titleBar_->SetTitleIcon(QString::fromLatin1(res::kAppIcon));
    titleBar_->SetTitleText(kAppTitleText, QString::fromLatin1(kAppTitle));
    SetStatusIcon(kNetworkIcon, QString::fromLatin1(res::kNetError));

    keyHandler_ = options_.keyboardLink.open ? new UsbKeyHandler(core, options_.keyboardLink, this)
                                             : new UsbKeyHandler(core, this);
    connect(keyHandler_, &UsbKeyHandler::SigKeyboardOpen, this, [this](bool open) {
        SetStatusIcon(kKeyboardIcon, open ? QString::fromLatin1(res::kKeyboardOk) : QString());
    });

    // The sheet comes before the pages: set afterwards, it would restyle
    // every widget already built, most of them on pages nobody sees yet.
    LoadApplicationStyle(qApp);
    BuildPages();
    BuildUndoActions();
    BuildHealthBar();

    zq::RecordEvents *events = &core.Events();
    LoadStartupProject();
    StartKeeper();
    StartDriftWatch();
    On_sigLanguageChange(LANGUAGE_CHINESE);

    statusTimer_.setInterval(kStatusTickMs);
    connect(&statusTimer_, &QTimer::timeout, this, &MainWindow::On_StatusOnLine);
    statusTimer_.start();

    connect(events, &zq::RecordEvents::SyncLockReported, this, &MainWindow::On_SigUIRefreshSyncLock);
    connect(events, &zq::RecordEvents::AllSettingsChanged, this, &MainWindow::On_SigUIRefreshAllCfg);
    connect(events, &zq::RecordEvents::KeyboardReported, this, &MainWindow::On_SigUsbNormalToPc);

    if (options_.searchProcessors)
        destination_->StartSearch();
    if (options_.openKeyboard)
        StartKeyboard();
}

MainWindow::~MainWindow()
{
    if (hotplug_)
        hotplug_->Stop();
    delete videoWindow_;
    delete ui;
}

void MainWindow::BuildPages()
{
    // Pages are made inside the stack: made without a parent and then put
    // there, every widget of a page would take the style sheet a second time.
    // The output page shows first and the communication page searches at
    // start: both are built now. The others are built once the window is up,
    // one per turn of the event loop (see paintEvent), or at once when they
    // are needed earlier (Page()).
    layout_ = new ORQ_OpSetDlg(core_, *edits_, ui->PageStack);
    AddPage(LayoutPage, layout_);
    destination_ = new DestinationDlg(core_, *edits_, ui->PageStack);
    AddPage(DestinationPage, destination_);
    connect(destination_, &DestinationDlg::sigMachineOnOffLine, this, &MainWindow::On_sigMachineOnOffLine);
    connect(destination_, &DestinationDlg::sigInquireMachineData, this,
            &MainWindow::On_sigInquireMachineData);
    connect(destination_, &DestinationDlg::sigConnectEthBoard, this, &MainWindow::On_sigConnectEthBoard);
    // Offline, choosing a processor is the way on line: its comparison first.
    connect(destination_, &DestinationDlg::SigMachineChosen, this,
            [this] { static_cast<MiscDlg *>(Page(SystemPage))->OfferGoingOnline(); });
    upgrade_ = new EthBoardUpgrade(std::make_unique<HandlerUpgradeLink>(core_), this);
    connect(keyHandler_, &UsbKeyHandler::SigReadBackRequested, this,
            [this] { static_cast<MiscDlg *>(Page(SystemPage))->InquireMachineData(); });

    video_ = new ORQ_ShowVideoDlg(core_, *edits_);
    videoWindow_ = video_;
    videoWindow_->setWindowTitle(QString::fromLatin1(kAppTitle));
    connect(destination_, &DestinationDlg::sigMachineOnOffLine, video_, [this](bool onLine) {
        if (!onLine)
            video_->StopVideo();
    });
    connect(keyHandler_, &UsbKeyHandler::SigPresetKey, this, [this](int button) {
        static_cast<PresetDlg *>(Page(PresetPage))->PressPresetKey(kFirstPresetKey + button - 1);
    });
    connect(keyHandler_, &UsbKeyHandler::SigTimedTake, this, [this] { layout_->LayerPanel()->CutTake(); });
    // The keyboard's freeze and take tell the operator, as the panel's buttons do.
    keyHandler_->SetActor(
        [this](const QString &text, const std::function<zq::SendResult()> &send,
               const std::function<void()> &sent) { return edits_->Act(text, send, sent); });
    keyHandler_->SetTaker([this] { zq::TakeSequencer::Of(*edits_).Take(tr("Take"), false); });
    videoWindow_->setGeometry(width() / 2, kVideoWindowTop, width() / 2, (height() - kVideoWindowTop) / 2);

    ui->PageStack->setCurrentWidget(pages_[LayoutPage]);
    navButtons_[kOutputButton]->setChecked(true);
    ShowNavigationPage(kOutputButton);

    // The pages sit below the title bar.
    ui->OuterLayout->setContentsMargins(ui->OuterLayout->contentsMargins().left(),
                                        titleBar_->geometry().bottom(),
                                        ui->OuterLayout->contentsMargins().right(), 0);

    connect(&core_.Events(), &zq::RecordEvents::OutputResolutionChanged, this,
            &MainWindow::On_SigUIRefreshOutputReso);
}

void MainWindow::AddPage(PageIndex index, QWidget *page)
{
    pages_[index] = page;
    // The stack keeps the pages in PageIndex order whatever order they come in.
    int at = 0;
    for (int i = 0; i < index; ++i)
        at += pages_[i] ? 1 : 0;
    ui->PageStack->insertWidget(at, page);
}

void MainWindow::BuildPage(PageIndex index)
{
    switch (index) {
    case PicturePage:
        AddPage(index, new ORQ_PicSetDlg(core_, *edits_, ui->PageStack));
        break;
    case InputPage:
        AddPage(index, new InputSrcSetDlg(core_, *edits_, ui->PageStack));
        break;
    case PresetPage:
        presets_ = new PresetDlg(core_, *edits_, ui->PageStack);
        AddPage(index, presets_);
        break;
    case SystemPage:
        // Its schedule page is the presets page's task dialog.
        Page(PresetPage);
        misc_ = new MiscDlg(core_, *edits_, ui->PageStack);
        AddPage(index, misc_);
        misc_->SetSchedulePage(presets_->TaskDialog(misc_->SchedulePageHolder()));
        connect(misc_, &MiscDlg::sigLanguageChange, this, &MainWindow::On_sigLanguageChange);
        connect(misc_, &MiscDlg::sigSysWorkModeChange, this, [this](SystemWorkingMode mode) {
            RefreshWorkModeCaption();
            presets_->On_sigSysWorkModeChange(mode);
        });
        connect(misc_, &MiscDlg::sigUIRefreshAll, this, &MainWindow::UiRefreshAll);
        connect(misc_, &MiscDlg::sigVideoShow, this, &MainWindow::On_sigVideoShow);
        upgrade_->Attach(misc_, [this] { return core_.Handler().GetCurrentEthIp(); });
        if (!ethBoard_.isEmpty())
            misc_->EnableEthOutput(ethBoard_);
        if (keeper_)
            misc_->SetProjectKeeper(keeper_);
        break;
    default:
        return;
    }
    // Built after a read-back, it shows the record as it is now.
    if (auto *base = qobject_cast<PageBase *>(pages_[index]))
        base->RefreshFromRecord();
}

void MainWindow::BuildNextPage()
{
    // The layout page's source list comes first: it is part of a page
    // already on screen.
    if (layout_->EnsureInputList()) {
        pageBuilder_.start();
        return;
    }
    for (int i = 0; i < PageCount; ++i) {
        if (!pages_[i]) {
            BuildPage(PageIndex(i));
            pageBuilder_.start();
            return;
        }
    }
}

void MainWindow::BuildHealthBar()
{
    healthBar_ = new HealthBar(core_, this);
    statusBar()->setObjectName(QStringLiteral("HealthBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(healthBar_, 1);
    apiHost_ = new ApiHost(core_, *edits_, this);
    statusBar()->addPermanentWidget(new ApiSwitch(*apiHost_, statusBar()));
    connect(edits_, &EditPath::SigNotSent, this, [this](const QString &what) {
        statusBar()->showMessage(tr("Not sent: %1").arg(what), kNotSentMessageMs);
    });
    connect(edits_, &EditPath::SigActed, this, [this](const QString &what) {
        const QString text = core_.IsOffline() ? tr("Kept offline: %1") : tr("Sent: %1");
        statusBar()->showMessage(text.arg(what), kNotSentMessageMs);
    });
    connect(edits_, &EditPath::SigRefused, this, [this](const QString &what, const QString &why) {
        statusBar()->showMessage(tr("Not replayed: %1 (%2)").arg(what, why), kNotSentMessageMs);
    });

    offlineStatus_ = new QLabel(this);
    offlineStatus_->setObjectName(QStringLiteral("OfflineStatus"));
    offlineStatus_->hide();
    // Permanent: a passing "Not sent: …" never hides that nothing is being sent.
    statusBar()->addPermanentWidget(offlineStatus_);
    offlineRecount_.setSingleShot(true);
    offlineRecount_.setInterval(kOfflineRecountMs);
    connect(&offlineRecount_, &QTimer::timeout, this, &MainWindow::RefreshOfflineStatus);
    const auto recount = [this] {
        if (!offlineRecount_.isActive())
            offlineRecount_.start();
    };
    // Bound to the timer, which goes before the pages and the edit path do:
    // the undo stack's last signals, as it is cleared on its way out, must not
    // reach it.
    connect(&core_, &zq::Core::SigHeld, &offlineRecount_, recount);
    // An undo or redo that was held, a restore, an opened project.
    connect(&edits_->Stack(), &zq::EditHistory::indexChanged, &offlineRecount_, recount);
    connect(&core_, &zq::Core::SigOfflineChanged, &offlineRecount_, [this] { RefreshOfflineStatus(); });
}

QString MainWindow::OfflineStatusText(const QString &name, int unsent)
{
    const QString project = name.isEmpty() ? tr("untitled project") : name;
    return tr("Offline: %1, changes not sent: %2").arg(project).arg(unsent);
}

void MainWindow::RefreshOfflineStatus()
{
    offlineRecount_.stop();
    if (!core_.IsOffline()) {
        offlineStatus_->hide();
        return;
    }
    const int unsent = CompareProjects(core_.OfflineStart(), core_.Data(), DiffScope::Sent).Total();
    offlineStatus_->setText(OfflineStatusText(core_.OfflineProject(), unsent));
    offlineStatus_->show();
}

QString MainWindow::ExitSavePath() const
{
    const QString recorded = ReadLastProjectPath(SettingsFilePath());
    return recorded == damagedProjectPath_ ? QString() : recorded;
}

void MainWindow::BuildUndoActions()
{
    // Through the edit path, not the stack: a step whose guard refuses it is
    // neither replayed nor passed over.
    zq::EditHistory &stack = edits_->Stack();
    auto *undo = new QAction(tr("Undo"), this);
    undo->setEnabled(stack.canUndo());
    connect(&stack, &zq::EditHistory::canUndoChanged, undo, &QAction::setEnabled);
    connect(undo, &QAction::triggered, edits_, &EditPath::Undo);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    auto *redo = new QAction(tr("Redo"), this);
    redo->setEnabled(stack.canRedo());
    connect(&stack, &zq::EditHistory::canRedoChanged, redo, &QAction::setEnabled);
    connect(redo, &QAction::triggered, edits_, &EditPath::Redo);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    addAction(redo);
}

void MainWindow::LoadStartupProject()
{
    MachineData *data = &core_.Data();
    const QString named = ReadLastProjectPath(SettingsFilePath());
    const QString path = StartupProjectPath(named, FallbackProjectPath());
    if (path.isEmpty())
        return;
    QString error;
    if (!LoadProject(path, *data, &error)) {
        qDebug("Load project %s: %s", qPrintable(path), qPrintable(error));
        // The file may be the one copy of a show: the exit save must not
        // write over it until a project is opened or saved by name.
        if (path == named)
            damagedProjectPath_ = named;
        QTimer::singleShot(0, this, [this, path, error] {
            CustomMsgBox::ShowNotice(
                this, tr("Tips"),
                tr("The project %1 could not be loaded and will not be written over.\n%2").arg(path, error));
        });
    }
    UiRefreshAll();
}

void MainWindow::StartDriftWatch()
{
    drift_ = new zq::DriftWatch(*edits_, this);
    drift_->SetIntervalSeconds(
        SettingsInt(QLatin1String(kDriftIntervalKey), zq::DriftWatch::kDefaultIntervalSeconds));
    // A field being typed in or a dialog open: the reports of a read-back
    // would change what the operator is working on.
    drift_->SetOperatorBusy([] {
        QWidget *focus = QApplication::focusWidget();
        return QApplication::activeModalWidget() != nullptr || qobject_cast<QLineEdit *>(focus) != nullptr ||
               qobject_cast<QAbstractSpinBox *>(focus) != nullptr;
    });
    connect(drift_, &zq::DriftWatch::SigGivenUp, this, [this](const QString &ip) {
        statusBar()->showMessage(tr("A change did not reach %1: reading it back to compare").arg(ip),
                                 kNotSentMessageMs);
    });
    connect(drift_, &zq::DriftWatch::SigDrifted, this,
            [this](const QString &ip, const QStringList &, bool givenUp) {
                ShowDrift(ip, drift_->LastDiff(), givenUp);
            });
}

void MainWindow::ShowDrift(const QString &ip, const ProjectDiff &diff, bool givenUp)
{
    const QStringList changes = DiffReport(diff);
    statusBar()->showMessage(tr("Changed on the processor: %1").arg(changes.value(0).trimmed()),
                             kDriftMessageMs);
    // One notice at a time, without stopping the show: the newest comparison
    // replaces the one before, and the list scrolls.
    if (driftNotice_)
        driftNotice_->close();
    const QString head =
        givenUp ? tr("A change did not reach the processor %1. The screen now shows what it has:")
                : tr("Changed on the processor %1 (another PC, its front panel or a lost frame). "
                     "The screen now shows what it has:");
    // Built in a turn of its own: the read-back's end redraws every page in
    // this one.
    QTimer::singleShot(0, this, [this, question = head.arg(ip), diff] {
        if (driftNotice_)
            driftNotice_->close();
        auto *notice = new ProjectDiffDlg(this, question, diff);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setWindowModality(Qt::NonModal);
        if (QAbstractButton *cancel = notice->Button(QMessageBox::Cancel))
            cancel->hide();
        notice->show();
        driftNotice_ = notice;
    });
}

void MainWindow::StartKeeper()
{
    keeper_ = new ProjectKeeper(core_, RecoveryDirectory(), this);
    QString error;
    if (!keeper_->Start(AutosaveSeconds() * 1000, &error))
        qDebug("no recovery for this session: %s", qPrintable(error));
    keeper_->Opened(ExitSavePath());
    // Only the operator's steps count as unsaved changes. A stack emptied
    // (another processor, a read-back, a project) is no step of theirs.
    zq::EditHistory &stack = edits_->Stack();
    connect(&stack, &zq::EditHistory::indexChanged, keeper_, [this, &stack] {
        if (stack.count() > 0)
            keeper_->OperatorEdited();
    });
    connect(edits_, &EditPath::SigActed, keeper_, &ProjectKeeper::OperatorEdited);
    if (misc_)
        misc_->SetProjectKeeper(keeper_);
}

void MainWindow::OfferRecovery()
{
    QStringList unreadable;
    const QVector<RecoveryRecord> left = keeper_->LeftBehind(&unreadable);
    for (const QString &u : unreadable)
        qDebug("recovery file not readable: %s", qPrintable(u));
    // Each one in turn, newest first; one recovered ends the offer, and the
    // rest wait for the next start, as do those put off.
    for (int i = 0; i < left.size(); ++i) {
        const RecoveryRecord &r = left[i];
        MachineData saved;
        MachineData recovered;
        QString error;
        if (!keeper_->Read(r, &saved, &recovered, &error)) {
            qDebug("recovery %s not readable: %s", qPrintable(r.file), qPrintable(error));
            continue;
        }
        RecoveryDlg dialog(this, r, CompareProjects(saved, recovered, DiffScope::Carried), i + 1,
                           left.size());
        const int answer = dialog.exec();
        if (answer == RecoveryDlg::kDiscarded) {
            if (!keeper_->Decline(r, &error))
                qDebug("recovery %s not discarded: %s", qPrintable(r.file), qPrintable(error));
            continue;
        }
        if (answer != QDialog::Accepted)
            continue;
        // The recovered changes were never sent: they are recovered offline,
        // with the changes not yet sent counted from what the processor has.
        const bool overProcessor = !core_.IsOffline() && !core_.CurrentIp().isEmpty();
        const MachineData processor = core_.Data();
        if (!keeper_->Recover(r, &error)) {
            CustomMsgBox::ShowNotice(this, tr("Tips"),
                                     tr("The changes could not be recovered: %1").arg(error));
            return;
        }
        if (overProcessor) {
            const MachineData recoveredRecord = core_.Data();
            core_.Data() = processor;
            core_.WorkOffline(QFileInfo(r.projectPath).fileName(), recoveredRecord, processor);
        } else if (!core_.IsOffline()) {
            const MachineData recoveredRecord = core_.Data();
            core_.WorkOffline(QFileInfo(r.projectPath).fileName(), recoveredRecord);
        }
        // The recovered changes belong to their project: it is the one saved at exit.
        if (!r.projectPath.isEmpty() && r.projectPath != ReadLastProjectPath(SettingsFilePath()) &&
            !WriteLastProjectPath(SettingsFilePath(), r.projectPath, &error))
            qDebug("cannot record the last project: %s", qPrintable(error));
        if (r.projectPath == damagedProjectPath_)
            damagedProjectPath_.clear();
        edits_->ClearHistory();
        UiRefreshAll();
        return;
    }
}

void MainWindow::StartKeyboard()
{
    HandleUsbDevice(kKeyboardVendorId, kKeyboardProductId, false);
    hotplug_ = UsbHotplugWatcher::Create(kKeyboardVendorId, kKeyboardProductId);
    connect(hotplug_.get(), &UsbHotplugWatcher::deviceArrived, keyHandler_, &UsbKeyHandler::OnDeviceArrived);
    connect(hotplug_.get(), &UsbHotplugWatcher::deviceLeft, keyHandler_, &UsbKeyHandler::OnDeviceLeft);
    // Without notifications the keyboard is only opened at start-up; the
    // watcher has logged why.
    hotplug_->Start();
}

bool MainWindow::HandleUsbDevice(quint16 vendorId, quint16 productId, bool removed)
{
    return keyHandler_->HandleUsbDevice(vendorId, productId, removed);
}

QWidget *MainWindow::Page(PageIndex index)
{
    if (index < 0 || index >= PageCount)
        return nullptr;
    if (!pages_[index])
        BuildPage(index);
    return pages_[index];
}

QString MainWindow::StatusIconPath(int index) const
{
    return index >= 0 && index < TitleBar::kStatusIconCount ? statusIcons_[index] : QString();
}

void MainWindow::SetStatusIcon(int index, const QString &path)
{
    statusIcons_[index] = path;
    titleBar_->SetStatusIcon(index, path);
}

QString MainWindow::WorkModeCaption(const MachineData &data)
{
    QString caption;
    switch (data.SystemWork) {
    case WORKMODE_MOSAIC:
        caption = tr("Mosaic Mode");
        break;
    case WORKMODE_BACKUP:
        caption = tr("Backup Mode");
        break;
    case WORKMODE_SWITCH:
        switch (data.BoardFlag) {
        case 0:
            caption = tr("HDMI Switcher");
            break;
        case 1:
            caption = tr("DP Switcher Mode");
            break;
        case 4:
            caption = tr("Switcher Mode");
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    switch (data.M_OutputData.OutputMode) {
    case OUTPUTMODE_FOUR:
        caption += QStringLiteral(": DVI");
        break;
    case OUTPUTMODE_TWO:
        if (data.BoardFlag == 0)
            caption += tr(": HDMI");
        else if (data.BoardFlag == 1)
            caption += tr(": DP");
        break;
    default:
        break;
    }
    return caption;
}

void MainWindow::RefreshWorkModeCaption()
{
    titleBar_->SetTitleText(kWorkModeText, WorkModeCaption(core_.Data()));
}

void MainWindow::SetLayoutPageMode(int mode)
{
    layoutPageMode_ = mode;
    layout_->SetPageMode(mode);
}

void MainWindow::ShowNavigationPage(int button)
{
    const NavigationEntry &entry = kNavigation[button];
    if (entry.layoutMode >= 0)
        SetLayoutPageMode(entry.layoutMode);
    ui->PageStack->setCurrentWidget(Page(entry.page));
    titleBar_->SetTitleText(kPageCaptionText, tr(entry.caption));
}

void MainWindow::RefreshPageCaption()
{
    for (std::size_t i = 0; i < navButtons_.size(); ++i) {
        if (navButtons_[i]->isChecked()) {
            titleBar_->SetTitleText(kPageCaptionText, tr(kNavigation[i].caption));
            return;
        }
    }
}

void MainWindow::On_sigVideoShow()
{
    videoWindow_->setVisible(!videoWindow_->isVisible());
}

void MainWindow::On_sigLanguageChange(LANGUAGE_TYPE LanguageType)
{
    std::unique_ptr<QTranslator> &installed = InstalledTranslator();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString file = FindDataFile(QString::fromLatin1(TranslationFile(LanguageType)));
    if (translator->load(file)) {
        QCoreApplication::installTranslator(translator.get());
        installed = std::move(translator);
    } else {
        qDebug("Translation %s not loaded", qPrintable(file));
    }
    SetTraditionalChineseFont(LanguageType == LANGUAGE_CHINESE_TRAD);
    ui->retranslateUi(this);
    setWindowTitle(QString::fromLatin1(kAppTitle));
    RefreshPageCaption();
    RefreshWorkModeCaption();
    if (offlineStatus_)
        RefreshOfflineStatus();
}

void MainWindow::On_SigUIRefreshAllCfg()
{
    RefreshWorkModeCaption();
}

void MainWindow::On_SigUIRefreshOutputReso()
{
    RefreshWorkModeCaption();
}

void MainWindow::On_sigMachineOnOffLine(bool bOnLine)
{
    onLine_ = bOnLine;
    healthBar_->SetOnLine(bOnLine);
}

void MainWindow::On_sigInquireMachineData()
{
    zq::ResetKeyLamps(core_);
}

void MainWindow::On_sigConnectEthBoard(QString EthIp)
{
    // The system page, built later, learns of the board then.
    ethBoard_ = EthIp;
    if (misc_)
        misc_->EnableEthOutput(EthIp);
    video_->ConnectVideo(EthIp, true);
}

void MainWindow::On_StatusOnLine()
{
    if (onLine_) {
        SetStatusIcon(kNetworkIcon, QString::fromLatin1(blinkPhase_ ? res::kNetReceive : res::kNetTransmit));
        blinkPhase_ = !blinkPhase_;
    } else if (lastOnLine_) {
        SetStatusIcon(kNetworkIcon, QString::fromLatin1(res::kNetError));
    }
    lastOnLine_ = onLine_;
}

void MainWindow::UiRefreshAll()
{
    On_SigUIRefreshAllCfg();
    for (QWidget *page : pages_) {
        if (auto *base = qobject_cast<PageBase *>(page))
            base->RefreshFromRecord();
    }
}

void MainWindow::On_SigUIRefreshSyncLock(int Status)
{
    const bool locked = Status != 0;
    if (!syncLockFirstCall_ && locked == syncLockShown_)
        return;
    syncLockFirstCall_ = false;
    syncLockShown_ = locked;
    SetStatusIcon(kSyncLockIcon, locked ? QString::fromLatin1(res::kSyncLock) : QString());
}

void MainWindow::On_SigUsbNormalToPc(QByteArray Qdata)
{
    if (!isEnabled())
        return;
    keyHandler_->HandleKeyReport(Qdata);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The window is up: the pages not built yet follow, one per turn.
    if (!pagesAfterShow_) {
        pagesAfterShow_ = true;
        pageBuilder_.start();
    }
    QPainter painter(this);
    painter.fillRect(rect(), PaletteColor(QStringLiteral("content")));
    QPen pen{PaletteColor(QStringLiteral("deep"))};
    pen.setWidth(kBorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(
        rect().adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    titleBar_->resize(width(), TitleBar::kBarHeight);
    QMainWindow::resizeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Leaving breaks a running upgrade off at once; the board keeps what it
    // had, so the operator decides.
    const bool upgrading = upgrade_ && upgrade_->IsRunning();
    const int answer =
        upgrading ? CustomMsgBox::Ask(this, tr("Tips"),
                                      tr("The video board is being upgraded. Exit System and break the "
                                         "upgrade off?"),
                                      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
                  : CustomMsgBox::Ask(this, tr("Tips"), tr("Exit System?"),
                                      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    if (upgrading)
        upgrade_->Abort();
    // A project opened or saved by name since start-up is the one recorded now.
    const QString path = ExitSavePath();
    if (!path.isEmpty()) {
        const SaveOutcome saved = keeper_->Save(path);
        if (!saved.saved) {
            qDebug("Save project %s: %s", qPrintable(path), qPrintable(saved.error));
            CustomMsgBox::Ask(this, tr("Tips"),
                              tr("The configuration could not be saved to %1.\n%2\nThe changes are kept "
                                 "and offered at the next start.")
                                  .arg(path, saved.error),
                              QMessageBox::Ok, QMessageBox::Ok);
        }
    }
    // What is still unsaved is on disk before the window goes.
    keeper_->WriteNow();
    keeper_->Flush();
    videoWindow_->close();
    event->accept();
}
