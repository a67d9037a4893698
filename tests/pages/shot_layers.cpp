// Pictures of the main window on the layout page in layer mode, for looking
// at by eye (not a test): shot_layers OUTDIR. For each of 1366 x 768 and
// 1920 x 1080 and each language it writes OUTDIR/layers_WxH_LANG.png, with the
// simulator's default processor as the current one; at 1366 x 768 also every
// navigation page, OUTDIR/page<N>_LANG.png. On the offscreen
// platform the window is grabbed; its fonts are the machine's.

#include "MainWindow.h"
#include "MiddleHandler.h"
#include "ProgramDirectory.h"
#include "QueuedFrames.h"
#include "SimDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // The window reads its translations from the program's directory.
    QTemporaryDir programDir;
    QDir(programDir.path()).mkpath(QStringLiteral("Language"));
    for (const QFileInfo &qm : QDir(QStringLiteral(ZQ_QM_DIR)).entryInfoList({QStringLiteral("*.qm")}))
        QFile::copy(qm.filePath(), programDir.filePath(QStringLiteral("Language/") + qm.fileName()));
    SetProgramDirectory(programDir.path());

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
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        for (const auto &l : languages) {
            MainWindow w(core, options);
            w.On_sigLanguageChange(l.language);
            w.resize(size);
            w.show();
            emit core.Handler().SigUIRefreshAllCfg();
            emit core.Handler().SigUIRefreshInputCfg();
            w.NavigationButtons()[3]->click();
            // The layouts settle through posted requests, one nesting level a round.
            for (int round = 0; round < 10; ++round)
                QApplication::processEvents();
            const QString name =
                QStringLiteral("layers_%1x%2_%3.png").arg(size.width()).arg(size.height()).arg(l.name);
            w.grab().save(QDir(out).filePath(name));
            if (size.width() == 1366) {
                for (std::size_t page = 0; page < w.NavigationButtons().size(); ++page) {
                    if (page == 3 || page == 1)
                        continue; // the layout page, above
                    w.NavigationButtons()[page]->click();
                    for (int round = 0; round < 10; ++round)
                        QApplication::processEvents();
                    w.grab().save(QDir(out).filePath(QStringLiteral("page%1_%2.png").arg(page).arg(l.name)));
                }
            }
            zq::TakeQueuedFrames(core);
        }
    }
    return 0;
}
