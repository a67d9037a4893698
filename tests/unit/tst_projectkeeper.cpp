// Unsaved changes between saves: written to this session's recovery file
// only while the operator's edits are unsaved, found by the next session only
// when this one is gone, every one offered and kept until recovered or
// declined, never through a link and for the owner's eyes only.

#include "ProjectDiff.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"
#include "TestCore.h"
#include "project_fields.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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

    // A file left behind stays through later starts and through saves of its
    // project by other sessions; only declining it removes it.
    void LeftBehindFileStaysUntilRecoveredOrDeclined()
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
        QVERIFY(QFile::exists(file));
        QCOMPARE(keeper.Unsaved(), 0);
        QCOMPARE(ListHistory(project_).size(), 1);
        const QVector<RecoveryRecord> left = keeper.LeftBehind();
        QCOMPARE(left.size(), 1);
        QString error;
        QVERIFY2(keeper.Decline(left.first(), &error), qPrintable(error));
        QVERIFY(!QFile::exists(file));
        QVERIFY(keeper.LeftBehind().isEmpty());
    }

    // Three sessions crashed with changes to three projects (one of them
    // none): every one is offered, and a save of one of the projects in the
    // next session removes none of them.
    void EveryLeftBehindFileIsOffered()
    {
        const QString other = dir_.filePath(QStringLiteral("other%1.OPrj").arg(run_));
        QVERIFY(SaveProject(other, Record()));
        QStringList files;
        for (const QString &project : {project_, other, QString()}) {
            ProjectKeeper crashed(core_, recovery_);
            QVERIFY(crashed.Start(60000, nullptr));
            crashed.Opened(project);
            Edit(Record());
            crashed.WriteNow();
            crashed.Flush();
            files << crashed.OwnFile();
            // Gone without saving: the lock goes with the session, the file stays.
            Record() = MachineData();
            Record().PortCfg[0].PortNum = 1;
        }
        ProjectKeeper next(core_, recovery_);
        QVERIFY(next.Start(60000, nullptr));
        next.Opened(project_);
        Edit(Record());
        QVERIFY(next.Save(project_).saved);
        next.Flush();
        QStringList offered;
        for (const RecoveryRecord &r : next.LeftBehind())
            offered << r.file;
        offered.sort();
        files.sort();
        QCOMPARE(offered, files);
    }

    // Only the owner can read what the operator was working on.
    void RecoveryFileIsTheOwnersOnly()
    {
#ifdef Q_OS_UNIX
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        keeper.Opened(project_);
        Edit(Record());
        keeper.WriteNow();
        keeper.Flush();
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(keeper.OwnFile()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(stat(QFile::encodeName(recovery_).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0077, mode_t(0));
#else
        QSKIP("POSIX modes");
#endif
    }

    // What a processor changes (a read-back, a report, another processor
    // becoming current) is not an edit: with no edits a session writes
    // nothing, and five such sessions leave nothing to offer. An edit counts,
    // and a report that follows it changes only what it reports.
    void OnlyTheOperatorsEditsCount()
    {
        for (int session = 0; session < 5; ++session) {
            ProjectKeeper keeper(core_, recovery_);
            QVERIFY(keeper.Start(60000, nullptr));
            // Every other start opens the project, the others none.
            if (session % 2)
                QVERIFY(LoadProject(project_, Record()));
            keeper.Opened(session % 2 ? project_ : QString());
            // The read-back replaces nearly everything.
            project_fields::FillLoadable(Record(), session + 1);
            emit core_.Events().AllSettingsChanged();
            Record().MosaicLayer.Layer[3].HS = 77;
            emit core_.Events().LayerChanged(3);
            keeper.WriteNow();
            keeper.Flush();
            QCOMPARE(keeper.Unsaved(), 0);
            QVERIFY(!QFile::exists(keeper.OwnFile()));
        }
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        QVERIFY(keeper.LeftBehind().isEmpty());
        QVERIFY(LoadProject(project_, Record()));
        keeper.Opened(project_);
        emit core_.Events().ReadBackStarted(QStringLiteral("192.168.1.5"));
        Record().M_OutputData.ResoCfg.HAct = 3840;
        emit core_.Events().OutputResolutionChanged();
        // The operator moves a layer and sets a contrast …
        Record().MosaicLayer.Layer[2].HS = 960;
        Record().MosaicLayer.Picture[1].Contrast = 77;
        keeper.OperatorEdited();
        // … and the processor reports that layer, and another one.
        Record().MosaicLayer.Layer[2].VS = 5;
        emit core_.Events().LayerChanged(2);
        Record().MosaicLayer.Layer[0].HAct = 100;
        emit core_.Events().LayerChanged(0);
        keeper.WriteNow();
        keeper.Flush();
        QCOMPARE(keeper.Unsaved(), 2);
        RecoveryRecord r;
        QFile own(keeper.OwnFile());
        QVERIFY(own.open(QIODevice::ReadOnly));
        QVERIFY(DecodeRecovery(own.readAll(), &r, nullptr));
        QCOMPARE(r.changes, 2);
        // Undone by the operator: nothing left.
        Record().MosaicLayer.Layer[2].HS = 0;
        Record().MosaicLayer.Picture[1].Contrast = 0;
        keeper.OperatorEdited();
        keeper.WriteNow();
        keeper.Flush();
        QCOMPARE(keeper.Unsaved(), 0);
        QVERIFY(!QFile::exists(keeper.OwnFile()));
    }

    // A clean exit leaves no file for the next start: with a project, the
    // exit saves it, however many reports came in after the edits; with none
    // (nothing to save) and no edits, the read-back alone leaves nothing.
    void CleanExitLeavesNothing()
    {
        {
            ProjectKeeper keeper(core_, recovery_);
            QVERIFY(keeper.Start(60000, nullptr));
            keeper.Opened(project_);
            Edit(Record());
            keeper.OperatorEdited();
            keeper.WriteNow();
            keeper.Flush();
            QVERIFY(QFile::exists(keeper.OwnFile()));
            Record().BrightLevel = 40;
            emit core_.Events().AllSettingsChanged();
            QVERIFY(keeper.Save(project_).saved);
            keeper.WriteNow();
            keeper.Flush();
            QVERIFY(!QFile::exists(keeper.OwnFile()));
        }
        {
            ProjectKeeper keeper(core_, recovery_);
            QVERIFY(keeper.Start(60000, nullptr));
            keeper.Opened(QString());
            project_fields::FillLoadable(Record(), 9);
            emit core_.Events().CurrentProcessorChanged();
            emit core_.Events().ReadBackEnded();
            // What the exit does when there is no project to save.
            keeper.WriteNow();
            keeper.Flush();
        }
        QCOMPARE(QDir(recovery_).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

#ifdef Q_OS_UNIX
    // A recovery folder that is a link is not used; a recovery file that is
    // a link is named and not read.
    void LinksAreNotFollowed()
    {
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), recovery_));
        ProjectKeeper linked(core_, recovery_);
        QString error;
        QVERIFY(!linked.Start(60000, &error));
        QVERIFY2(error.contains(QStringLiteral("symbolic link")), qPrintable(error));
        QVERIFY(QFile::remove(recovery_));

        RecoveryRecord r;
        r.projectPath = project_;
        r.written = QDateTime::currentDateTime();
        r.changes = 1;
        r.project = ProjectBytes(Record());
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("x.zqrec"));
        QCOMPARE(Writeable(target, EncodeRecovery(r)), QString());
        QVERIFY(QDir().mkpath(recovery_));
        QVERIFY(QFile::link(target, QDir(recovery_).filePath(QStringLiteral("session-link.zqrec"))));
        ProjectKeeper keeper(core_, recovery_);
        QVERIFY(keeper.Start(60000, nullptr));
        QStringList unreadable;
        QVERIFY(keeper.LeftBehind(&unreadable).isEmpty());
        QCOMPARE(unreadable.size(), 1);
        QVERIFY2(unreadable.first().contains(QStringLiteral("symbolic link")),
                 qPrintable(unreadable.first()));
    }
#endif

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
