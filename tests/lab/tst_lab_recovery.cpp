// Never losing a show to a crash, end to end. The real program runs in a
// program directory of its own with the project "show.OPrj"; the processor it
// finds (zq770-sim) holds that show with an evening's edits (a layer moved, a
// crop, a picture value, an output resolution), so reading it back leaves the
// record with changes the project does not have. The program writes them for
// recovery, is killed with SIGKILL, and the next start (the main window in
// this process, over the same directory, with no processor) offers them;
// accepting restores every one.

#include "Lab.h"

#include "MainWindow.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "RecoveryDlg.h"
#include "SimDefaults.h"
#include "TestCore.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <csignal>

namespace {

const QString kSim = QStringLiteral("192.168.1.5");
constexpr int kWriteMs = 45000;

void Edit(MachineData &d)
{
    d.MosaicLayer.Layer[1].HS = 960;
    d.InputCrop[0].HAct[0][0] = 1280;
    d.MosaicLayer.Picture[0].Brightness = 70;
    d.M_OutputData.ResoCfg.HAct = 2560;
}

// The newest recovery file in `dir` and what it holds; empty when none.
QString NewestRecovery(const QString &dir, RecoveryRecord *record)
{
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.zqrec")}, QDir::Files, QDir::Time);
    for (const QFileInfo &f : files) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly) && DecodeRecovery(file.readAll(), record, nullptr))
            return f.filePath();
    }
    return QString();
}

} // namespace

class TestLabRecovery : public QObject
{
    Q_OBJECT
public:
    explicit TestLabRecovery(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;

private slots:
    void killedAfterEditsAndRecovered();
};

void TestLabRecovery::killedAfterEditsAndRecovered()
{
    Lab lab;
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QTemporaryDir programDir;
    QVERIFY(programDir.isValid());
    const QDir dir(programDir.path());

    // The saved show, and the processor holding it with the edits.
    const MachineData saved = sim::BelievableMachineData();
    MachineData edited = saved;
    Edit(edited);
    const QString project = dir.filePath(QStringLiteral("show.OPrj"));
    QVERIFY(SaveProject(project, saved));
    const QString onProcessor = dir.filePath(QStringLiteral("on-processor.OPrj"));
    QVERIFY(SaveProject(onProcessor, edited));
    QProcess *sim = lab.Start(QStringLiteral("sim1"), BuiltProgram("ZQ_SIM"),
                              {QStringLiteral("--ip"), kSim, QStringLiteral("--mac"),
                               QStringLiteral("02:00:00:00:00:21"), QStringLiteral("--state"), onProcessor});
    QVERIFY(lab.WaitForUdpPort(QStringLiteral("sim1"), 61214));
    QCOMPARE(sim->state(), QProcess::Running);

    // The program in a directory of its own: its settings, project and
    // recovery files are this test's; unsaved changes are written each second.
    const QString program = dir.filePath(QStringLiteral("zq770"));
    QVERIFY(QFile::copy(QStringLiteral(ZQ_APP_PATH), program));
    SetProgramDirectory(dir.path());
    QVERIFY(WriteLastProjectPath(SettingsFilePath(), project));
    {
        QSettings settings(dir.filePath(QStringLiteral("zq770.ini")), QSettings::IniFormat);
        settings.setValue(QLatin1String(kAutosaveSecondsKey), 1);
    }
    QProcess app;
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=false"));
    app.setProcessEnvironment(env);
    app.start(program, QStringList());
    QVERIFY(app.waitForStarted());

    // It finds the processor, reads it back and writes what differs from the
    // project: the four edits.
    const QString recoveryDir = dir.filePath(QStringLiteral("recovery"));
    RecoveryRecord written;
    QTRY_VERIFY_WITH_TIMEOUT(!NewestRecovery(recoveryDir, &written).isEmpty() && written.changes == 4,
                             kWriteMs);
    QCOMPARE(written.projectPath, project);

    ::kill(pid_t(app.processId()), SIGKILL);
    QVERIFY(app.waitForFinished(10000));
    QCOMPARE(app.exitStatus(), QProcess::CrashExit);
    MachineData untouched;
    QVERIFY(LoadProject(project, untouched));
    QCOMPARE(CompareProjects(saved, untouched, DiffScope::Carried).Total(), 0);

    // The next start, with no processor: the offer, its comparison, and Recover.
    core_.Data() = MachineData();
    zq::MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    options.keyboardLink.open = [](quint16, quint16) { return false; };
    options.keyboardLink.close = [] {};
    MainWindow window(core_, options);
    QString changes;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *offer = qobject_cast<RecoveryDlg *>(w);
            if (!offer || !offer->isVisible())
                continue;
            hand.stop();
            offer->ShowChangesButton()->click();
            changes = offer->ChangesText();
            offer->RecoverButton()->click();
        }
    });
    hand.start(10);
    window.OfferRecovery();
    QVERIFY2(changes.contains(QStringLiteral("0 \u2192 960")), qPrintable(changes));
    QVERIFY2(changes.contains(QStringLiteral("\u2192 1280")), qPrintable(changes));
    QVERIFY2(changes.contains(QStringLiteral("\u2192 70")), qPrintable(changes));
    QVERIFY2(changes.contains(QStringLiteral("\u2192 2560")), qPrintable(changes));

    const MachineData &record = core_.Data();
    QCOMPARE(record.MosaicLayer.Layer[1].HS, 960u);
    QCOMPARE(record.InputCrop[0].HAct[0][0], quint16(1280));
    QCOMPARE(record.MosaicLayer.Picture[0].Brightness, edited.MosaicLayer.Picture[0].Brightness);
    QCOMPARE(record.M_OutputData.ResoCfg.HAct, edited.M_OutputData.ResoCfg.HAct);
    QCOMPARE(CompareProjects(edited, record, DiffScope::Carried).Total(), 0);
    SetProgramDirectory(QString());
}

ZQ_CORE_TEST_MAIN(TestLabRecovery)
#include "tst_lab_recovery.moc"
