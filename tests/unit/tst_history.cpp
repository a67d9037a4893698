// The versions a project keeps: each save keeps what it replaces, the oldest
// go at the limit, a damaged version is listed as unreadable without breaking
// the list, and a version that cannot be kept stops the save. Nothing is
// written, read or removed through a symbolic link, a file far too large for
// a project is refused without being read, and a folder of many files is
// listed no further than the newest few.

#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectHistory.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Show number `n`: a record whose brightness and first layer differ per n.
MachineData Show(int n)
{
    MachineData d = WithEveryInputSlotFitted();
    d.BrightLevel = quint8(n);
    d.MosaicLayer.Layer[0].HS = quint32(10 * n);
    return d;
}

MachineData Load(const QString &path)
{
    MachineData d = WithEveryInputSlotFitted();
    QString error;
    if (!LoadProject(path, d, &error))
        qWarning("cannot load %s: %s", qPrintable(path), qPrintable(error));
    return d;
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a version of the project at `project` saved at `t` is called: the
// name the next save gives the file it replaces.
QString VersionPathFor(const QString &project, const QDateTime &t)
{
    return QDir(HistoryDirectory(project))
        .filePath(t.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QStringLiteral(".OPrj"));
}

bool SetModified(const QString &path, const QDateTime &t)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(t, QFileDevice::FileModificationTime);
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        project_ = dir_.filePath(QStringLiteral("show%1.OPrj").arg(++run_));
    }

    // Five saves with room for three: the first save replaced nothing, so
    // versions 1-4 were kept and the oldest one pruned; each kept version
    // holds exactly what that save replaced, newest first.
    void KeepsReplacedVersionsAndPrunesTheOldest()
    {
        for (int n = 0; n < 5; ++n) {
            const SaveOutcome o = SaveProjectKeepingHistory(project_, Show(n), 3);
            QVERIFY2(o.saved, qPrintable(o.error));
            QCOMPARE(o.versionKept, n > 0);
        }
        QCOMPARE(Load(project_).BrightLevel, quint8(4));
        const QVector<HistoryVersion> versions = ListHistory(project_);
        QCOMPARE(versions.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(versions[i].readable);
            QCOMPARE(Load(versions[i].path).BrightLevel, quint8(3 - i));
            // Brightness and the layer's start differ from the project now.
            QCOMPARE(versions[i].changes, 2);
            if (i > 0)
                QVERIFY(versions[i].saved <= versions[i - 1].saved);
        }
    }

    // A save that changes nothing leaves the history as it is.
    void SavingTheSameShowKeepsNoVersion()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        const SaveOutcome again = SaveProjectKeepingHistory(project_, Show(1));
        QVERIFY(again.saved);
        QVERIFY(!again.versionKept);
        QVERIFY(ListHistory(project_).isEmpty());
    }

    // Two versions saved within one millisecond both stay.
    void VersionsOfOneMomentDoNotOverwriteEachOther()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        QString error;
        const QString a = KeepAsVersion(project_, Show(7), &error);
        const QString b = KeepAsVersion(project_, Show(8), &error);
        QVERIFY2(!a.isEmpty() && !b.isEmpty(), qPrintable(error));
        QVERIFY(a != b);
        QCOMPARE(Load(a).BrightLevel, quint8(7));
        QCOMPARE(Load(b).BrightLevel, quint8(8));
    }

    void DamagedVersionIsListedAsUnreadable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut off") << ProjectBytes(Show(9)).left(300);
        QTest::newRow("not XML") << QByteArray("\x00\x01garbage\xff", 11);
        QTest::newRow("doctype") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><PROJECTDATA/>");
    }

    // A damaged file among good ones: listed, unreadable with a reason, and
    // the versions on both sides of it are still read and counted.
    void DamagedVersionIsListedAsUnreadable()
    {
        QFETCH(QByteArray, content);
        for (int n = 0; n < 3; ++n)
            QVERIFY(SaveProjectKeepingHistory(project_, Show(n)).saved);
        const QString damaged =
            QDir(HistoryDirectory(project_)).filePath(QStringLiteral("20260101-120000-000.OPrj"));
        Write(damaged, content);
        const QString broken =
            QDir(HistoryDirectory(project_)).filePath(QStringLiteral("29991231-235959-999.OPrj"));
        Write(broken, content);

        const QVector<HistoryVersion> versions = ListHistory(project_);
        QCOMPARE(versions.size(), 4);
        QCOMPARE(versions.first().path, broken);
        QCOMPARE(versions.last().path, damaged);
        for (const HistoryVersion &v : {versions.first(), versions.last()}) {
            QVERIFY(!v.readable);
            QVERIFY(!v.error.isEmpty());
            QCOMPARE(v.changes, -1);
        }
        QVERIFY(versions[1].readable && versions[2].readable);
        QCOMPARE(versions[1].changes, 2);
    }

    // When the replaced file cannot be kept, the save is refused and the
    // project on disk is the one saved before, byte for byte.
    void VersionThatCannotBeKeptStopsTheSave()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        const QByteArray before = Bytes(project_);
        // A file where the history folder should be.
        Write(HistoryDirectory(project_), "in the way");
        const SaveOutcome o = SaveProjectKeepingHistory(project_, Show(2));
        QVERIFY(!o.saved);
        QVERIFY(o.error.contains(QDir::toNativeSeparators(HistoryDirectory(project_))));
        QCOMPARE(Bytes(project_), before);
    }

    // Pruning removes the oldest and keeps the newest, whatever their names' length.
    void PruneKeepsTheNewest()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(0)).saved);
        QStringList kept;
        QString error;
        for (int n = 1; n <= 4; ++n)
            kept << KeepAsVersion(project_, Show(n), &error);
        QCOMPARE(PruneHistory(project_, 2), 2);
        const QVector<HistoryVersion> versions = ListHistory(project_);
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0].path, kept[3]);
        QCOMPARE(versions[1].path, kept[2]);
    }

#ifdef Q_OS_UNIX
    // A dangling link where the replaced version is about to go: the save
    // would write the old project wherever the link points. It stops instead,
    // says why, and nothing is written anywhere.
    void LinkNamedLikeTheNextVersionStopsTheSave()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        const QDateTime saved = QDateTime::currentDateTime().addSecs(-60);
        QVERIFY(SetModified(project_, saved));
        QVERIFY(QDir().mkpath(HistoryDirectory(project_)));
        const QString target = dir_.filePath(QStringLiteral("elsewhere%1.txt").arg(run_));
        QVERIFY(QFile::link(target, VersionPathFor(project_, saved)));
        const QByteArray before = Bytes(project_);

        const SaveOutcome o = SaveProjectKeepingHistory(project_, Show(2));
        QVERIFY(!o.saved);
        QVERIFY2(o.error.contains(QStringLiteral("symbolic link")), qPrintable(o.error));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(Bytes(project_), before);
    }

    // A history folder that is a link to somewhere else: nothing there is
    // listed, pruned or written, and the save says why it stopped.
    void LinkedHistoryFolderIsNotUsed()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        QTemporaryDir elsewhere;
        QStringList theirs;
        for (int n = 0; n < 4; ++n) {
            theirs << QDir(elsewhere.path()).filePath(QStringLiteral("2026010%1-120000-000.OPrj").arg(n + 1));
            Write(theirs.last(), ProjectBytes(Show(n)));
        }
        QVERIFY(QFile::link(elsewhere.path(), HistoryDirectory(project_)));

        QCOMPARE(PruneHistory(project_, 1), 0);
        QString error;
        QVERIFY(ListHistory(project_, WithEveryInputSlotFitted(), &error).isEmpty());
        QVERIFY2(error.contains(QStringLiteral("symbolic link")), qPrintable(error));
        const SaveOutcome o = SaveProjectKeepingHistory(project_, Show(2), 1);
        QVERIFY(!o.saved);
        QVERIFY2(o.error.contains(QStringLiteral("symbolic link")), qPrintable(o.error));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files).size(), theirs.size());
        for (const QString &f : theirs)
            QVERIFY(QFileInfo::exists(f));
    }

    // A version that is a link is listed as such and never read, and the
    // pruning leaves it (and what it points at) alone.
    void LinkedVersionIsNeitherReadNorPruned()
    {
        for (int n = 0; n < 3; ++n)
            QVERIFY(SaveProjectKeepingHistory(project_, Show(n)).saved);
        const QString target = dir_.filePath(QStringLiteral("precious%1.OPrj").arg(run_));
        Write(target, ProjectBytes(Show(7)));
        const QString link =
            QDir(HistoryDirectory(project_)).filePath(QStringLiteral("20000101-000000-000.OPrj"));
        QVERIFY(QFile::link(target, link));

        const QVector<HistoryVersion> versions = ListHistory(project_);
        QCOMPARE(versions.size(), 3);
        QCOMPARE(versions.last().path, link);
        QVERIFY(!versions.last().readable);
        QVERIFY2(versions.last().error.contains(QStringLiteral("symbolic link")),
                 qPrintable(versions.last().error));
        QCOMPARE(PruneHistory(project_, 0), 2);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(Load(target).BrightLevel, quint8(7));
    }
#endif

    // A file of a gigabyte (sparse: it costs no disk) where a project or a
    // version should be: refused at once with the reason, never read whole;
    // a save over it keeps it as it is.
    void HugeFileIsRefusedWithoutReadingIt()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        const QString huge = dir_.filePath(QStringLiteral("huge%1.OPrj").arg(run_));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(1) << 30));
        }
        QElapsedTimer timer;
        timer.start();
        MachineData d = Show(3);
        QString error;
        QVERIFY(!LoadProject(huge, d, &error));
        QVERIFY2(error.contains(QStringLiteral("larger than")), qPrintable(error));
        QCOMPARE(d.BrightLevel, quint8(3));

        const SaveOutcome o = SaveProjectKeepingHistory(huge, Show(2));
        QVERIFY(!o.saved);
        QVERIFY2(o.error.contains(QStringLiteral("larger than")), qPrintable(o.error));
        QCOMPARE(QFileInfo(huge).size(), qint64(1) << 30);

        QVERIFY(QDir().mkpath(HistoryDirectory(project_)));
        const QString version =
            QDir(HistoryDirectory(project_)).filePath(QStringLiteral("29990101-000000-000.OPrj"));
        QVERIFY(QFile::rename(huge, version));
        const QVector<HistoryVersion> versions = ListHistory(project_);
        QCOMPARE(versions.size(), 1);
        QVERIFY(!versions.first().readable);
        QVERIFY2(versions.first().error.contains(QStringLiteral("larger than")),
                 qPrintable(versions.first().error));
        // Reading a gigabyte takes seconds; refusing it takes nothing.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    // A folder of thousands of versions: the newest few are listed (and
    // read), newest first, and the listing stays quick.
    void ListingOfManyFilesIsBounded()
    {
        QVERIFY(SaveProjectKeepingHistory(project_, Show(1)).saved);
        QVERIFY(QDir().mkpath(HistoryDirectory(project_)));
        const int count = kMaxListedVersions + 1800;
        const QDateTime first(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << VersionPathFor(project_, first.addSecs(i));
            Write(paths.last(), "not a project");
        }
        QElapsedTimer timer;
        timer.start();
        const QVector<HistoryVersion> versions = ListHistory(project_);
        QCOMPARE(versions.size(), kMaxListedVersions);
        QCOMPARE(versions.first().path, paths.last());
        QCOMPARE(versions.last().path, paths.at(count - kMaxListedVersions));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

private:
    QTemporaryDir dir_;
    QString project_;
    int run_ = 0;
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
