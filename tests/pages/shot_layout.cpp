// Screenshots of the layout page in its two modes with the simulator's
// default processor, for looking at by eye (not a test): shot_layout OUTDIR
// NAME [QM [WIDTHxHEIGHT]]. Writes OUTDIR/layout_output_NAME.png,
// layout_output_hdmi_NAME.png, layout_resolution_NAME.png and
// layout_layer_NAME.png; the page is 1366 x 660 (its place in a 1366 x 768
// window) unless a size is given.

#include "EditPath.h"
#include "ORQ_OpSetDlg.h"
#include "OpParamSet.h"
#include "OutputResoDlg.h"
#include "QueuedFrames.h"
#include "SimDefaults.h"
#include "StyleLoader.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    QTranslator translator;
    if (argc > 3 && translator.load(QString::fromLocal8Bit(argv[3])))
        app.installTranslator(&translator);
    QSize size(1366, 660);
    if (argc > 4) {
        const QStringList wh = QString::fromLocal8Bit(argv[4]).split(QLatin1Char('x'));
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    zq::LoadApplicationStyle(&app);

    zq::Core core(zq::Core::Options{false});
    zq::EditPath edits(core);
    MachineEntry entry;
    entry.IpAddr = QStringLiteral("192.168.1.20");
    entry.Data = sim::BelievableMachineData();
    zq::CoreTestAccess::Machines(core).Append(entry);
    zq::CoreTestAccess::Machines(core).SetCurrentMachine(entry.IpAddr);

    ORQ_OpSetDlg page(core, edits);
    page.resize(size);
    page.show();
    page.RefreshAllLayout();
    page.SetPageMode(0);
    QApplication::processEvents();
    page.grab().save(dir + QStringLiteral("/layout_output_%1.png").arg(name));

    page.OutputPanel()->findChild<QPushButton *>(QStringLiteral("HDMISETTINGBTN"))->click();
    page.resize(size);
    QApplication::processEvents();
    page.grab().save(dir + QStringLiteral("/layout_output_hdmi_%1.png").arg(name));
    page.OutputPanel()->findChild<QPushButton *>(QStringLiteral("HDMISETTINGBTN"))->click();
    page.resize(size);

    page.OutputPanel()->findChild<QPushButton *>(QStringLiteral("OPRESOBTN"))->click();
    page.OutputPanel()->ResolutionDialog()->ResolutionButton(17)->click();
    page.OutputPanel()->ResolutionDialog()->AdvanceGroup()->setChecked(true);
    page.resize(size);
    QApplication::processEvents();
    page.grab().save(dir + QStringLiteral("/layout_resolution_%1.png").arg(name));
    page.OutputPanel()->ResolutionDialog()->findChild<QPushButton *>(QStringLiteral("pushButton_4"))->click();

    page.SetPageMode(1);
    page.resize(size);
    QApplication::processEvents();
    page.grab().save(dir + QStringLiteral("/layout_layer_%1.png").arg(name));
    zq::TakeQueuedFrames(core);
    return 0;
}
