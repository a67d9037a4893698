// Saving where the medium fails: a full disk, a read-only folder, a folder
// (a USB stick) removed under the program. Each gives a reason a person can
// read, and nothing already saved is lost: the project on disk stays byte for
// byte, no half-written version appears, and unsaved changes stay in the
// recovery file. The full disk and the read-only folder are real mounts made
// by with-small-disks.sh; without them those cases are skipped.

#include "Core.h"
#include "ProjectFile.h"
#include "ProjectKeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

MachineData Show(int n)
{
    MachineData d;
    d.BrightLevel = quint8(n);
    d.MosaicLayer.Layer[0].HS = quint32(100 * n);
    d.PortCfg[0].Name = QString(200, QLatin1Char('a' + n % 26));
    return d;
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills the file system of `dir` up to the last byte.
bool FillUp(const QString &dir)
{
    QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last partial block, byte by byte.
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
    return true;
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT
public:
    explicit TestSaveFaults(zq::Core &core) : core_(core) {}

private slots:
    void diskFullKeepsTheSavedProject();
    void diskFullKeepsTheLastRecovery();
    void readOnlyFolderSaysSo();
    void removedFolderLosesNothing();
    void removedFileIsSavedAgain();

private:
    MachineData &Record() { return core_.Data(); }

    zq::Core &core_;
    QTemporaryDir dir_;
};

void TestSaveFaults::diskFullKeepsTheSavedProject()
{
    const QString full = qEnvironmentVariable("ZQ_FULL_DIR");
    if (full.isEmpty())
        QSKIP("no small disk (run through with-small-disks.sh)");
    const QString project = QDir(full).filePath(QStringLiteral("show.OPrj"));
    QVERIFY(SaveProjectKeepingHistory(project, Show(1)).saved);
    const QByteArray before = Bytes(project);
    QVERIFY(FillUp(full));

    const SaveOutcome o = SaveProjectKeepingHistory(project, Show(2));
    QVERIFY(!o.saved);
    QVERIFY2(o.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(o.error));
    QCOMPARE(Bytes(project), before);
    // No temporary or half-written file is left behind.
    QStringList left = Entries(full);
    left.removeAll(QStringLiteral("show.OPrj.history"));
    QCOMPARE(left, (QStringList{QStringLiteral("filler"), QStringLiteral("show.OPrj")}));
    QCOMPARE(Entries(HistoryDirectory(project)), QStringList());

    // Room again: the same save goes through and keeps the replaced version.
    QVERIFY(QFile::remove(QDir(full).filePath(QStringLiteral("filler"))));
    const SaveOutcome again = SaveProjectKeepingHistory(project, Show(2));
    QVERIFY2(again.saved, qPrintable(again.error));
    QCOMPARE(ListHistory(project).size(), 1);
    QCOMPARE(Bytes(ListHistory(project).first().path), before);
}

void TestSaveFaults::diskFullKeepsTheLastRecovery()
{
    const QString full = qEnvironmentVariable("ZQ_FULL_DIR");
    if (full.isEmpty())
        QSKIP("no small disk (run through with-small-disks.sh)");
    const QString recovery = QDir(full).filePath(QStringLiteral("recovery"));
    Record() = Show(1);
    ProjectKeeper keeper(core_, recovery);
    QVERIFY(keeper.Start(60000, nullptr));
    keeper.Opened(QString());
    Record() = Show(2);
    keeper.WriteNow();
    keeper.Flush();
    const QByteArray written = Bytes(keeper.OwnFile());
    QVERIFY(!written.isEmpty());

    QVERIFY(FillUp(full));
    QSignalSpy failed(&keeper, &ProjectKeeper::SigWriteFailed);
    Record() = Show(3);
    keeper.WriteNow();
    keeper.Flush();
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed[0][0].toString().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(failed[0][0].toString()));
    // The last complete recovery is still there, whole.
    QCOMPARE(Bytes(keeper.OwnFile()), written);
    QVERIFY(QFile::remove(QDir(full).filePath(QStringLiteral("filler"))));
}

void TestSaveFaults::readOnlyFolderSaysSo()
{
    const QString project = qEnvironmentVariable("ZQ_READONLY_PROJECT");
    if (project.isEmpty())
        QSKIP("no read-only folder (run through with-small-disks.sh)");
    const QByteArray before = Bytes(project);
    QVERIFY(!before.isEmpty());
    MachineData changed;
    QVERIFY(LoadProject(project, changed));
    changed.BrightLevel = quint8(changed.BrightLevel + 1);
    const SaveOutcome o = SaveProjectKeepingHistory(project, changed);
    QVERIFY(!o.saved);
    QVERIFY2(o.error.contains(QDir::toNativeSeparators(HistoryDirectory(project))), qPrintable(o.error));
    QCOMPARE(Bytes(project), before);
    QCOMPARE(Entries(qEnvironmentVariable("ZQ_READONLY_DIR")), QStringList{QStringLiteral("show.OPrj")});
}

// The stick is pulled with unsaved changes: the save says where it could not
// write, and the changes are still in the recovery file (on the PC).
void TestSaveFaults::removedFolderLosesNothing()
{
    const QString stick = dir_.filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(stick));
    const QString project = QDir(stick).filePath(QStringLiteral("show.OPrj"));
    Record() = Show(1);
    QVERIFY(SaveProject(project, Record()));
    ProjectKeeper keeper(core_, dir_.filePath(QStringLiteral("recovery")));
    QVERIFY(keeper.Start(60000, nullptr));
    keeper.Opened(project);
    Record() = Show(4);

    QVERIFY(QDir(stick).removeRecursively());
    const SaveOutcome o = keeper.Save(project);
    QVERIFY(!o.saved);
    QVERIFY2(o.error.contains(QDir::toNativeSeparators(stick)), qPrintable(o.error));
    keeper.Flush();
    QFile own(keeper.OwnFile());
    QVERIFY(own.open(QIODevice::ReadOnly));
    RecoveryRecord r;
    QVERIFY(DecodeRecovery(own.readAll(), &r, nullptr));
    QCOMPARE(r.projectPath, project);
    MachineData kept;
    QVERIFY(keeper.Read(r, &kept, &kept, nullptr));
    QCOMPARE(kept.BrightLevel, quint8(4));
    QCOMPARE(kept.MosaicLayer.Layer[0].HS, 400u);
}

// Only the file went (deleted by hand): the save writes it again; there was
// nothing to keep.
void TestSaveFaults::removedFileIsSavedAgain()
{
    const QString project = dir_.filePath(QStringLiteral("gone.OPrj"));
    QVERIFY(SaveProjectKeepingHistory(project, Show(1)).saved);
    QVERIFY(QFile::remove(project));
    const SaveOutcome o = SaveProjectKeepingHistory(project, Show(2));
    QVERIFY2(o.saved, qPrintable(o.error));
    QVERIFY(!o.versionKept);
    MachineData back;
    QVERIFY(LoadProject(project, back));
    QCOMPARE(back.BrightLevel, quint8(2));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The media script asks for a project to put in the folder it then makes
    // read-only.
    if (argc == 3 && std::strcmp(argv[1], "--write-project") == 0)
        return SaveProject(QString::fromLocal8Bit(argv[2]), Show(7)) ? 0 : 1;
    zq::Core::Options options;
    options.startSender = false;
    zq::Core core(options);
    TestSaveFaults tc(core);
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_savefaults.moc"
