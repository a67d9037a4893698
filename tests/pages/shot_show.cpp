// Pictures of what the show layer tells the operator, for looking at by eye
// (not a test): shot_show OUTDIR writes, at 1366 x 768 in each language,
// OUTDIR/drift_LANG.png (a change made on the processor by someone else),
// OUTDIR/givenup_LANG.png (a change that did not reach the processor) and
// OUTDIR/goonline_LANG.png (going back on line without sending). The
// window and the message box over it are painted together.

#include "CustomMsgBox.h"
#include "MainWindow.h"
#include "MiddleHandler.h"
#include "MiscDlg.h"
#include "ProgramDirectory.h"
#include "ProjectDiff.h"
#include "QueuedFrames.h"
#include "SimDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QList<CustomMsgBox *> OpenBoxes()
{
    QList<CustomMsgBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

void Settle()
{
    for (int round = 0; round < 10; ++round)
        QApplication::processEvents();
}

void Save(QWidget &window, const QString &path)
{
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    // The notices and questions over the window, as the operator sees them.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &window && top->isVisible() && qobject_cast<QDialog *>(top))
            painter.drawPixmap(top->frameGeometry().topLeft() - window.frameGeometry().topLeft(),
                               top->grab());
    }
    painter.end();
    shot.save(path);
}

} // namespace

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

    const struct {
        LANGUAGE_TYPE language;
        const char *name;
    } languages[] = {{LANGUAGE_ENGLISH, "en"}, {LANGUAGE_CHINESE, "zh_CN"}, {LANGUAGE_CHINESE_TRAD, "zh_TW"}};
    for (const auto &l : languages) {
        zq::Core core(zq::Core::Options{false});
        MachineEntry entry;
        entry.IpAddr = QStringLiteral("192.168.1.20");
        entry.Data = sim::BelievableMachineData();
        zq::CoreTestAccess::Machines(core).Append(entry);
        core.Handler().SetCurrentMachine(entry.IpAddr);

        zq::MainWindowOptions options;
        options.searchProcessors = false;
        options.openKeyboard = false;
        MainWindow w(core, options);
        w.On_sigLanguageChange(l.language);
        w.resize(1366, 768);
        w.show();
        emit core.Handler().SigUIRefreshAllCfg();
        Settle();

        // What another PC changed: the comparison the drift watch makes.
        MachineData changed = core.Data();
        changed.BrightLevel = quint8((changed.BrightLevel + 5) % 17);
        changed.MosaicLayer.Layer[1].HS += 480;
        changed.MosaicLayer.Layer[2].OnOff = !changed.MosaicLayer.Layer[2].OnOff;
        const ProjectDiff diff = CompareProjects(core.Data(), changed, DiffScope::Sent);
        w.ShowDrift(entry.IpAddr, diff, false);
        Settle();
        Save(w, out + QStringLiteral("/drift_%1.png").arg(QLatin1String(l.name)));
        MachineData lost = core.Data();
        lost.MosaicLayer.Layer[1].HS += 480;
        w.ShowDrift(entry.IpAddr, CompareProjects(core.Data(), lost, DiffScope::Sent), true);
        Settle();
        Save(w, out + QStringLiteral("/givenup_%1.png").arg(QLatin1String(l.name)));
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != &w && qobject_cast<QDialog *>(top))
                top->close();
        }

        // Offline with changes: going back on line without sending asks.
        core.WorkOffline(QStringLiteral("show.OPrj"), changed, core.Data());
        auto *misc = static_cast<MiscDlg *>(w.Page(zq::SystemPage));
        w.NavigationButtons()[6]->click(); // MISC.
        Settle();
        QTimer::singleShot(300, [&] {
            Save(w, out + QStringLiteral("/goonline_%1.png").arg(QLatin1String(l.name)));
            for (CustomMsgBox *box : OpenBoxes()) {
                if (QAbstractButton *b = box->Button(QMessageBox::Cancel))
                    b->click();
            }
        });
        misc->WorkOfflineButton()->click();
        core.LeaveOfflineUnsent();
    }
    return 0;
}
