// `zq770ctl history FILE` and `zq770ctl diff FILE_A FILE_B`: project files
// only, no processor. What they print is what an integrator's script reads,
// and the exit code says whether the files could be read. And the checks made
// before anything is sent: a project or a `send` number a processor cannot
// take is refused, with nothing on the wire (a socket on loopback stands
// where the processor would be and must hear nothing).

#include "ProjectFile.h"
#include "ProjectHistory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run Ctl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZQ_CTL_PATH), args);
    Run r;
    if (!p.waitForFinished(20000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

MachineData Show()
{
    MachineData d = WithEveryInputSlotFitted();
    d.MosaicLayer.Layer[1].HS = 0;
    d.M_OutputData.ResoCfg.HAct = 1920;
    return d;
}

// Where the processor would be, and the PC's own address for zq770ctl: both
// on loopback, apart from addresses other tests use.
const QString kProcessorIp = QStringLiteral("127.0.0.77");
const QString kLocalIp = QStringLiteral("127.0.0.78");
constexpr quint16 kProcessorPort = 61214;

} // namespace

class TestCtlFiles : public QObject
{
    Q_OBJECT

private slots:
    // Exactly the values that differ, as "A → B", and nothing else.
    void DiffComparesTwoFiles()
    {
        const QString a = dir_.filePath(QStringLiteral("a.OPrj"));
        const QString b = dir_.filePath(QStringLiteral("b.OPrj"));
        MachineData changed = Show();
        changed.MosaicLayer.Layer[1].HS = 1920;
        changed.M_OutputData.ResoCfg.HAct = 3840;
        QVERIFY(SaveProject(a, Show()));
        QVERIFY(SaveProject(b, changed));

        const Run r = Ctl({QStringLiteral("diff"), a, b});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("0 → 1920")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("1920 → 3840")), qPrintable(r.out));
        const Run same = Ctl({QStringLiteral("diff"), a, a});
        QCOMPARE(same.code, 0);
        QVERIFY(!same.out.contains(QStringLiteral("→")));
    }

    void UnreadableFileIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        const QString good = QStringLiteral("%GOOD%");
        const QString missing = QStringLiteral("%DIR%/missing.OPrj");
        const QString other = QStringLiteral("%DIR%/other.xml");
        QTest::newRow("diff, first missing") << QStringList{QStringLiteral("diff"), missing, good} << 3;
        QTest::newRow("diff, second not a project") << QStringList{QStringLiteral("diff"), good, other} << 3;
        QTest::newRow("diff, one file") << QStringList{QStringLiteral("diff"), good} << 1;
        QTest::newRow("history, missing") << QStringList{QStringLiteral("history"), missing} << 3;
        QTest::newRow("history, no file") << QStringList{QStringLiteral("history")} << 1;
    }

    void UnreadableFileIsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const QString good = dir_.filePath(QStringLiteral("good.OPrj"));
        QVERIFY(SaveProject(good, Show()));
        QFile other(dir_.filePath(QStringLiteral("other.xml")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<?xml version=\"1.0\"?><settings/>");
        other.close();
        for (QString &a : args)
            a.replace(QStringLiteral("%GOOD%"), good).replace(QStringLiteral("%DIR%"), dir_.path());
        const Run r = Ctl(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // Newest first, with the count of changes against the project now, and a
    // damaged version listed as unreadable among the good ones.
    void HistoryListsVersions()
    {
        const QString project = dir_.filePath(QStringLiteral("show.OPrj"));
        MachineData d = Show();
        for (int n = 1; n <= 3; ++n) {
            d.BrightLevel = quint8(n);
            QVERIFY(SaveProjectKeepingHistory(project, d).saved);
        }
        QFile damaged(QDir(HistoryDirectory(project)).filePath(QStringLiteral("20200101-000000-000.OPrj")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("<PROJECTDATA><ALLCONFG>");
        damaged.close();

        const Run r = Ctl({QStringLiteral("history"), QStringLiteral("--json"), project});
        QCOMPARE(r.code, 0);
        const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].toObject().value(QStringLiteral("changes")).toInt(), 1);
        QCOMPARE(list[1].toObject().value(QStringLiteral("changes")).toInt(), 1);
        QCOMPARE(list[2].toObject().value(QStringLiteral("readable")).toBool(), false);
        QVERIFY(!list[2].toObject().value(QStringLiteral("error")).toString().isEmpty());

        const Run text = Ctl({QStringLiteral("history"), project});
        QCOMPARE(text.code, 0);
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].contains(QStringLiteral("1 changes")), qPrintable(lines[0]));
        QVERIFY2(lines[2].contains(QStringLiteral("unreadable")), qPrintable(lines[2]));
    }

#ifdef Q_OS_UNIX
    // A history folder that is a link elsewhere is not listed; the reason is
    // given and the exit code says the files could not be read.
    void HistoryRefusesALinkedFolder()
    {
        const QString project = dir_.filePath(QStringLiteral("linked.OPrj"));
        QVERIFY(SaveProject(project, Show()));
        QTemporaryDir elsewhere;
        QFile version(QDir(elsewhere.path()).filePath(QStringLiteral("20260101-120000-000.OPrj")));
        QVERIFY(version.open(QIODevice::WriteOnly));
        version.write(ProjectBytes(Show()));
        version.close();
        QVERIFY(QFile::link(elsewhere.path(), HistoryDirectory(project)));
        const Run r = Ctl({QStringLiteral("history"), project});
        QCOMPARE(r.code, 3);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("symbolic link")), qPrintable(r.err));
    }
#endif

    void RefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("named");
        // Typed as it stands, a negative number reads as an option; after
        // "--" it reaches the check.
        QTest::newRow("negative width as typed")
            << QStringList{"send", "layer-geometry", "0", "-1", "0", "1920", "1080"} << 1 << "Unknown option";
        QTest::newRow("negative width")
            << QStringList{"send", "--", "layer-geometry", "0", "-1", "0", "1920", "1080"} << 1
            << "argument 2";
        QTest::newRow("negative height")
            << QStringList{"send", "--", "layer-geometry", "0", "0", "0", "1920", "-1080"} << 1
            << "argument 5";
        QTest::newRow("beyond 32 bits")
            << QStringList{"send", "layer-geometry", "1", "4294967296", "0", "1", "1"} << 1 << "argument 2";
        QTest::newRow("far beyond 64 bits")
            << QStringList{"send", "layer-geometry", "1", "0", "0", "1", "99999999999999999999999"} << 1
            << "argument 5";
        QTest::newRow("negative layer")
            << QStringList{"send", "--", "layer-geometry", "-1", "0", "0", "1", "1"} << 1
            << "layers are 0 to";
        QTest::newRow("working mode 9") << QStringList{"send", "workmode", "9"} << 1 << "SYSTEMWORK";
        QTest::newRow("working mode 256") << QStringList{"send", "workmode", "256"} << 1 << "SYSTEMWORK";
        QTest::newRow("preset 4294967297")
            << QStringList{"send", "preset-load", "4294967297"} << 1 << "preset numbers are 1 to";
        QTest::newRow("project with working mode 9")
            << QStringList{"send-project", "%BAD%"} << 3 << "ALLCONFG/SYSTEMWORK";
        QTest::newRow("project with layer input group 300")
            << QStringList{"send-project", "%GID%"} << 3 << "MOSAICLAYER0/LAYERGID";
        QTest::newRow("diff of a project with working mode 9")
            << QStringList{"diff", "%BAD%"} << 3 << "ALLCONFG/SYSTEMWORK";
    }

    // Nothing reaches the processor, not even the read-back that comes first,
    // and the message names what was refused.
    void RefusedBeforeAnythingIsSent()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, named);
        QByteArray xml = ProjectBytes(Show());
        const QString bad = dir_.filePath(QStringLiteral("mode9.OPrj"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write(QByteArray(xml).replace("<SYSTEMWORK>0</SYSTEMWORK>", "<SYSTEMWORK>9</SYSTEMWORK>"));
        badFile.close();
        const QString gid = dir_.filePath(QStringLiteral("gid300.OPrj"));
        QFile gidFile(gid);
        QVERIFY(gidFile.open(QIODevice::WriteOnly));
        const int at = xml.indexOf("<LAYERGID>");
        QVERIFY(at > 0);
        gidFile.write(xml.replace(at, int(strlen("<LAYERGID>0")), "<LAYERGID>300"));
        gidFile.close();
        for (QString &a : args)
            a.replace(QStringLiteral("%BAD%"), bad).replace(QStringLiteral("%GID%"), gid);

        QUdpSocket processor;
        QVERIFY2(processor.bind(QHostAddress(kProcessorIp), kProcessorPort),
                 qPrintable(processor.errorString()));
        const Run r = Ctl(QStringList{QStringLiteral("--ip"), kProcessorIp, QStringLiteral("--local"),
                                      kLocalIp, QStringLiteral("--timeout"), QStringLiteral("1")} +
                          args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // The program has ended: whatever it sent is in the socket's queue.
        QVERIFY(!processor.waitForReadyRead(100));
        QVERIFY(!processor.hasPendingDatagrams());
    }

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestCtlFiles)
#include "tst_ctl_files.moc"
