// Pictures of the main window's status bar with the automation API switched
// on, for looking at by eye (not a test): shot_api OUTDIR. For each language
// it writes OUTDIR/api_LANG.png (the whole window) and api_bar_LANG.png (the
// status bar, doubled in size).

#include "ApiSwitch.h"
#include "MainWindow.h"
#include "MiddleHandler.h"
#include "ProgramDirectory.h"
#include "QueuedFrames.h"
#include "SimDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    QTemporaryDir programDir;
    QDir(programDir.path()).mkpath(QStringLiteral("Language"));
    for (const QFileInfo &qm : QDir(QStringLiteral(ZQ_QM_DIR)).entryInfoList({QStringLiteral("*.qm")}))
        QFile::copy(qm.filePath(), programDir.filePath(QStringLiteral("Language/") + qm.fileName()));
    SetProgramDirectory(programDir.path());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QSettings(QStringLiteral("LED-ZQ770"), QStringLiteral("zq770"))
        .setValue(zq::ApiSwitch::kEnabledKey, true);

    zq::Core core(zq::Core::Options{false});
    MachineEntry entry;
    entry.IpAddr = QStringLiteral("192.168.1.20");
    entry.Data = sim::BelievableMachineData();
    zq::CoreTestAccess::Machines(core).Append(entry);
    core.Handler().SetCurrentMachine(entry.IpAddr);

    zq::MainWindowOptions options;
    options.searchProcessors = false;
    options.openKeyboard = false;
    const struct {
        LANGUAGE_TYPE language;
        const char *name;
    } languages[] = {{LANGUAGE_ENGLISH, "en"}, {LANGUAGE_CHINESE, "zh_CN"}, {LANGUAGE_CHINESE_TRAD, "zh_TW"}};
    for (const auto &l : languages) {
        MainWindow w(core, options);
        w.On_sigLanguageChange(l.language);
        w.resize(1366, 768);
        w.show();
        emit core.Handler().SigUIRefreshAllCfg();
        for (int round = 0; round < 10; ++round)
            QApplication::processEvents();
        w.grab().save(QDir(out).filePath(QStringLiteral("api_%1.png").arg(l.name)));
        const QPixmap bar = w.statusBar()->grab();
        bar.scaled(bar.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(QDir(out).filePath(QStringLiteral("api_bar_%1.png").arg(l.name)));
        zq::TakeQueuedFrames(core);
    }
    return 0;
}
