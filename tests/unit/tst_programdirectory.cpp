// Where the application keeps its files: beside the program in a build tree
// or a portable copy, in the user's folders for an installation; the
// translations beside the program first, then in the installation's data
// directory.

#include "LogCapture.h"
#include "ProgramDirectory.h"
#include "ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr char kTranslation[] = "/Language/ORQ_ZQ700_English.qm";

void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Everything written to the process's standard error while it lives, whoever
// writes it (the journal sees the same).
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (file_.open())
            ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    QByteArray Text()
    {
        Restore();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

class TestProgramDirectory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void userFiles_data();
    void userFiles();
    void translations_data();
    void translations();
    void unreadableSettingsAreAWarning();

private:
    std::unique_ptr<QTemporaryDir> root_;
    QString home_;
};

void TestProgramDirectory::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    // A user who has never run the application: an empty home.
    home_ = root_->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home_));
    qputenv("HOME", QFile::encodeName(home_));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_ + QStringLiteral("/.config")));
    qunsetenv("XDG_DOCUMENTS_DIR");
    QCoreApplication::setApplicationName(QStringLiteral("zq770"));
}

void TestProgramDirectory::cleanup()
{
    SetProgramDirectory(QString());
    root_.reset();
}

void TestProgramDirectory::userFiles_data()
{
    QTest::addColumn<QString>("program"); // below the temporary root
    QTest::addColumn<bool>("installed");  // ../share/zq770 exists beside it
    QTest::addColumn<bool>("beside");

    QTest::newRow("build tree") << "build/src/app" << false << true;
    // Root may write to /usr/bin: an installation still keeps user files apart.
    QTest::newRow("installation, writable") << "usr/bin" << true << false;
    QTest::newRow("directory that cannot be written") << "gone/bin" << false << false;
}

void TestProgramDirectory::userFiles()
{
    QFETCH(QString, program);
    QFETCH(bool, installed);
    QFETCH(bool, beside);

    const QString dir = root_->filePath(program);
    if (!program.startsWith(QLatin1String("gone")))
        QVERIFY(QDir().mkpath(dir));
    if (installed)
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/../share/zq770/Language")));
    SetProgramDirectory(dir);

    QCOMPARE(UserFilesBesideProgram(), beside);
    const QString config = beside ? dir : home_ + QStringLiteral("/.config/zq770");
    const QString documents = beside ? dir : home_ + QStringLiteral("/Documents");
    QCOMPARE(ConfigDirectory(), config);
    QCOMPARE(ProjectDirectory(), documents);
    QCOMPARE(QFileInfo(SettingsFilePath()).absolutePath(), config);
    // The first start of a new user: the folders are made, the settings file
    // can be written, and reading it back gives the path.
    QVERIFY(QFileInfo(config).isDir());
    QVERIFY(QFileInfo(documents).isDir());
    // No settings file yet is what a first start looks like: not a word.
    {
        LogCapture log;
        StderrCapture err;
        QCOMPARE(ReadLastProjectPath(SettingsFilePath()), QString());
        QCOMPARE(err.Text(), QByteArray());
        QCOMPARE(log.messages(), QStringList());
    }
    const QString project = documents + QStringLiteral("/show.OPrj");
    QVERIFY(WriteLastProjectPath(SettingsFilePath(), project));
    QCOMPARE(ReadLastProjectPath(SettingsFilePath()), project);
}

// A settings file that is there but cannot be read is something wrong, and is
// said as a warning.
void TestProgramDirectory::unreadableSettingsAreAWarning()
{
    const QString settings = root_->filePath(QStringLiteral("Config_orq4.xml"));
    QVERIFY(QDir().mkpath(settings)); // a folder where the file should be: even root cannot read it
    LogCapture log;
    QCOMPARE(ReadLastProjectPath(settings), QString());
    QCOMPARE(log.count(QStringLiteral("Cannot read file ") + settings), 1);
}

void TestProgramDirectory::translations_data()
{
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("inDataDirectory");
    QTest::addColumn<QString>("found"); // relative to the temporary root

    const QString beside = QStringLiteral("usr/bin") + QLatin1String(kTranslation);
    const QString shared = QStringLiteral("usr/share/zq770") + QLatin1String(kTranslation);
    QTest::newRow("build tree: beside the program") << true << false << beside;
    QTest::newRow("installed: the data directory") << false << true << shared;
    QTest::newRow("both: the program's first") << true << true << beside;
    QTest::newRow("neither: the program's name") << false << false << beside;
}

void TestProgramDirectory::translations()
{
    QFETCH(bool, besideProgram);
    QFETCH(bool, inDataDirectory);
    QFETCH(QString, found);

    const QString program = root_->filePath(QStringLiteral("usr/bin"));
    QVERIFY(QDir().mkpath(program));
    SetProgramDirectory(program);
    if (besideProgram)
        Touch(program + QLatin1String(kTranslation));
    if (inDataDirectory)
        Touch(root_->filePath(QStringLiteral("usr/share/zq770")) + QLatin1String(kTranslation));

    QCOMPARE(QDir::cleanPath(FindDataFile(QLatin1String(kTranslation))), root_->filePath(found));
}

QTEST_GUILESS_MAIN(TestProgramDirectory)
#include "tst_programdirectory.moc"
