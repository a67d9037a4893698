// The main window on the offscreen platform: navigation and captions in the
// three languages, the working-mode caption, the status icons, the start-up
// project, the exit question and the keyboard's icon and key reports. Each
// window is built quiet (no search, no USB) in a program directory of its own.

#include "CustomMsgBox.h"
#include "DestinationDlg.h"
#include "KeyLamps.h"
#include "MainWindow.h"
#include "MiddleHandler.h"
#include "ProgramDirectory.h"
#include "ProjectDiffDlg.h"
#include "ProjectFile.h"
#include "QueuedFrames.h"
#include "ResourcePaths.h"
#include "TestCore.h"
#include "TitleBar.h"
#include "UsbHotplug.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;

namespace {

const QString kNoIcon;
const QString kNetError = QString::fromLatin1(res::kNetError);
const QString kNetRx = QString::fromLatin1(res::kNetReceive);
const QString kNetTx = QString::fromLatin1(res::kNetTransmit);
const QString kSyncLock = QString::fromLatin1(res::kSyncLock);
const QString kKeyboardOk = QString::fromLatin1(res::kKeyboardOk);

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

MachineData Data(int work, int board, int outputMode)
{
    MachineData d;
    d.SystemWork = work;
    d.BoardFlag = quint8(board);
    d.M_OutputData.OutputMode = outputMode;
    return d;
}

// Answers the message boxes that a window opens while `action` runs: the
// texts of the boxes in order, each answered with the next button of
// `answers` (Ok when they run out).
QStringList AnswerBoxes(QList<int> answers, const std::function<void()> &action)
{
    QStringList seen;
    QTimer responder;
    responder.setInterval(10);
    QObject::connect(&responder, &QTimer::timeout, [&] {
        auto *box = qobject_cast<CustomMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->Title() + QLatin1Char('|') + box->Text();
        const auto answer =
            QMessageBox::StandardButton(answers.isEmpty() ? int(QMessageBox::Ok) : answers.takeFirst());
        box->Button(answer)->click();
    });
    responder.start();
    action();
    return seen;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
public:
    explicit TestMainWindow(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void shell();
    void navigation_data();
    void navigation();
    void captionsFollowLanguage();
    void workModeCaption_data();
    void workModeCaption();
    void syncLockIcon_data();
    void syncLockIcon();
    void networkIconBlinks();
    void startupProject_data();
    void startupProject();
    void exitQuestion_data();
    void exitQuestion();
    void keyboard();
    void choosingAProcessorOfflineOffersGoingOnLine();
    void pagesNotShownAreBuiltOnceTheWindowIsUp();

private:
    // A window built quiet in the test's program directory, with a keyboard
    // link whose open succeeds while openSucceeds_ is set.
    std::unique_ptr<MainWindow> MakeWindow();
    // One window for all rows of the running test function, for rows that
    // only report something to it: building the whole window (every page) is
    // the costly part of these tests. Built at the first row; gone before the
    // next test function starts.
    MainWindow *SharedWindow();
    void InstallTranslations();

    std::unique_ptr<QTemporaryDir> programDir_;
    std::unique_ptr<MainWindow> shared_;
    QByteArray sharedFor_;
    bool openSucceeds_ = true;
    QList<QByteArray> usbFrames_;
};

void TestMainWindow::initTestCase()
{
    MiddleHandler *handler = MiddleHandler::GetInstance();
    handler->SetUsbWriter([this](const QByteArray &frame) {
        usbFrames_ << frame;
        return true;
    });
}

void TestMainWindow::cleanupTestCase()
{
    shared_.reset();
}

void TestMainWindow::init()
{
    if (shared_ && sharedFor_ != QTest::currentTestFunction())
        shared_.reset();
    programDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(programDir_->isValid());
    SetProgramDirectory(programDir_->path());
    MiddleHandler::GetInstance()->DefaultMachineData() = MachineData();
    core_.KeyLamps().Keys().fill(KeyLamp());
    core_.KeyLamps().KeyboardLock = false;
    openSucceeds_ = true;
    usbFrames_.clear();
}

void TestMainWindow::cleanup()
{
    SetProgramDirectory(QString());
    programDir_.reset();
}

std::unique_ptr<MainWindow> TestMainWindow::MakeWindow()
{
    MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    options.keyboardLink.open = [this](quint16, quint16) { return openSucceeds_; };
    options.keyboardLink.close = [] {};
    return std::make_unique<MainWindow>(core_, options);
}

MainWindow *TestMainWindow::SharedWindow()
{
    if (!shared_) {
        shared_ = MakeWindow();
        sharedFor_ = QTest::currentTestFunction();
    }
    return shared_.get();
}

void TestMainWindow::InstallTranslations()
{
    const QDir built(QStringLiteral(ZQ_QM_DIR));
    QDir target(programDir_->path());
    QVERIFY(target.mkpath(QStringLiteral("Language")));
    for (const char *file : {kEnglishTranslation, kChineseTranslation, kChineseTradTranslation}) {
        const QString name = QFileInfo(QString::fromLatin1(file)).fileName();
        QVERIFY2(QFile::copy(built.filePath(name), target.filePath(QStringLiteral("Language/") + name)),
                 qPrintable(name));
    }
}

void TestMainWindow::shell()
{
    auto w = MakeWindow();
    QCOMPARE(w->size(), QSize(kWindowWidth, kWindowHeight));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->windowTitle(), QStringLiteral("LED-ZQ770"));

    TitleBar *bar = w->GetTitleBar();
    QCOMPARE(bar->geometry(), QRect(0, 0, kWindowWidth, TitleBar::kBarHeight));
    QCOMPARE(bar->TitleText(kAppTitleText), QStringLiteral("LED-ZQ770"));
    QVERIFY(!bar->IconLabel()->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(w->StatusIconPath(kNetworkIcon), kNetError);
    QCOMPARE(w->StatusIconPath(kKeyboardIcon), kNoIcon);

    // The pages sit below the bar and right of the buttons.
    auto *stack = w->findChild<QStackedWidget *>(QStringLiteral("PageStack"));
    // Pages not built yet are built when asked for.
    for (int i = 0; i < PageCount; ++i)
        QVERIFY(w->Page(PageIndex(i)));
    QCOMPARE(stack->count(), int(PageCount));
    for (int i = 0; i < PageCount; ++i)
        QCOMPARE(stack->widget(i), w->Page(PageIndex(i)));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (QPushButton *b : w->NavigationButtons()) {
        QVERIFY(b->isCheckable());
        QVERIFY(b->autoExclusive());
        QVERIFY(b->width() <= 168 && b->height() <= 67);
        QVERIFY(b->geometry().top() >= TitleBar::kBarHeight);
        QVERIFY(b->geometry().right() < stack->geometry().left());
    }
    QVERIFY(stack->geometry().top() >= TitleBar::kBarHeight - 1);

    // The video window is a window of its own, right half below the bar.
    QVERIFY(w->VideoWindow()->isWindow());
    QCOMPARE(w->VideoWindow()->geometry(), QRect(683, 50, 683, 359));
    QVERIFY(!w->VideoWindow()->isVisible());
    w->On_sigVideoShow();
    QVERIFY(w->VideoWindow()->isVisible());
    w->On_sigVideoShow();
    QVERIFY(!w->VideoWindow()->isVisible());

    w->resize(1500, 800);
    QCOMPARE(bar->geometry(), QRect(0, 0, 1500, TitleBar::kBarHeight));
}

void TestMainWindow::navigation_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("English") << int(LANGUAGE_ENGLISH)
                             << QStringList{"Picture", "Output",        "Input", "Layers",
                                            "Presets", "Communication", "Misc"}
                             << QStringList{"PICTURE",   "OUTPUT", "INPUT", "LAYERS",
                                            "SAVE/LOAD", "COMM.",  "MISC."};
    QTest::newRow("simplified Chinese")
        << int(LANGUAGE_CHINESE)
        << QStringList{"图像设置", "输出设置", "输入设置", "模式", "预设", "通讯设置", "系统设置"}
        << QStringList{"图像设置", "输出设置", "输入设置", "图层模式", "保存/调用", "通讯设置", "系统设置"};
    QTest::newRow("traditional Chinese")
        << int(LANGUAGE_CHINESE_TRAD)
        << QStringList{"影像設定", "輸出設定", "輸入設定", "模式", "預設", "通訊設定", "系統設定"}
        << QStringList{"影像設定", "輸出設定", "輸入設定", "圖層模式", "儲存/調用", "通訊設定", "系統設定"};
    // Without a translation the source texts show: the form's are Chinese.
    QTest::newRow("no translation file")
        << 7 << QStringList{"图像设置", "输出设置", "输入设置", "模式", "预设", "通讯设置", "Misc"}
        << QStringList{"PICTURE", "OUTPUT", "INPUT", "LAYERS", "SAVE/LOAD", "COMM.", "MISC."};
}

void TestMainWindow::navigation()
{
    QFETCH(int, language);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, captions);
    InstallTranslations();
    MainWindow *w = SharedWindow();
    w->On_sigLanguageChange(LANGUAGE_TYPE(language));

    const PageIndex pages[] = {PicturePage, LayoutPage,      InputPage, LayoutPage,
                               PresetPage,  DestinationPage, SystemPage};
    const int layoutModes[] = {-1, 0, -1, 1, -1, -1, -1};
    auto *stack = w->findChild<QStackedWidget *>(QStringLiteral("PageStack"));
    const std::vector<QPushButton *> &nav = w->NavigationButtons();
    QCOMPARE(int(nav.size()), 7);
    for (int i = 0; i < 7; ++i) {
        nav[std::size_t(i)]->click();
        QCOMPARE(nav[std::size_t(i)]->text(), buttons.at(i));
        QVERIFY(nav[std::size_t(i)]->isChecked());
        QCOMPARE(w->GetTitleBar()->TitleText(kPageCaptionText), captions.at(i));
        QCOMPARE(stack->currentWidget(), w->Page(pages[i]));
        if (layoutModes[i] >= 0)
            QCOMPARE(w->LayoutPageMode(), layoutModes[i]);
    }
    for (int i = 0; i < 7; ++i)
        QCOMPARE(int(std::count_if(nav.begin(), nav.end(), [](QPushButton *b) { return b->isChecked(); })),
                 1);
}

void TestMainWindow::captionsFollowLanguage()
{
    InstallTranslations();
    auto w = MakeWindow();
    TitleBar *bar = w->GetTitleBar();
    // Start-up: simplified Chinese, the layout page in output mode.
    QVERIFY(w->NavigationButtons()[1]->isChecked());
    QCOMPARE(w->LayoutPageMode(), 0);
    QCOMPARE(bar->TitleText(kPageCaptionText), QStringLiteral("输出设置"));
    QCOMPARE(bar->TitleText(kWorkModeText), QStringLiteral("拼接模式: DVI"));

    w->NavigationButtons()[4]->click();
    // One switch into each other language; simplified Chinese, the start-up
    // language, is checked before the first.
    const struct {
        LANGUAGE_TYPE language;
        const char *caption;
        const char *workMode;
        const char *placeholder;
    } steps[] = {
        {LANGUAGE_CHINESE, "保存/调用", "拼接模式: DVI", nullptr},
        {LANGUAGE_ENGLISH, "SAVE/LOAD", "Mosaic Mode: DVI", "Preset Source"},
        {LANGUAGE_CHINESE_TRAD, "儲存/調用", "拼接模式: DVI", nullptr},
    };
    for (const auto &step : steps) {
        if (step.language != LANGUAGE_CHINESE)
            w->On_sigLanguageChange(step.language);
        QCOMPARE(bar->TitleText(kPageCaptionText), QString::fromUtf8(step.caption));
        QCOMPARE(bar->TitleText(kWorkModeText), QString::fromUtf8(step.workMode));
        // The page hears of the new language through posted events.
        auto *label = w->Page(PresetPage)->findChild<QLabel *>();
        if (step.placeholder)
            QTRY_COMPARE(label->text(), QString::fromUtf8(step.placeholder));
        else
            QTRY_VERIFY(!label->text().isEmpty() && label->text() != QLatin1String("Preset Source"));
    }
}

void TestMainWindow::workModeCaption_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QString>("caption");

    QTest::newRow("mosaic, four outputs")
        << int(WORKMODE_MOSAIC) << 0 << int(OUTPUTMODE_FOUR) << "Mosaic Mode: DVI";
    QTest::newRow("mosaic, two HDMI outputs")
        << int(WORKMODE_MOSAIC) << 0 << int(OUTPUTMODE_TWO) << "Mosaic Mode: HDMI";
    QTest::newRow("backup, two DP outputs")
        << int(WORKMODE_BACKUP) << 1 << int(OUTPUTMODE_TWO) << "Backup Mode: DP";
    QTest::newRow("HDMI switcher") << int(WORKMODE_SWITCH) << 0 << int(OUTPUTMODE_TWO)
                                   << "HDMI Switcher: HDMI";
    QTest::newRow("DP switcher") << int(WORKMODE_SWITCH) << 1 << int(OUTPUTMODE_TWO)
                                 << "DP Switcher Mode: DP";
    QTest::newRow("switcher board 4, two outputs")
        << int(WORKMODE_SWITCH) << 4 << int(OUTPUTMODE_TWO) << "Switcher Mode";
    QTest::newRow("switcher board 4, four outputs")
        << int(WORKMODE_SWITCH) << 4 << int(OUTPUTMODE_FOUR) << "Switcher Mode: DVI";
    QTest::newRow("unknown board in switcher")
        << int(WORKMODE_SWITCH) << 2 << int(OUTPUTMODE_FOUR) << ": DVI";
    QTest::newRow("unknown working mode") << int(3) << 0 << int(OUTPUTMODE_TWO) << ": HDMI";
    QTest::newRow("unknown output mode") << int(WORKMODE_BACKUP) << 0 << int(5) << "Backup Mode";
}

void TestMainWindow::workModeCaption()
{
    QFETCH(int, work);
    QFETCH(int, board);
    QFETCH(int, outputMode);
    QFETCH(QString, caption);
    const MachineData data = Data(work, board, outputMode);
    // No translation files here: the window installs none.
    MainWindow *w = SharedWindow();
    QCOMPARE(MainWindow::WorkModeCaption(data), caption);

    // The window shows it once the processor's output mode is reported (no
    // two rows in a row have the same caption, so each row's report shows).
    MiddleHandler::GetInstance()->DefaultMachineData() = data;
    emit MiddleHandler::GetInstance()->SigUIRefreshOutputReso();
    QCOMPARE(w->GetTitleBar()->TitleText(kWorkModeText), caption);
}

void TestMainWindow::syncLockIcon_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QStringList>("icons");

    QTest::newRow("first report: free run") << QList<int>{0} << QStringList{kNoIcon};
    QTest::newRow("lock, free run") << QList<int>{1, 0} << QStringList{kSyncLock, kNoIcon};
    QTest::newRow("genlock counts as locked")
        << QList<int>{2, 1, 0, 2} << QStringList{kSyncLock, kSyncLock, kNoIcon, kSyncLock};
}

void TestMainWindow::syncLockIcon()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QStringList, icons);
    // Each row's first status sets the icon whatever the one before.
    MainWindow *w = SharedWindow();
    for (int i = 0; i < statuses.size(); ++i) {
        emit MiddleHandler::GetInstance()->SigUIRefreshSyncLock(statuses.at(i));
        QCOMPARE(w->StatusIconPath(kSyncLockIcon), icons.at(i));
        QCOMPARE(w->GetTitleBar()->StatusLabel(kSyncLockIcon)->pixmap(Qt::ReturnByValue).isNull(),
                 icons.at(i).isEmpty());
    }
}

void TestMainWindow::networkIconBlinks()
{
    auto w = MakeWindow();
    QVERIFY(w->StatusTimer().isActive());
    QCOMPARE(w->StatusTimer().interval(), kStatusTickMs);

    const struct {
        bool onLine;
        QString icon;
    } ticks[] = {
        {false, kNetError}, {true, kNetTx},     {true, kNetRx}, {true, kNetTx},
        {false, kNetError}, {false, kNetError}, {true, kNetRx}, {true, kNetTx},
    };
    for (const auto &t : ticks) {
        w->On_sigMachineOnOffLine(t.onLine);
        w->On_StatusOnLine();
        QCOMPARE(w->StatusIconPath(kNetworkIcon), t.icon);
    }
    // The timer drives it.
    w->On_sigMachineOnOffLine(true);
    const QString before = w->StatusIconPath(kNetworkIcon);
    QTRY_VERIFY_WITH_TIMEOUT(w->StatusIconPath(kNetworkIcon) != before, 3000);
}

void TestMainWindow::startupProject_data()
{
    QTest::addColumn<QString>("settings"); // "" none, "project", "missing", "empty"
    QTest::addColumn<bool>("fallback");    // PRO.xml in the program directory
    QTest::addColumn<QString>("caption");

    // Which file is chosen is StartupProjectPath's, tested by its own table
    // (tst_project); these rows show that the window reads the settings file
    // and the program directory's PRO.xml and shows what it loaded. Each row
    // builds a whole window.
    QTest::newRow("last project wins over PRO.xml") << "project" << true << "HDMI Switcher: HDMI";
    QTest::newRow("PRO.xml only: read, settings not written") << "" << true << "Backup Mode: DVI";
}

void TestMainWindow::startupProject()
{
    QFETCH(QString, settings);
    QFETCH(bool, fallback);
    QFETCH(QString, caption);

    const QDir dir(programDir_->path());
    QTemporaryDir elsewhere;
    const QString project = QDir(elsewhere.path()).filePath(QStringLiteral("show.OPrj"));
    QVERIFY(SaveProject(project, Data(WORKMODE_SWITCH, 0, OUTPUTMODE_TWO)));
    if (fallback)
        QVERIFY(
            SaveProject(dir.filePath(QStringLiteral("PRO.xml")), Data(WORKMODE_BACKUP, 0, OUTPUTMODE_FOUR)));
    if (settings == QLatin1String("project"))
        QVERIFY(WriteLastProjectPath(SettingsFilePath(), project));
    else if (settings == QLatin1String("missing"))
        QVERIFY(WriteLastProjectPath(SettingsFilePath(), project + QStringLiteral(".gone")));
    else if (settings == QLatin1String("empty"))
        QVERIFY(WriteLastProjectPath(SettingsFilePath(), QString()));
    QCOMPARE(QFileInfo(SettingsFilePath()).dir(), dir);

    auto w = MakeWindow();
    QCOMPARE(w->GetTitleBar()->TitleText(kWorkModeText), caption);
    // Start-up reads; it writes nothing.
    QCOMPARE(QFileInfo::exists(SettingsFilePath()), !settings.isEmpty());
}

void TestMainWindow::exitQuestion_data()
{
    QTest::addColumn<QString>("settings"); // "project", "unwritable" or "" (no settings file)
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("boxes");

    using Buttons = QList<int>;
    QTest::newRow("Cancel saves nothing") << "project" << Buttons{QMessageBox::Cancel} << false << false << 1;
    QTest::newRow("Ok saves to the last project")
        << "project" << Buttons{QMessageBox::Ok} << true << true << 1;
    QTest::newRow("Ok without a last project saves nothing")
        << "" << Buttons{QMessageBox::Ok} << true << false << 1;
    QTest::newRow("a failed save is told before closing")
        << "unwritable" << Buttons{QMessageBox::Ok, QMessageBox::Ok} << true << false << 2;
}

void TestMainWindow::exitQuestion()
{
    QFETCH(QString, settings);
    QFETCH(QList<int>, answers);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QFETCH(int, boxes);

    QTemporaryDir elsewhere;
    const QString project = QDir(elsewhere.path()).filePath(QStringLiteral("show.OPrj"));
    QVERIFY(SaveProject(project, MachineData()));
    const QByteArray before = ReadAll(project);
    const QString target = settings == QLatin1String("unwritable")
                               ? QDir(elsewhere.path()).filePath(QStringLiteral("no/such/dir/show.OPrj"))
                               : project;
    if (!settings.isEmpty())
        QVERIFY(WriteLastProjectPath(SettingsFilePath(), target));

    // The question and the save read the settings when the window closes, so
    // the rows share one window; a closed window is only hidden.
    MainWindow *w = SharedWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    MiddleHandler::GetInstance()->DefaultMachineData().BrightLevel = 33;

    bool result = false;
    const QStringList seen = AnswerBoxes(answers, [&] { result = w->close(); });

    QCOMPARE(result, closed);
    QCOMPARE(w->isVisible(), !closed);
    QCOMPARE(seen.size(), boxes);
    QCOMPARE(seen.first(), QStringLiteral("Tips|Exit System?"));
    if (boxes > 1) {
        QVERIFY2(seen.at(1).startsWith(QStringLiteral("Tips|")), qPrintable(seen.at(1)));
        QVERIFY2(seen.at(1).contains(target), qPrintable(seen.at(1)));
    }
    MachineData reread;
    QVERIFY(LoadProject(project, reread));
    QCOMPARE(reread.BrightLevel, saved ? 33 : MachineData().BrightLevel);
    if (!saved)
        QCOMPARE(ReadAll(project), before);
}

void TestMainWindow::keyboard()
{
    auto w = MakeWindow();
    const auto ids = std::make_pair(kKeyboardVendorId, kKeyboardProductId);

    openSucceeds_ = false;
    QVERIFY(!w->HandleUsbDevice(ids.first, ids.second, false));
    QCOMPARE(w->StatusIconPath(kKeyboardIcon), kNoIcon);
    openSucceeds_ = true;
    QVERIFY(!w->HandleUsbDevice(0x1234, ids.second, false));
    QCOMPARE(w->StatusIconPath(kKeyboardIcon), kNoIcon);
    QVERIFY(w->HandleUsbDevice(ids.first, ids.second, false));
    QCOMPARE(w->StatusIconPath(kKeyboardIcon), kKeyboardOk);
    // A failed reopen leaves the icon as it was.
    openSucceeds_ = false;
    QVERIFY(!w->HandleUsbDevice(ids.first, ids.second, false));
    QCOMPARE(w->StatusIconPath(kKeyboardIcon), kKeyboardOk);
    QVERIFY(w->HandleUsbDevice(ids.first, ids.second, true));
    QCOMPARE(w->StatusIconPath(kKeyboardIcon), kNoIcon);

    // Key reports reach the key handling only while the window is enabled.
    QByteArray key5(kKeyReportSize, '\0');
    key5[0] = 0x20;
    usbFrames_.clear();
    w->setEnabled(false);
    emit MiddleHandler::GetInstance()->SigUsbNormalToPc(key5);
    QVERIFY(usbFrames_.isEmpty());
    QCOMPARE(core_.KeyLamps().Key(5)->State, kLampStateNormal);
    w->setEnabled(true);
    emit MiddleHandler::GetInstance()->SigUsbNormalToPc(key5);
    QCOMPARE(usbFrames_.size(), kLampBitmapCount);
    QCOMPARE(core_.KeyLamps().Key(5)->State, kLampStateSelected);

    // Before a read-back the keyboard's lamps are reset.
    usbFrames_.clear();
    w->On_sigInquireMachineData();
    QCOMPARE(usbFrames_.size(), kLampBitmapCount);
    QCOMPARE(usbFrames_.at(2).mid(6, kLampBitmapSize), QByteArray(kLampBitmapSize, char(0xFF)));
}

// Offline, the operator's choice of a processor is the way on line: its
// read-back and the comparison follow, and declining keeps the project
// offline. On line, a choice only reads the processor back, as always.
void TestMainWindow::choosingAProcessorOfflineOffersGoingOnLine()
{
    std::unique_ptr<MainWindow> w = MakeWindow();
    Core &core = core_;
    const QString ip = QStringLiteral("192.168.1.5");
    MachineEntry entry;
    entry.IpAddr = ip;
    CoreTestAccess::Machines(core).Append(entry);
    core.Handler().SetCurrentMachine(ip);
    auto *destination = qobject_cast<DestinationDlg *>(w->Page(DestinationPage));
    QVERIFY(destination);
    const QString inquire = QString::asprintf("%04x@", op::Inquire) + ip;

    TakeQueuedFrames(core);
    emit destination->SigMachineChosen(ip);
    QVERIFY(!FrameTexts(TakeQueuedFrames(core)).contains(inquire));

    core.WorkOffline(QStringLiteral("show.OPrj"));
    core.Data().MosaicLayer.Layer[1].HS = 1920;
    emit destination->SigMachineChosen(ip);
    QVERIFY(FrameTexts(TakeQueuedFrames(core)).contains(inquire));
    QString shown;
    QTimer responder;
    responder.setInterval(10);
    connect(&responder, &QTimer::timeout, [&] {
        auto *box = qobject_cast<ProjectDiffDlg *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown = box->Text();
        box->Button(QMessageBox::Cancel)->click();
    });
    responder.start();
    core.ProcessorData().MosaicLayer.Layer[1].HS = 0;
    emit core.Handler().SigUIRefreshRequstCmdEnd();
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY2(shown.startsWith(QStringLiteral("Go on line and send this project to the processor?")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Layer 2 Hpos 0 \u2192 1920")), qPrintable(shown));
    QVERIFY(core.IsOffline());
    QVERIFY(TakeQueuedFrames(core).isEmpty());

    core.GoOnline();
    core.Handler().SetCurrentMachine(QString());
}

// The window shows with the output and communication pages only; the others
// are built after it is up, in the stack's order, or at once when the
// operator asks for one first.
void TestMainWindow::pagesNotShownAreBuiltOnceTheWindowIsUp()
{
    auto w = MakeWindow();
    auto *stack = w->findChild<QStackedWidget *>(QStringLiteral("PageStack"));
    for (int i = 0; i < PageCount; ++i)
        QCOMPARE(w->IsPageBuilt(PageIndex(i)), i == LayoutPage || i == DestinationPage);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->currentWidget(), w->Page(LayoutPage));

    // A click before the page was built: it is built and shown at once.
    w->NavigationButtons()[0]->click(); // picture
    QVERIFY(w->IsPageBuilt(PicturePage));
    QCOMPARE(stack->currentWidget(), w->Page(PicturePage));
    QCOMPARE(stack->indexOf(w->Page(PicturePage)), 0);
    QVERIFY(!w->IsPageBuilt(SystemPage));

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_COMPARE(stack->count(), int(PageCount));
    for (int i = 0; i < PageCount; ++i)
        QCOMPARE(stack->widget(i), w->Page(PageIndex(i)));
    QCOMPARE(stack->currentWidget(), w->Page(PicturePage));
}

ZQ_CORE_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
