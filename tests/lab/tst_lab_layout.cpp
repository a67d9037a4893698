// The layout page in the PC host of a lab against a real zq770-sim: an output
// dragged on the canvas reaches the simulator and its report comes back to
// the canvas, undo puts it back on the simulator, a drag wider than the
// resolution is cut, and an output mode change waits for the report.

#include "Lab.h"

#include "CustomMsgBox.h"
#include "EditPath.h"
#include "FrameCodec.h"
#include "MiddleHandler.h"
#include "ORQ_OpSetDlg.h"
#include "OpParamSet.h"
#include "PaintCellCtrl.h"
#include "ProgressWithTimeout.h"
#include "QueuedFrames.h"
#include "TypedSends.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kPc = QStringLiteral("192.168.1.7");
const QString kSim = QStringLiteral("192.168.1.5");

QRect R(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void Mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags from a point of the cell by delta (canvas pixels).
void DragFrom(PicVideoCell *cell, const QPoint &from, const QPoint &delta)
{
    QWidget *canvas = cell->parentWidget();
    const QPoint start = cell->mapTo(canvas, from);
    Mouse(cell, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        Mouse(cell, QEvent::MouseMove, cell->mapFromGlobal(canvas->mapToGlobal(start + delta * i / 4)),
              Qt::LeftButton);
    Mouse(cell, QEvent::MouseButtonRelease, cell->mapFromGlobal(canvas->mapToGlobal(start + delta)),
          Qt::NoButton);
}

QStringList Recorded(const QString &path, const QString &prefix)
{
    QStringList out;
    for (const QString &line : ReadLines(path))
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            out.append(line);
    return out;
}

} // namespace

class TestLabLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!lab.IsUp())
            QSKIP("not inside a lab");
        QVERIFY(dir.isValid());
        record = dir.filePath(QStringLiteral("sim1.rec"));
        lab.Start(QStringLiteral("sim1"), BuiltProgram("ZQ_SIM"), {"--ip", kSim, "--record", record});
        QTest::qWait(500);

        core = std::make_unique<zq::Core>();
        edits = std::make_unique<zq::EditPath>(*core);
        QVERIFY(core->Handler().BindUnicast(kPc, zq::kProcessorPort));
        MachineEntry entry;
        entry.IpAddr = kSim;
        zq::CoreTestAccess::Machines(*core).Append(entry);
        zq::CoreTestAccess::Machines(*core).SetCurrentMachine(kSim);

        page = std::make_unique<ORQ_OpSetDlg>(*core, *edits);
        page->resize(1366, 700);
        page->show();
        readBack();
        page->SetPageMode(0);
        QCOMPARE(page->Canvas()->OutputCell(1)->RealRect(), R(1920, 0, 3839, 1079));
    }

    void cleanupTestCase()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<CustomMsgBox *>(w))
                b->close();
        page.reset();
        edits.reset();
        core.reset();
    }

    void dragReachesTheSimulatorAndItsReportTheCanvas()
    {
        QSignalSpy reports(&core->Handler(), &MiddleHandler::SigUIRefreshOutputWindow);
        DragFrom(page->Canvas()->OutputCell(1), QPoint(120, 60), QPoint(40, 20));
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(record, QStringLiteral("0632")).size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 5000);
        QCOMPARE(reports.last().at(0).toInt(), 1);
        QCOMPARE(core->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS, 2240u);
        QCOMPARE(page->Canvas()->OutputCell(1)->RealRect(), R(2240, 160, 4159, 1239));
        QCOMPARE(edits->Stack().count(), 1);
    }

    void undoPutsTheOutputBackOnTheSimulator()
    {
        edits->Stack().undo();
        QTRY_COMPARE_WITH_TIMEOUT(Recorded(record, QStringLiteral("0632")).size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(page->Canvas()->OutputCell(1)->RealRect(), R(1920, 0, 3839, 1079), 5000);
        // What the simulator holds, read back over a record spoilt on purpose.
        core->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS = 12345;
        readBack();
        QCOMPARE(core->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS, 1920u);
    }

    void tooWideIsCutWithTheMessage()
    {
        PicVideoCell *cell = page->Canvas()->OutputCell(0);
        QSignalSpy reports(&core->Handler(), &MiddleHandler::SigUIRefreshOutputWindow);
        DragFrom(cell, QPoint(cell->width() - 3, cell->height() / 2), QPoint(40, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 5000);
        QCOMPARE(core->Data().M_OutputData.M_OPDisplayCfg[0].MosaicHAct, 1920u);
        QCOMPARE(page->Canvas()->OutputCell(0)->RealRect(), R(0, 0, 1919, 1079));
        bool shown = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<CustomMsgBox *>(w); b && b->isVisible())
                shown = shown || b->Text() == QStringLiteral("Output Window Exceed Output Resolution.");
        QVERIFY(shown);
    }

    void outputModeChangeEndsOnTheReport()
    {
        OpParamSet *panel = page->OutputPanel();
        QSignalSpy reso(&core->Handler(), &MiddleHandler::SigUIRefreshOutputReso);
        QSignalSpy timedOut(panel->Progress(), &ProgressWithTimeout::SigTimedOut);
        QElapsedTimer clock;
        clock.start();
        panel->findChild<QPushButton *>(QStringLiteral("HDMIMODEBTN"))->click();
        QVERIFY(panel->Progress()->IsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!reso.isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Progress()->IsRunning(), 2000);
        // Well before the ten seconds of the time-out, and without its message.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(timedOut.count(), 0);
        QCOMPARE(core->Data().M_OutputData.OutputMode, 1);
        QCOMPARE(core->Data().M_OutputData.ResoCfg.ResoId, 26);
        QCOMPARE(Recorded(record, QStringLiteral("0630")).size(), 1);
        QVERIFY(!page->Canvas()->OutputCell(2)->IsOn());
        QVERIFY(!page->CellButton(2)->isEnabled());
    }

private:
    void readBack()
    {
        QSignalSpy end(&core->Handler(), &MiddleHandler::SigUIRefreshRequstCmdEnd);
        QVERIFY(zq::Sent(zq::SendInquire(*core)));
        QTRY_VERIFY_WITH_TIMEOUT(!end.isEmpty(), 10000);
        page->RefreshAllLayout();
    }

    Lab lab;
    QTemporaryDir dir;
    QString record;
    std::unique_ptr<zq::Core> core;
    std::unique_ptr<zq::EditPath> edits;
    std::unique_ptr<ORQ_OpSetDlg> page;
};

QTEST_MAIN(TestLabLayout)
#include "tst_lab_layout.moc"
