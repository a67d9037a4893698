// Unsaved changes between saves: written to this session's recovery file
// only while there are any, found by the next session only when this one is
// gone, recovered whole, and kept after a decline until the next save.

#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "TestCore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The edits of an evening: a layer moved, a crop, a picture value and an
// output resolution.
void Edit(MachineData &d)
{
    d.PortCfg[0].PortNum = 1;
    d.MosaicLayer.Layer[2].HS = 960;
    d.InputCrop[0].HAct[0][0] = 1280;
    d.MosaicLayer.Picture[1].Contrast = 77;
    d.M_OutputData.ResoCfg.HAct = 3840;
}

constexpr int kEdits = 4;

QString Writeable(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    f.write(bytes);
    return QString();
}

} // namespace

class TestProjectKeeper : public QObject
{
    Q_OBJECT
public:
    explicit TestProjectKeeper(zq::Core &core) : core_(core) {}

private:
    zq::Core &core_;
    MachineData &Record() { return core_.Data(); }


private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        ++run_;
        recovery_ = dir_.filePath(QStringLiteral("recovery%1").arg(run_));
        project_ = dir_.filePath(QStringLiteral("show%1.OPrj").arg(run_));
        Record() = MachineData();
        Record().PortCfg[0].PortNum = 1;
        QVERIFY(SaveProject(project_, Record()));
    }

    // Nothing unsaved: no file. Edits: a file counting them. Back to the
    // saved state: the file goes again. The project itself is never written.
    void WritesOnlyWhileThereAreUnsavedChanges()
    {
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        keeper.Opened(project_);
        keeper.Flush();
        QVERIFY(!QFile::exists(keeper.OwnFile()));
        const QDateTime projectTime = QFileInfo(project_).lastModified();

        const MachineData saved = Record();
        Edit(Record());
        keeper.WriteNow();
        keeper.Flush();
        QCOMPARE(keeper.Unsaved(), kEdits);
        QFile own(keeper.OwnFile());
        QVERIFY(own.open(QIODevice::ReadOnly));
        RecoveryRecord r;
        QVERIFY(DecodeRecovery(own.readAll(), &r, nullptr));
        QCOMPARE(r.changes, kEdits);
        QCOMPARE(r.projectPath, project_);

        Record() = saved;
        keeper.WriteNow();
        keeper.Flush();
        QCOMPARE(keeper.Unsaved(), 0);
        QVERIFY(!QFile::exists(keeper.OwnFile()));
        QCOMPARE(QFileInfo(project_).lastModified(), projectTime);
    }

    // A session that is still running is never offered; one that is gone
    // (no lock, or a lock whose process is dead) is, newest first; a file that
    // cannot be read is named and not offered.
    void FindsOnlySessionsThatAreGone()
    {
        RecoveryRecord older;
        older.projectPath = project_;
        older.written = QDateTime::currentDateTime().addSecs(-600);
        older.changes = 3;
        older.project = ProjectBytes(Record());
        RecoveryRecord newer = older;
        newer.written = older.written.addSecs(60);
        QDir().mkpath(recovery_);
        const QString a = QDir(recovery_).filePath(QStringLiteral("session-a.zqrec"));
        const QString b = QDir(recovery_).filePath(QStringLiteral("session-b.zqrec"));
        QCOMPARE(Writeable(a, EncodeRecovery(older)), QString());
        QCOMPARE(Writeable(b, EncodeRecovery(newer)), QString());
        // b's owner died: its lock names a process that does not exist.
        QCOMPARE(Writeable(b + QStringLiteral(".lock"),
                           "999999\nzq770\n" + QSysInfo::machineHostName().toUtf8() + "\n"),
                 QString());
        QCOMPARE(Writeable(QDir(recovery_).filePath(QStringLiteral("session-c.zqrec")), "{\"format\":"),
                 QString());

        ProjectKeeper running(core_, recovery_);
        QVERIFY(running.Start(60000, nullptr));
        Edit(Record());
        running.WriteNow();
        running.Flush();
        QVERIFY(QFile::exists(running.OwnFile()));

        ProjectKeeper next(core_, recovery_);
        QVERIFY(next.Start(60000, nullptr));
        QStringList unreadable;
        const QVector<RecoveryRecord> left = next.LeftBehind(&unreadable);
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0].file, b);
        QCOMPARE(left[1].file, a);
        QCOMPARE(left[0].changes, 3);
        QCOMPARE(unreadable.size(), 1);
        QVERIFY(unreadable[0].contains(QStringLiteral("session-c")));
    }

    // Accepting puts back every edit (the crop too, on a start where no
    // processor tells which slots have boards), counts them against the
    // project they were made to, and removes the old file only after this
    // session's own file holds them.
    void RecoverRestoresEveryEdit()
    {
        MachineData edited;
        QString left;
        {
            ProjectKeeper crashed(core_, recovery_);
            QVERIFY(crashed.Start(60000, nullptr));
            crashed.Opened(project_);
            Edit(Record());
            edited = Record();
            crashed.WriteNow();
            crashed.Flush();
            left = crashed.OwnFile();
        }
        QVERIFY(QFile::exists(left));

        // The next start has no processor and opened another project.
        Record() = MachineData();
        Record().BrightLevel = 5;
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        keeper.Opened(QString());
        const QVector<RecoveryRecord> found = keeper.LeftBehind();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].changes, kEdits);
        QString error;
        QVERIFY2(keeper.Recover(found[0], &error), qPrintable(error));
        QCOMPARE(CompareProjects(edited, Record(), DiffScope::Carried).Total(), 0);
        QCOMPARE(Record().InputCrop[0].HAct[0][0], quint16(1280));
        QCOMPARE(keeper.ProjectPath(), project_);
        QCOMPARE(keeper.Unsaved(), kEdits);
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(keeper.OwnFile()));
    }

    // Declining keeps the file through later starts; the next save removes it
    // and keeps the replaced version in the history.
    void DeclinedFileStaysUntilTheNextSave()
    {
        RecoveryRecord r;
        r.projectPath = project_;
        r.written = QDateTime::currentDateTime();
        r.changes = 1;
        r.project = ProjectBytes(Record());
        QDir().mkpath(recovery_);
        const QString file = QDir(recovery_).filePath(QStringLiteral("session-declined.zqrec"));
        QCOMPARE(Writeable(file, EncodeRecovery(r)), QString());

        for (int start = 0; start < 2; ++start) {
            ProjectKeeper keeper(core_, recovery_);
            QVERIFY(keeper.Start(60000, nullptr));
            keeper.Opened(project_);
            QCOMPARE(keeper.LeftBehind().size(), 1);
        }
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        keeper.Opened(project_);
        Edit(Record());
        const SaveOutcome o = keeper.Save(project_);
        QVERIFY2(o.saved, qPrintable(o.error));
        keeper.Flush();
        QVERIFY(!QFile::exists(file));
        QVERIFY(keeper.LeftBehind().isEmpty());
        QCOMPARE(keeper.Unsaved(), 0);
        QCOMPARE(ListHistory(project_).size(), 1);
    }

    void CountsCropsOnTheHardwareKnownLater_data()
    {
        QTest::addColumn<int>("cropOnProcessor");
        QTest::addColumn<int>("changes");
        QTest::newRow("same crop as the project") << 1920 << 0;
        QTest::newRow("another crop") << 1280 << 1;
    }

    // The project is opened before any processor says which slots have
    // boards; the read-back brings the boards. The project's crops then count
    // as they are in the file, not as the empty slots they were at opening.
    void CountsCropsOnTheHardwareKnownLater()
    {
        QFETCH(int, cropOnProcessor);
        QFETCH(int, changes);
        MachineData withCrop = Record();
        withCrop.InputCrop[0].HAct[0][0] = 1920;
        QVERIFY(SaveProject(project_, withCrop));
        Record() = MachineData(); // no boards known
        QVERIFY(LoadProject(project_, Record()));
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        keeper.Opened(project_);

        Record() = withCrop; // the read-back: a board in slot 1
        Record().InputCrop[0].HAct[0][0] = quint16(cropOnProcessor);
        keeper.WriteNow();
        keeper.Flush();
        QCOMPARE(keeper.Unsaved(), changes);
    }

    // A period from the timer alone, without WriteNow.
    void WritesOnItsPeriod()
    {
        ProjectKeeper keeper(core_, recovery_);
        QSignalSpy changed(&keeper, &ProjectKeeper::SigUnsavedChanged);
        QVERIFY(keeper.Start(50, nullptr));
        keeper.Opened(project_);
        Edit(Record());
        QTRY_VERIFY(QFile::exists(keeper.OwnFile()));
        QTRY_COMPARE(keeper.Unsaved(), kEdits);
        QVERIFY(!changed.isEmpty());
    }

private:
    QTemporaryDir dir_;
    QString recovery_;
    QString project_;
    int run_ = 0;
};

ZQ_CORE_TEST_GUILESS_MAIN(TestProjectKeeper)
#include "tst_projectkeeper.moc"
