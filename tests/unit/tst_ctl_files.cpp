// `zq770ctl history FILE` and `zq770ctl diff FILE_A FILE_B`: project files
// only, no processor. What they print is what an integrator's script reads,
// and the exit code says whether the files could be read.

#include "ProjectFile.h"
#include "ProjectHistory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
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

private:
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestCtlFiles)
#include "tst_ctl_files.moc"
