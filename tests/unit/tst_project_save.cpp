// A save either replaces the project file with a complete new one or leaves
// the old one whole and says it failed.

#include "ProjectFile.h"
#include "project_fields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Long names make a save take long enough to be caught in the middle.
MachineData Big(int seed)
{
    MachineData d;
    project_fields::FillLoadable(d, seed);
    for (auto &mode : d.PresetName)
        for (QString &name : mode)
            name += QString(1500, QChar('a' + seed));
    return d;
}

QByteArray Saved(const MachineData &d)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    SaveProject(&buffer, d);
    return xml;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestProjectSave : public QObject
{
    Q_OBJECT

private slots:
    void saveReplacesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("show.OPrj");
        QVERIFY(WriteAll(path, "old project"));
        const MachineData d = Big(1);
        QString error;
        QVERIFY2(SaveProject(path, d, &error), qPrintable(error));
        QCOMPARE(ReadAll(path), Saved(d));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"show.OPrj"});
    }

    void failedSaveKeepsTheOldFileAndSaysWhy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("missing directory") << "no/such/dir/show.OPrj" << false;
        QTest::newRow("target is a directory") << "folder" << false;
        QTest::newRow("disk full while writing") << "show.OPrj" << true;
    }

    void failedSaveKeepsTheOldFileAndSaysWhy()
    {
        QFETCH(QString, target);
        QFETCH(bool, diskFull);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString path = dir.filePath(target);
        const QByteArray old = Saved(Big(2));
        if (target == "show.OPrj")
            QVERIFY(WriteAll(path, old));
        const QStringList entries =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QString error;
        bool saved = true;
        {
            // Room for a quarter of the project.
            std::unique_ptr<FileSizeLimit> limit;
            if (diskFull)
                limit = std::make_unique<FileSizeLimit>(old.size() / 4);
            saved = SaveProject(path, Big(1), &error);
        }
        QVERIFY(!saved);
        QVERIFY2(error.contains(QFileInfo(target).fileName()), qPrintable(error));
        QVERIFY2(!error.contains("Unknown error"), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
        if (diskFull)
            QCOMPARE(ReadAll(path), old);
    }

    // A child process saves two different projects to the same path, one after
    // the other, until it is killed at a moment the test does not choose.
    // Whatever the moment, the file is one of the two projects, complete.
    void killedSaveLeavesACompleteFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("show.OPrj");
        const MachineData projects[2] = {Big(1), Big(2)};
        const QByteArray expected[2] = {Saved(projects[0]), Saved(projects[1])};
        QVERIFY(SaveProject(path, projects[0]));

        for (int round = 0; round < 12; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                for (int i = 0;; ++i)
                    SaveProject(path, projects[i % 2]);
            }
            QTest::qSleep(15 + 7 * round);
            QCOMPARE(kill(child, SIGKILL), 0);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));
            const QByteArray now = ReadAll(path);
            QVERIFY2(
                now == expected[0] || now == expected[1],
                qPrintable(
                    QStringLiteral("round %1: %2 bytes, not a whole project").arg(round).arg(now.size())));

            MachineData loaded;
            QString error;
            QVERIFY2(LoadProject(path, loaded, &error), qPrintable(error));
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectSave)
#include "tst_project_save.moc"
