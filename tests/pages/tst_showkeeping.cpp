// Keeping a show on the screens that offer it: the system page's "History…"
// lists the versions (a damaged one as unreadable), shows what changed and
// restores one as a single undo step; the start-up offer shows every recovery
// left behind in turn, what each holds and its comparison, recovers every
// change, "Not Now" keeps it for the next start (a save does not remove it)
// and "Discard" removes it. With ZQ_SHOT_DIR set, pictures of both
// dialogs are saved in each language.

#include "CustomMsgBox.h"
#include "EditPath.h"
#include "HistoryDlg.h"
#include "MainWindow.h"
#include "MiscDlg.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "RecoveryDlg.h"
#include "TestCore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zq;

namespace {

// The edits of an evening: a layer moved, a picture value, an output resolution.
void Edit(MachineData &d)
{
    d.MosaicLayer.Layer[2].HS = 960;
    d.MosaicLayer.Picture[1].Contrast = 77;
    d.M_OutputData.ResoCfg.HAct = 3840;
}

template <class Dialog> Dialog *Open()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Runs `hand` on the dialog of type Dialog once it is open (while `action`
// waits in the dialog's own loop).
template <class Dialog>
bool WithDialog(const std::function<void(Dialog *)> &hand, const std::function<void()> &action)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (Dialog *d = Open<Dialog>()) {
            timer.stop();
            seen = true;
            hand(d);
            // A hand that failed half-way must not leave the test waiting.
            if (d->isVisible())
                d->reject();
        }
    });
    timer.start();
    action();
    return seen;
}

void SaveShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZQ_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class TestShowKeeping : public QObject
{
    Q_OBJECT
public:
    explicit TestShowKeeping(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;
    MachineData &Record() { return core_.Data(); }

private slots:
    void init();
    void cleanup();
    void historyListsRestoresAndUndoes();
    void recoveryOfferedAndAccepted();
    void declinedRecoveryIsOfferedAgain();
    void everyRecoveryIsOffered();
    void savesKeepVersionsAndClearTheRecovery();
    void pictures_data();
    void pictures();

private:
    std::unique_ptr<MainWindow> MakeWindow();
    // The project saved three times more (brightness 1, 2, 3) and a damaged version.
    void MakeHistory();
    // An earlier session that edited the project and was killed.
    void LeaveRecovery();

    std::unique_ptr<QTemporaryDir> programDir_;
    QString project_;
};

void TestShowKeeping::init()
{
    programDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(programDir_->isValid());
    SetProgramDirectory(programDir_->path());
    Record() = MachineData();
    project_ = QDir(programDir_->path()).filePath(QStringLiteral("show.OPrj"));
    QVERIFY(SaveProject(project_, Record()));
    QVERIFY(WriteLastProjectPath(SettingsFilePath(), project_));
}

void TestShowKeeping::cleanup()
{
    SetProgramDirectory(QString());
    programDir_.reset();
}

std::unique_ptr<MainWindow> TestShowKeeping::MakeWindow()
{
    MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    options.keyboardLink.open = [](quint16, quint16) { return false; };
    options.keyboardLink.close = [] {};
    return std::make_unique<MainWindow>(core_, options);
}

void TestShowKeeping::MakeHistory()
{
    MachineData d = Record();
    for (int n = 1; n <= 3; ++n) {
        d.BrightLevel = quint8(n);
        QVERIFY(SaveProjectKeepingHistory(project_, d).saved);
    }
    QFile damaged(QDir(HistoryDirectory(project_)).filePath(QStringLiteral("20200101-000000-000.OPrj")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml version=\"1.0\"?><PROJECTDATA><ALLCONFG><BRIGHT");
    damaged.close();
    Record() = d;
}

void TestShowKeeping::LeaveRecovery()
{
    ProjectKeeper gone(core_, RecoveryDirectory());
    QVERIFY(gone.Start(60000, nullptr));
    const int brightness = Record().BrightLevel;
    QVERIFY(LoadProject(project_, Record()));
    gone.Opened(project_);
    Edit(Record());
    Record().BrightLevel = brightness;
    gone.WriteNow();
    gone.Flush();
    QVERIFY(QFile::exists(gone.OwnFile()));
    Record() = MachineData();
}

// Versions newest first with the damaged one last and not restorable; the
// comparison names exactly the value that differs; a restore is one undo
// step that keeps the state it replaces as a version.
void TestShowKeeping::historyListsRestoresAndUndoes()
{
    MakeHistory();
    auto window = MakeWindow();
    auto *misc = static_cast<MiscDlg *>(window->Page(SystemPage));
    QCOMPARE(misc->HistoryProject(), project_);
    EditPath &edits = window->Edits();
    const int stepsBefore = edits.Stack().count();
    QString asked;

    QVERIFY(WithDialog<HistoryDlg>(
        [&](HistoryDlg *d) {
            // Brightness 2, 1, 0 (the project first saved), then the damaged one.
            QCOMPARE(d->Table()->rowCount(), 4);
            QVERIFY(d->Table()->item(3, 1)->text().startsWith(QStringLiteral("unreadable")));
            d->Table()->selectRow(3);
            QVERIFY(!d->RestoreButton()->isEnabled());
            d->Table()->selectRow(1); // brightness 1
            QVERIFY(d->RestoreButton()->isEnabled());
            QVERIFY2(d->ChangesText().contains(QStringLiteral("1 → 3")), qPrintable(d->ChangesText()));
            // A restore asks first, Cancel the default.
            QVERIFY(WithDialog<CustomMsgBox>(
                [&](CustomMsgBox *box) {
                    asked = box->Text();
                    box->Button(QMessageBox::Ok)->click();
                },
                [&] { d->RestoreButton()->click(); }));
        },
        [&] { misc->HistoryButton()->click(); }));
    QVERIFY2(asked.startsWith(QStringLiteral("Restore the version of")), qPrintable(asked));

    QCOMPARE(Record().BrightLevel, quint8(1));
    QCOMPARE(edits.Stack().count(), stepsBefore + 1);
    // The state the restore replaced is now the newest version.
    const QVector<HistoryVersion> versions = ListHistory(project_);
    QCOMPARE(versions.size(), 5);
    MachineData newest;
    QVERIFY(LoadProject(versions.first().path, newest));
    QCOMPARE(newest.BrightLevel, quint8(3));

    QVERIFY(edits.Undo());
    QCOMPARE(Record().BrightLevel, quint8(3));
    QVERIFY(edits.Redo());
    QCOMPARE(Record().BrightLevel, quint8(1));
}

// The offer names the project and the count, shows the comparison on
// request, and "Recover" puts every edit back and removes the old file.
void TestShowKeeping::recoveryOfferedAndAccepted()
{
    LeaveRecovery();
    MachineData edited = Record();
    Edit(edited);
    auto window = MakeWindow();
    const QVector<RecoveryRecord> left = window->Keeper().LeftBehind();
    QCOMPARE(left.size(), 1);

    QString text, changes;
    QVERIFY(WithDialog<RecoveryDlg>(
        [&](RecoveryDlg *d) {
            text = d->Text();
            QVERIFY(!d->ChangesShown());
            d->ShowChangesButton()->click();
            QVERIFY(d->ChangesShown());
            changes = d->ChangesText();
            d->RecoverButton()->click();
        },
        [&] { window->OfferRecovery(); }));
    QVERIFY2(text.contains(QStringLiteral("show.OPrj")) && text.contains(QStringLiteral("3 change")),
             qPrintable(text));
    QVERIFY2(changes.contains(QStringLiteral("0 → 960")) && changes.contains(QStringLiteral("→ 3840")),
             qPrintable(changes));
    QCOMPARE(CompareProjects(edited, Record(), DiffScope::Carried).Total(), 0);
    QVERIFY(!QFile::exists(left.first().file));
    QVERIFY(window->Keeper().LeftBehind().isEmpty());
    QCOMPARE(window->Keeper().Unsaved(), 3);
}

// "Not Now" changes nothing and the next start offers the same recovery; a
// save does not remove it; "Discard" does, and nothing is offered after.
void TestShowKeeping::declinedRecoveryIsOfferedAgain()
{
    LeaveRecovery();
    for (int start = 0; start < 2; ++start) {
        auto window = MakeWindow();
        QVERIFY(WithDialog<RecoveryDlg>([](RecoveryDlg *d) { d->NotNowButton()->click(); },
                                        [&] { window->OfferRecovery(); }));
        QCOMPARE(Record().M_OutputData.ResoCfg.HAct, MachineData().M_OutputData.ResoCfg.HAct);
    }
    auto window = MakeWindow();
    QVERIFY(window->Keeper().Save(project_).saved);
    QCOMPARE(window->Keeper().LeftBehind().size(), 1);
    QVERIFY(WithDialog<RecoveryDlg>([](RecoveryDlg *d) { d->DiscardButton()->click(); },
                                    [&] { window->OfferRecovery(); }));
    QCOMPARE(Record().M_OutputData.ResoCfg.HAct, MachineData().M_OutputData.ResoCfg.HAct);
    QVERIFY(window->Keeper().LeftBehind().isEmpty());
    QVERIFY(!WithDialog<RecoveryDlg>([](RecoveryDlg *d) { d->reject(); }, [&] { window->OfferRecovery(); }));
}

// Three sessions gone without saving: each is offered in turn, newest first,
// numbered; put off, discarded, recovered. The one put off stays for the
// next start, the discarded one goes, the recovered one is in the record.
void TestShowKeeping::everyRecoveryIsOffered()
{
    for (int n = 1; n <= 3; ++n) {
        Record().BrightLevel = n;
        LeaveRecovery();
        QTest::qWait(5); // apart in time, so that their order is known
    }
    auto window = MakeWindow();
    QCOMPARE(window->Keeper().LeftBehind().size(), 3);
    QStringList texts;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        RecoveryDlg *d = Open<RecoveryDlg>();
        if (!d)
            return;
        texts << d->Text();
        if (texts.size() == 1)
            d->NotNowButton()->click();
        else if (texts.size() == 2)
            d->DiscardButton()->click();
        else
            d->RecoverButton()->click();
    });
    hand.start(10);
    window->OfferRecovery();
    hand.stop();
    QCOMPARE(texts.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(texts[i].contains(QStringLiteral("%1 of 3").arg(i + 1)), qPrintable(texts[i]));
    // The oldest one (brightness 1) was recovered; the newest is still there.
    QCOMPARE(Record().BrightLevel, 1);
    QCOMPARE(Record().M_OutputData.ResoCfg.HAct, quint16(3840));
    const QVector<RecoveryRecord> left = window->Keeper().LeftBehind();
    QCOMPARE(left.size(), 1);
    MachineData kept;
    QBuffer buffer;
    buffer.setData(left.first().project);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(LoadProject(&buffer, kept));
    QCOMPARE(kept.BrightLevel, 3);
}

// The system page's save and the save at exit go through the keeper: each
// keeps the version it replaces, and once saved nothing is left to recover.
// A save that fails keeps the changes for recovery.
void TestShowKeeping::savesKeepVersionsAndClearTheRecovery()
{
    auto window = MakeWindow();
    auto *misc = static_cast<MiscDlg *>(window->Page(SystemPage));
    ProjectKeeper &keeper = window->Keeper();
    Edit(Record());
    keeper.WriteNow();
    keeper.Flush();
    QCOMPARE(keeper.Unsaved(), 3);

    QVERIFY(misc->SaveProjectFile(project_));
    keeper.Flush();
    QCOMPARE(keeper.Unsaved(), 0);
    QVERIFY(!QFile::exists(keeper.OwnFile()));
    QCOMPARE(ListHistory(project_).size(), 1);

    // A save that fails: the changes are written for recovery at once.
    Record().BrightLevel = 9;
    const QString nowhere = QDir(programDir_->path()).filePath(QStringLiteral("gone/show.OPrj"));
    QVERIFY(WithDialog<CustomMsgBox>([](CustomMsgBox *box) { box->Button(QMessageBox::Ok)->click(); },
                                     [&] { QVERIFY(!misc->SaveProjectFile(nowhere)); }));
    keeper.Flush();
    QVERIFY(QFile::exists(keeper.OwnFile()));

    // "Exit System?" Ok: saved to the project opened at start, one more version.
    QVERIFY(WithDialog<CustomMsgBox>([](CustomMsgBox *box) { box->Button(QMessageBox::Ok)->click(); },
                                     [&] { QVERIFY(window->close()); }));
    QCOMPARE(ListHistory(project_).size(), 2);
    MachineData saved;
    QVERIFY(LoadProject(project_, saved));
    QCOMPARE(saved.BrightLevel, quint8(9));
    QVERIFY(!QFile::exists(keeper.OwnFile()));
}

void TestShowKeeping::pictures_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English");
    QTest::newRow("Chinese") << QStringLiteral("Chinese");
    QTest::newRow("ChineseTrad") << QStringLiteral("ChineseTrad");
}

// Both dialogs translated in each language (no English left in the Chinese
// ones), and pictures on request.
void TestShowKeeping::pictures()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(ZQ_QM_DIR "/ORQ_ZQ700_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);
    MakeHistory();
    LeaveRecovery();
    auto window = MakeWindow();
    auto *misc = static_cast<MiscDlg *>(window->Page(SystemPage));
    const bool english = language == QLatin1String("English");

    QVERIFY(WithDialog<HistoryDlg>(
        [&](HistoryDlg *d) {
            d->Table()->selectRow(1);
            QCOMPARE(d->RestoreButton()->text() == QStringLiteral("Restore"), english);
            SaveShot(d, QStringLiteral("history_") + language);
            d->reject();
        },
        [&] { misc->HistoryButton()->click(); }));
    QVERIFY(WithDialog<RecoveryDlg>(
        [&](RecoveryDlg *d) {
            QCOMPARE(d->RecoverButton()->text() == QStringLiteral("Recover"), english);
            SaveShot(d, QStringLiteral("recovery_") + language);
            d->ShowChangesButton()->click();
            SaveShot(d, QStringLiteral("recovery_changes_") + language);
            d->NotNowButton()->click();
        },
        [&] { window->OfferRecovery(); }));
    QCoreApplication::removeTranslator(&translator);
}

ZQ_CORE_TEST_MAIN(TestShowKeeping)
#include "tst_showkeeping.moc"
