// zq770ctl against zq770-sim in a lab: what an integrator's script sees on its
// standard output, its standard error and in the exit code, and what reaches
// the processor (the simulator's record of received frames).

#include "Lab.h"

#include "CommandCatalogue.h"
#include "ProjectFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// kFar and kFarMac describe sim2, the processor outside the PC's subnet, which is started only in
// the last test.
const QString kSim = QStringLiteral("192.168.1.5");
const QString kFar = QStringLiteral("10.0.0.5");
const QString kFarMac = QStringLiteral("02:00:00:00:00:25");
// Upper bound on one zq770ctl run; after that it is killed.
constexpr int kCtlTimeoutMs = 60000;
// Simulators are given this pause instead of a port wait, then checked to be still running.
constexpr int kSimStartMs = 700;

struct Run {
    // -1 means the run did not end normally, for example when it was killed.
    int code = -1;
    QString out;
    QString err;
};

Run Ctl(const QStringList &args)
{
    QProcess ctl;
    ctl.start(BuiltProgram("ZQ_CTL"), args);
    if (!ctl.waitForFinished(kCtlTimeoutMs)) {
        ctl.kill();
        // Waiting again after kill lets the process be reaped before its output is read; its
        // status is then not NormalExit, so the code is -1.
        ctl.waitForFinished();
    }
    return {ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1,
            QString::fromUtf8(ctl.readAllStandardOutput()), QString::fromUtf8(ctl.readAllStandardError())};
}

QString Describe(const Run &r)
{
    // stderr is cut to 2000 characters because verbose runs log every frame.
    return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(r.code).arg(r.out, r.err.left(2000));
}

// Opcodes of the frames the simulator received, in order.
QStringList Received(const QString &record)
{
    QStringList opcodes;
    for (const QString &line : ReadLines(record))
        opcodes << line.left(4);
    return opcodes;
}

} // namespace

class TestLabCtl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpListsTheExitCodes();
    void quietUnlessVerbose();
    void unloadableProjectIsRefusedBeforeAnythingIsSent_data();
    void unloadableProjectIsRefusedBeforeAnythingIsSent();
    void diffShowsWhatSendingWouldChangeAndSendsNothing();
    void silentProcessorEndsWithinTheDefaultTimeout();
    void discoverPrintsJsonWhenAsked();
    void discoverNamesAProcessorThatDidNotTakeItsAddress();

private:
    Lab lab;
    QTemporaryDir dir;
    QString record;
};

void TestLabCtl::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    // Fails with a plain message if the tool was not built, instead of every later run failing
    // with -1.
    QVERIFY2(QFile::exists(BuiltProgram("ZQ_CTL")), "zq770ctl is not built");
    record = dir.filePath("sim1.record");
    QProcess *sim = lab.Start("sim1", BuiltProgram("ZQ_SIM"),
                              {"--ip", kSim, "--mac", "02:00:00:00:00:15", "--record", record});
    QTest::qWait(kSimStartMs);
    // A simulator that could not start would have exited within the pause.
    QCOMPARE(sim->state(), QProcess::Running);
}

void TestLabCtl::helpListsTheExitCodes()
{
    const Run r = Ctl({"--help"});
    QCOMPARE(r.code, 0);
    // The help must list exit codes 0 to 5, each as "N  text".
    for (const char *line : {"0  done", "1  wrong command line", "2  no processor answered",
                             "3  a project file cannot be read", "4  the PC's own address", "5  discover:"})
        QVERIFY2(r.out.contains(QLatin1String(line)), qPrintable(r.out));
    // "default 10" is the default timeout in seconds, which
    // silentProcessorEndsWithinTheDefaultTimeout relies on.
    QVERIFY(r.out.contains("default 10"));
}

void TestLabCtl::quietUnlessVerbose()
{
    const Run quiet = Ctl({"readback", "--ip", kSim});
    QVERIFY2(quiet.code == 0, qPrintable(Describe(quiet)));
    QVERIFY2(quiet.out.startsWith("working mode:"), qPrintable(Describe(quiet)));
    QVERIFY2(quiet.err.isEmpty(), qPrintable(Describe(quiet)));

    // Both spellings of the flag must leave stdout byte-for-byte the same and put the send log on
    // stderr only.
    for (const char *flag : {"-v", "--verbose"}) {
        const Run loud = Ctl({"readback", "--ip", kSim, flag});
        QVERIFY2(loud.code == 0, qPrintable(Describe(loud)));
        QCOMPARE(loud.out, quiet.out); // the log never mixes into what scripts parse
        QVERIFY2(loud.err.contains(QStringLiteral("Send CommandType:%1").arg(SEND_INQUIRECMD)),
                 qPrintable(loud.err.left(2000)));
    }
}

void TestLabCtl::unloadableProjectIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("command");
    // Rows with empty content stand for a missing file: the old file is removed and nothing is
    // written.
    QTest::addColumn<QByteArray>("content"); // empty: no such file

    // Four broken inputs for each of the two commands, eight rows in all.
    for (const char *command : {"send-project", "diff"}) {
        QTest::addRow("%s, missing file", command) << command << QByteArray();
        QTest::addRow("%s, not XML", command) << command << QByteArray("PROJECTDATA 1 2 3");
        QTest::addRow("%s, truncated", command) << command << QByteArray("<PROJECTDATA><ALLCONFG><BRIGHT");
        QTest::addRow("%s, another document", command)
            << command << QByteArray("<?xml version=\"1.0\"?><PROJECTPATH>/x.OPrj</PROJECTPATH>");
    }
}

void TestLabCtl::unloadableProjectIsRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, content);
    const QString path = dir.filePath("broken.OPrj");
    // Removes the previous row's file so the missing-file rows really have no file.
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The baseline, followed by a 300 ms wait, shows that not one frame reached the simulator.
    const int before = Received(record).size();
    const Run r = Ctl({command, "--ip", kSim, path});
    QVERIFY2(r.code == 3, qPrintable(Describe(r)));
    QVERIFY2(r.err.startsWith("zq770ctl: cannot load " + path), qPrintable(Describe(r)));
    QTest::qWait(300);
    QCOMPARE(Received(record).mid(before), QStringList());
}

void TestLabCtl::diffShowsWhatSendingWouldChangeAndSendsNothing()
{
    const QString same = dir.filePath("same.OPrj");
    // save-project reads the processor into same.OPrj, so a diff against that file should report
    // no change.
    const Run saved = Ctl({"save-project", "--ip", kSim, same});
    QVERIFY2(saved.code == 0, qPrintable(Describe(saved)));

    MachineData moved;
    QString error;
    QVERIFY2(LoadProject(same, moved, &error), qPrintable(error));
    // Moves the second layer (index 1) 240 to the right, which diff names Layer 2. For example, HS
    // 100 becomes 340 and diff prints "Layer 2 Hpos 100 → 340".
    const quint32 from = moved.MosaicLayer.Layer[1].HS;
    moved.MosaicLayer.Layer[1].HS = from + 240;
    const QString changed = dir.filePath("moved.OPrj");
    QVERIFY2(SaveProject(changed, moved, &error), qPrintable(error));

    const struct {
        QString file;
        QString expected;
    } cases[] = {
        {same, "No change: the processor already holds this project.\n"},
        {changed,
         QStringLiteral("Layers: 1 change\n    Layer 2 Hpos %1 \u2192 %2\n").arg(from).arg(from + 240)},
    };
    // The two opcodes of a read-back, padded to four lowercase hex digits to match Received.
    const QStringList readback{QStringLiteral("%1").arg(zq::op::HostIp, 4, 16, QLatin1Char('0')),
                               QStringLiteral("%1").arg(zq::op::Inquire, 4, 16, QLatin1Char('0'))};
    for (const auto &c : cases) {
        const int before = Received(record).size();
        const Run r = Ctl({"diff", "--ip", kSim, c.file});
        QVERIFY2(r.code == 0, qPrintable(Describe(r)));
        QCOMPARE(r.out, c.expected);
        // Gives late frames time to land before the check that only the read-back was sent.
        QTest::qWait(300);
        // Reading the processor back is all the comparison sends.
        QCOMPARE(Received(record).mid(before), readback);
    }
}

void TestLabCtl::silentProcessorEndsWithinTheDefaultTimeout()
{
    QElapsedTimer clock;
    clock.start();
    // No simulator answers at 192.168.1.9. The run must end with code 2 and the time-out message
    // in under 15 s, which holds only with the 10 s default.
    const Run r = Ctl({"readback", "--ip", "192.168.1.9"});
    QVERIFY2(r.code == 2, qPrintable(Describe(r)));
    QVERIFY2(r.err.contains("no answer from 192.168.1.9 within 10 s"), qPrintable(Describe(r)));
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));

    // A timeout that is not a number is a wrong command line, code 1.
    const Run bad = Ctl({"readback", "--ip", kSim, "--timeout", "ten"});
    QVERIFY2(bad.code == 1, qPrintable(Describe(bad)));
}

void TestLabCtl::discoverPrintsJsonWhenAsked()
{
    // Only sim1 runs at this point, so the list holds exactly one processor. Its MAC, given with
    // colons at start, is printed with dashes, and its board field is empty.
    const Run r = Ctl({"discover", "--json", "--local", "192.168.1.7"});
    QVERIFY2(r.code == 0, qPrintable(Describe(r)));
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].toObject(), (QJsonObject{{"ip", kSim}, {"mac", "02-00-00-00-00-15"}, {"board", ""}}));
}

// A processor outside the PC's subnet is asked to move into it; this one keeps
// its address (it may not change the interface), so it never confirms.
void TestLabCtl::discoverNamesAProcessorThatDidNotTakeItsAddress()
{
    // sim2 is bound on lo with an address outside the PC's subnet.
    QProcess *far =
        lab.Start("sim2", BuiltProgram("ZQ_SIM"), {"--ip", kFar, "--mac", kFarMac, "--iface", "lo"});
    QTest::qWait(kSimStartMs);
    QCOMPARE(far->state(), QProcess::Running);

    const Run r = Ctl({"discover", "--local", "192.168.1.7"});
    // Code 5 marks the far processor that was found but did not take its new address. It is named
    // on stderr only, with whatever 192.168.1 address it was offered, while stdout lists sim1
    // alone.
    QVERIFY2(r.code == 5, qPrintable(Describe(r)));
    QVERIFY2(r.out.contains(kSim + "  mac 02-00-00-00-00-15"), qPrintable(Describe(r)));
    QVERIFY2(!r.out.contains("02-00-00-00-00-25"), qPrintable(Describe(r)));
    const QRegularExpression line(
        "^zq770ctl: processor 02-00-00-00-00-25 found at 10\\.0\\.0\\.5, did not take "
        "(192\\.168\\.1\\.\\d+)$",
        QRegularExpression::MultilineOption);
    QVERIFY2(line.match(r.err).hasMatch(), qPrintable(Describe(r)));
    // sim1 answered, so the message for no answer must not appear.
    QVERIFY(!r.err.contains("no processor answered"));
}

QTEST_GUILESS_MAIN(TestLabCtl)
#include "tst_lab_ctl.moc"
