// Never losing a show to a crash, and never offering what was not changed,
// end to end. The program runs in a program directory of its own with the
// project "show.OPrj"; the processor it finds (zq770-sim) holds that show
// with other settings (a layer moved, a crop, a picture value, an output
// resolution), so reading it back changes the record, which is not an edit.
//
// The real program reads the processor back and is killed: it wrote nothing
// for recovery, and the next start offers nothing. The main window in this
// process reads it back too, the operator moves a layer (an edit through the
// edit path, which the processor acknowledges and reports), and the window
// goes without saving: the next start offers exactly that edit, recovers it,
// and a clean exit leaves no recovery file.

#include "Lab.h"

#include "CustomMsgBox.h"
#include "EditPath.h"
#include "MainWindow.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "RecoveryDlg.h"
#include "SimDefaults.h"
#include "TestCore.h"
#include "TypedSends.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <functional>

namespace {

const QString kSim = QStringLiteral("192.168.1.5");
constexpr int kReadBackMs = 45000;
// Unsaved changes are written every second here; a read-back taken for
// changes would be on disk well within this.
constexpr int kQuietMs = 6000;
constexpr quint32 kMovedTo = 1234;

void Edit(MachineData &d)
{
    d.MosaicLayer.Layer[1].HS = 960;
    d.InputCrop[0].HAct[0][0] = 1280;
    d.MosaicLayer.Picture[0].Brightness = 70;
    d.M_OutputData.ResoCfg.HAct = 2560;
}

QStringList RecoveryFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.zqrec")}, QDir::Files | QDir::System);
}

// Whether the simulator has recorded an inquiry (the read-back's request).
bool Inquired(const QString &record)
{
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    while (!f.atEnd()) {
        if (f.readLine().startsWith("0600 "))
            return true;
    }
    return false;
}

zq::MainWindowOptions WindowOptions(bool search)
{
    zq::MainWindowOptions options;
    options.searchProcessors = search;
    options.openKeyboard = false;
    options.keyboardLink.open = [](quint16, quint16) { return false; };
    options.keyboardLink.close = [] {};
    return options;
}

// Answers every dialog of type Dialog that opens while it lives.
template <class Dialog> class DialogHand
{
public:
    explicit DialogHand(std::function<void(Dialog *)> hand) : hand_(std::move(hand))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<Dialog *>(w);
                if (d && d->isVisible()) {
                    ++seen;
                    hand_(d);
                }
            }
        });
        timer_.start(10);
    }
    int seen = 0;

private:
    std::function<void(Dialog *)> hand_;
    QTimer timer_;
};

} // namespace

class TestLabRecovery : public QObject
{
    Q_OBJECT
public:
    explicit TestLabRecovery(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void init();
    void cleanup();
    void readBackAloneLeavesNothing();
    void editKeptThroughACrashAndRecovered();

private:
    std::unique_ptr<Lab> lab_;
    std::unique_ptr<QTemporaryDir> programDir_;
    QString project_;
    QString recoveryDir_;
    QString simRecord_;
    MachineData saved_;
    MachineData onProcessor_;
};

void TestLabRecovery::init()
{
    lab_ = std::make_unique<Lab>();
    if (!lab_->IsUp())
        QSKIP("not inside a lab");
    programDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(programDir_->isValid());
    const QDir dir(programDir_->path());

    // The saved show, and the processor holding it with other settings.
    saved_ = sim::BelievableMachineData();
    onProcessor_ = saved_;
    Edit(onProcessor_);
    project_ = dir.filePath(QStringLiteral("show.OPrj"));
    QVERIFY(SaveProject(project_, saved_));
    const QString state = dir.filePath(QStringLiteral("on-processor.OPrj"));
    QVERIFY(SaveProject(state, onProcessor_));
    simRecord_ = dir.filePath(QStringLiteral("sim.rec"));
    QProcess *sim = lab_->Start(QStringLiteral("sim1"), BuiltProgram("ZQ_SIM"),
                                {QStringLiteral("--ip"), kSim, QStringLiteral("--mac"),
                                 QStringLiteral("02:00:00:00:00:21"), QStringLiteral("--state"), state,
                                 QStringLiteral("--record"), simRecord_});
    QVERIFY(lab_->WaitForUdpPort(QStringLiteral("sim1"), 61214));
    QCOMPARE(sim->state(), QProcess::Running);

    // Settings, project and recovery files are this test's; unsaved changes
    // are written each second.
    SetProgramDirectory(dir.path());
    QVERIFY(WriteLastProjectPath(SettingsFilePath(), project_));
    {
        QSettings settings(dir.filePath(QStringLiteral("zq770.ini")), QSettings::IniFormat);
        settings.setValue(QLatin1String(kAutosaveSecondsKey), 1);
    }
    recoveryDir_ = dir.filePath(QStringLiteral("recovery"));
}

void TestLabRecovery::cleanup()
{
    SetProgramDirectory(QString());
    lab_.reset();
    programDir_.reset();
}

// The real program reads the processor back, and nothing is written for
// recovery: the read-back is the processor's, not an edit. Killed, it leaves
// nothing for the next start to offer.
void TestLabRecovery::readBackAloneLeavesNothing()
{
    const QString program = QDir(programDir_->path()).filePath(QStringLiteral("zq770"));
    QVERIFY(QFile::copy(QStringLiteral(ZQ_APP_PATH), program));
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=false"));
    app.setProcessEnvironment(env);
    app.start(program, QStringList());
    QVERIFY(app.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(Inquired(simRecord_), kReadBackMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(app.state(), QProcess::Running);
    QCOMPARE(RecoveryFiles(recoveryDir_), QStringList());

    ::kill(pid_t(app.processId()), SIGKILL);
    QVERIFY(app.waitForFinished(10000));
    QCOMPARE(app.exitStatus(), QProcess::CrashExit);
    MachineData untouched;
    QVERIFY(LoadProject(project_, untouched));
    QCOMPARE(CompareProjects(saved_, untouched, DiffScope::Carried).Total(), 0);

    core_.Data() = MachineData();
    MainWindow window(core_, WindowOptions(false));
    QVERIFY(window.Keeper().LeftBehind().isEmpty());
    DialogHand<RecoveryDlg> hand([](RecoveryDlg *d) { d->reject(); });
    window.OfferRecovery();
    QCOMPARE(hand.seen, 0);
}

// One edit after the read-back: the processor acknowledges and reports it,
// and it alone is unsaved. The window goes without saving (its session ends
// as a crash would end it, leaving its file); the next start offers that one
// change, recovers it, and its clean exit leaves no recovery file behind.
void TestLabRecovery::editKeptThroughACrashAndRecovered()
{
    core_.Data() = MachineData();
    {
        MainWindow window(core_, WindowOptions(true));
        QTRY_COMPARE_WITH_TIMEOUT(core_.CurrentIp(), kSim, kReadBackMs);
        QTRY_COMPARE_WITH_TIMEOUT(core_.Data().M_OutputData.ResoCfg.HAct,
                                  onProcessor_.M_OutputData.ResoCfg.HAct, kReadBackMs);
        QTest::qWait(kQuietMs);
        window.Keeper().WriteNow();
        window.Keeper().Flush();
        QCOMPARE(window.Keeper().Unsaved(), 0);
        QCOMPARE(RecoveryFiles(recoveryDir_), QStringList());

        const bool sent = window.Edits().Change<quint32>(
            QStringLiteral("Layer 4 Hpos"),
            [](MachineData &d) -> quint32 & { return d.MosaicLayer.Layer[3].HS; }, kMovedTo,
            [](zq::Core &core, const MachineData &d) {
                return zq::SendLayerSet(core, LAYERSET_GEOMETRY, 3, d.MosaicLayer.Layer[3]);
            });
        QVERIFY(sent);
        // The processor's report of the moved layer is not taken for its own
        // change.
        QTest::qWait(kQuietMs);
        QCOMPARE(core_.Data().MosaicLayer.Layer[3].HS, kMovedTo);
        window.Keeper().WriteNow();
        window.Keeper().Flush();
        QCOMPARE(window.Keeper().Unsaved(), 1);
        QCOMPARE(RecoveryFiles(recoveryDir_).size(), 1);
    }
    QCOMPARE(RecoveryFiles(recoveryDir_).size(), 1);

    core_.Data() = MachineData();
    MainWindow window(core_, WindowOptions(false));
    QString changes;
    DialogHand<RecoveryDlg> hand([&](RecoveryDlg *d) {
        d->ShowChangesButton()->click();
        changes = d->ChangesText();
        d->RecoverButton()->click();
    });
    window.OfferRecovery();
    QCOMPARE(hand.seen, 1);
    QVERIFY2(changes.contains(QStringLiteral("\u2192 1234")), qPrintable(changes));
    QCOMPARE(core_.Data().MosaicLayer.Layer[3].HS, kMovedTo);
    window.Keeper().Flush();
    QCOMPARE(window.Keeper().Unsaved(), 1);

    DialogHand<CustomMsgBox> exitOk([](CustomMsgBox *box) { box->Button(QMessageBox::Ok)->click(); });
    QVERIFY(window.close());
    QCOMPARE(RecoveryFiles(recoveryDir_), QStringList());
    MachineData savedAtExit;
    QVERIFY(LoadProject(project_, savedAtExit));
    QCOMPARE(savedAtExit.MosaicLayer.Layer[3].HS, kMovedTo);
}

// The window reads a processor back: frames must go out.
ZQ_CORE_TEST_MAIN_SENDING(TestLabRecovery)
#include "tst_lab_recovery.moc"
