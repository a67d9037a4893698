// The layout page and its output panel on the offscreen platform, with a
// core of their own whose sender is stopped: the rules of each working and
// output mode, zoom, the frames the operator's changes queue, and their undo.

#include "CustomMsgBox.h"
#include "EditPath.h"
#include "InputSrcCell.h"
#include "InputSrcSetDlg.h"
#include "LayerSettingDlg.h"
#include "MiddleHandler.h"
#include "ORQ_OpSetDlg.h"
#include "OpParamSet.h"
#include "OutputResoDlg.h"
#include "PaintCellCtrl.h"
#include "ProgressWithTimeout.h"
#include "QueuedFrames.h"
#include "SimDefaults.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QValidator>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

#include <memory>

using namespace zq;

namespace {

const QString kProcessor = QStringLiteral("192.168.1.20");

QRect R(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

quint32 Le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

quint16 Le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// "id on x y w h" of an output-window frame's mosaic place.
QString WindowText(const QueuedFrame &f)
{
    return QStringLiteral("%1 %2 %3,%4 %5x%6")
        .arg(quint8(f.params[0]))
        .arg(quint8(f.params[1]))
        .arg(Le32(f.params, 10))
        .arg(Le32(f.params, 14))
        .arg(Le32(f.params, 18))
        .arg(Le32(f.params, 22));
}

void Mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void DragCell(PicVideoCell *cell, const QPoint &delta)
{
    QWidget *canvas = cell->parentWidget();
    const QPoint from(cell->width() / 2, cell->height() / 2);
    const QPoint start = cell->mapTo(canvas, from);
    Mouse(cell, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        Mouse(cell, QEvent::MouseMove, cell->mapFromGlobal(canvas->mapToGlobal(start + delta * i / 4)),
              Qt::LeftButton);
    Mouse(cell, QEvent::MouseButtonRelease, cell->mapFromGlobal(canvas->mapToGlobal(start + delta)),
          Qt::NoButton);
}

QList<CustomMsgBox *> OpenBoxes()
{
    QList<CustomMsgBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *b = qobject_cast<CustomMsgBox *>(w); b && b->isVisible())
            boxes << b;
    }
    return boxes;
}

} // namespace

class TestOpSetDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void zoomBounds();
    void sourceListMadeLateShowsTheRecord();
    void pageModes_data();
    void pageModes();
    void outputModeTwoSwitchesOutputsOff();
    void switcherUhdAllowsOneLayer();
    void backupHidesLayerCells();
    void rotatedMosaicLayerLimits();
    void dragOutputSendsOneStepAndUndoes();
    void dragTooWideIsCutWithMessage();
    void keyboardNudgeIsOneCommandAndOneStep();
    void arrangeHorizontallyWithOutputTwoOff();
    void selectingOutputsInModeTwo();
    void outputModeChangeRunsProgress();
    void resolutionDialog();
    void hdmiSettingsAndWorkMode();
    void reportDuringDragAppliedAtRelease();
    void modeChangesAreActsAndRefuseOlderSteps_data();
    void modeChangesAreActsAndRefuseOlderSteps();
    void idByteIsTheRecordIndex_data();
    void idByteIsTheRecordIndex();
    void refreshDuringDragMovesOnlyTheDraggedOutput_data();
    void refreshDuringDragMovesOnlyTheDraggedOutput();
    void closeButtonLeavesTheSelectedRecord();
    void nudgeThenCellButtonMovesTheNudgedOutput();
    void panelRefusesRecordOutsideItsGroup();
    void emptiedCustomFieldIsCorrected_data();
    void emptiedCustomFieldIsCorrected();
    void decimalEntryFollowsOneLocale_data();
    void decimalEntryFollowsOneLocale();
    void switchedOffOutputsStayOffAfterReports_data();
    void switchedOffOutputsStayOffAfterReports();
    void outputControlsComeBackAfterLayerPage();
    void hdmiGroupCanAlwaysBeLeft();
    void renameFromLayoutInputList();
    void inputListRefreshedOnLayerPage();
    void foreignDropChangesNothing();
    void layerPanelEditsRedrawTheCanvas_data();
    void layerPanelEditsRedrawTheCanvas();

private:
    void load(const MachineData &m);
    QVector<QueuedFrame> frames() { return TakeQueuedFrames(*core_); }

    std::unique_ptr<Core> core_;
    std::unique_ptr<EditPath> edits_;
    std::unique_ptr<ORQ_OpSetDlg> page_;
};

void TestOpSetDlg::init()
{
    core_ = std::make_unique<Core>(Core::Options{false});
    edits_ = std::make_unique<EditPath>(*core_);
    MachineEntry entry;
    entry.IpAddr = kProcessor;
    entry.Data = sim::BelievableMachineData();
    CoreTestAccess::Machines(*core_).Append(entry);
    CoreTestAccess::Machines(*core_).SetCurrentMachine(kProcessor);
    page_ = std::make_unique<ORQ_OpSetDlg>(*core_, *edits_);
    page_->resize(1366, 700);
    page_->show();
    page_->RefreshAllLayout();
    page_->SetPageMode(0);
    frames();
}

void TestOpSetDlg::cleanup()
{
    for (CustomMsgBox *box : OpenBoxes())
        box->close();
    page_.reset();
    edits_.reset();
    core_.reset();
}

void TestOpSetDlg::load(const MachineData &m)
{
    core_->Data() = m;
    page_->RefreshAllLayout();
    frames();
}

void TestOpSetDlg::zoomBounds()
{
    QPushButton *in = page_->ZoomButton(0);
    QPushButton *out = page_->ZoomButton(1);
    QCOMPARE(page_->Zoom(), 8.0);
    for (int i = 0; i < 15; ++i)
        in->click();
    QCOMPARE(page_->Zoom(), 0.5);
    in->click();
    QCOMPARE(page_->Zoom(), 4.0);
    QCOMPARE(page_->Canvas()->Sx(), 4.0);
    for (int i = 0; i < 60; ++i)
        out->click();
    QCOMPARE(page_->Zoom(), 25.0);
    // Device rectangles stay where they are.
    QCOMPARE(page_->Canvas()->OutputCell(3)->RealRect(), R(1920, 1080, 3839, 2159));
}

void TestOpSetDlg::pageModes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("layerView");
    QTest::addColumn<int>("maxLayers");
    QTest::addColumn<bool>("layersHidden");
    QTest::newRow("output, mosaic, 4") << 0 << 0 << 0 << 4 << false << 4 << false;
    QTest::newRow("output, mosaic, 2") << 0 << 0 << 1 << 2 << false << 4 << false;
    QTest::newRow("output, switcher, 4") << 0 << 2 << 0 << 4 << true << 4 << false;
    QTest::newRow("output, switcher, 2") << 0 << 2 << 1 << 1 << true << 4 << false;
    QTest::newRow("output, backup, 4") << 0 << 4 << 0 << 4 << false << 4 << false;
    QTest::newRow("output, backup, 2") << 0 << 4 << 1 << 2 << false << 4 << false;
    QTest::newRow("layer, mosaic, 4") << 1 << 0 << 0 << 4 << true << 4 << false;
    QTest::newRow("layer, mosaic, 2") << 1 << 0 << 1 << 4 << true << 4 << false;
    QTest::newRow("layer, switcher, 4") << 1 << 2 << 0 << 4 << true << 3 << false;
    QTest::newRow("layer, switcher, 2") << 1 << 2 << 1 << 3 << true << 3 << false;
    QTest::newRow("layer, backup, 4") << 1 << 4 << 0 << 2 << true << 1 << true;
    QTest::newRow("layer, backup, 2") << 1 << 4 << 1 << 2 << true << 1 << true;
}

void TestOpSetDlg::pageModes()
{
    QFETCH(int, page);
    QFETCH(int, work);
    QFETCH(int, outputMode);
    QFETCH(int, buttons);
    QFETCH(bool, layerView);
    QFETCH(int, maxLayers);
    QFETCH(bool, layersHidden);
    MachineData m = sim::BelievableMachineData();
    m.SystemWork = work;
    m.M_OutputData.OutputMode = outputMode;
    load(m);
    page_->SetPageMode(page);
    int enabled = 0;
    for (int i = 0; i < 4; ++i)
        enabled += page_->CellButton(i)->isEnabled() ? 1 : 0;
    QCOMPARE(enabled, buttons);
    QCOMPARE(page_->Canvas()->IsLayerView(), layerView);
    QCOMPARE(page_->Canvas()->MaxLayerCount(), maxLayers);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(page_->Canvas()->LayerCell(i)->IsHidden(), layersHidden);
    QCOMPARE(page_->Stack()->currentWidget() == page_->OutputPanel(), page == 0);
    QCOMPARE(page_->InputList()->isVisible(), page == 1);
}

void TestOpSetDlg::outputModeTwoSwitchesOutputsOff()
{
    MachineData m = sim::BelievableMachineData();
    m.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    m.M_OutputData.M_OPDisplayCfg[4].MosaicHAct = 3840;
    m.M_OutputData.M_OPDisplayCfg[5].MosaicHS = 3840;
    load(m);
    PaintCellCtrl *canvas = page_->Canvas();
    // Records 2 and 3 say "on"; in output mode 1 they are not shown.
    QVERIFY(!canvas->OutputCell(2)->IsOn());
    QVERIFY(!canvas->OutputCell(3)->IsOn());
    QCOMPARE(canvas->OutputCell(0)->RealRect(), R(0, 0, 3839, 1079));
    QCOMPARE(canvas->OutputCell(1)->RealRect(), R(3840, 0, 5759, 1079));
    QVERIFY(!page_->CellButton(2)->isEnabled());
    QVERIFY(!page_->CellButton(3)->isEnabled());
}

void TestOpSetDlg::switcherUhdAllowsOneLayer()
{
    MachineData m = sim::BelievableMachineData();
    m.SystemWork = WORKMODE_SWITCH;
    m.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    m.M_OutputData.ResoCfg.HAct = 3840;
    m.M_OutputData.ResoCfg.VAct = 2160;
    load(m);
    page_->SetPageMode(1);
    PaintCellCtrl *canvas = page_->Canvas();
    QCOMPARE(canvas->MaxLayerCount(), 1);
    QCOMPARE(canvas->OutputCell(0)->RealRect(), R(0, 0, 3839, 2159));
    QVERIFY(page_->CellButton(0)->isEnabled());
    QVERIFY(!page_->CellButton(1)->isEnabled());
    // Layer 1 and 2 limits are the two halves of the output.
    QCOMPARE(canvas->LayerCell(1)->LimitRect(), R(0, 0, 1919, 2159));
    QCOMPARE(canvas->LayerCell(2)->LimitRect(), R(1920, 0, 3839, 2159));
    QVERIFY(!canvas->LayerCell(3)->IsOn());
}

void TestOpSetDlg::backupHidesLayerCells()
{
    MachineData m = sim::BelievableMachineData();
    m.SystemWork = WORKMODE_BACKUP;
    m.BackupLayer.Layer[1].OnOff = 1; // the backup layer, main flag set
    load(m);
    page_->SetPageMode(1);
    PaintCellCtrl *canvas = page_->Canvas();
    QVERIFY(canvas->LayerCell(0)->IsOn());
    QCOMPARE(canvas->LayerCell(0)->Note(), QStringLiteral("MAIN Layer"));
    QVERIFY(!canvas->LayerCell(1)->IsOn());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(canvas->LayerCell(i)->IsHidden());
        QVERIFY(!canvas->LayerCell(i)->isVisible());
    }
}

void TestOpSetDlg::rotatedMosaicLayerLimits()
{
    MachineData m = sim::BelievableMachineData();
    LayerCfg &l = m.MosaicLayer.Layer[1];
    l.HS = 1500; // across outputs 1 and 2
    l.Rotation = 1;
    load(m);
    page_->SetPageMode(1);
    QVERIFY(page_->Canvas()->LayerCell(1)->LimitRect().isNull());
    // Moved wholly inside output 2 and reported again: bound to it.
    core_->Data().MosaicLayer.Layer[1].HS = 1920;
    core_->Data().MosaicLayer.Layer[1].HAct = 1000;
    emit core_->Handler().SigUIRefreshLayerData(1);
    QCOMPARE(page_->Canvas()->LayerCell(1)->LimitRect(), R(1920, 0, 3839, 1079));
    // A logo layer is size-locked and noted.
    core_->Data().MosaicLayer.Layer[1].LogoOnOff = 1;
    emit core_->Handler().SigUIRefreshLayerData(1);
    QVERIFY(page_->Canvas()->LayerCell(1)->IsSizeLocked());
    QCOMPARE(page_->Canvas()->LayerCell(1)->Note(), QStringLiteral("LOGO"));
}

void TestOpSetDlg::dragOutputSendsOneStepAndUndoes()
{
    PicVideoCell *cell = page_->Canvas()->OutputCell(1);
    DragCell(cell, QPoint(40, 20));
    QVector<QueuedFrame> f = frames();
    QCOMPARE(FrameTexts(f), QStringList{"0632@192.168.1.20"});
    QCOMPARE(WindowText(f[0]), QStringLiteral("1 1 2240,160 1920x1080"));
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS, 2240u);
    QCOMPARE(edits_->Stack().count(), 1);
    QCOMPARE(page_->OutputPanel()->Control<QLineEdit>("lineEdit")->text(), QStringLiteral("2240"));

    edits_->Stack().undo();
    f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("1 1 1920,0 1920x1080"));
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS, 1920u);
}

void TestOpSetDlg::dragTooWideIsCutWithMessage()
{
    PicVideoCell *cell = page_->Canvas()->OutputCell(0);
    // The right edge of output 1, 40 widget pixels (320 device pixels) wider.
    const QPoint from(cell->width() - 3, cell->height() / 2);
    Mouse(cell, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(cell, QEvent::MouseMove, from + QPoint(40, 0), Qt::LeftButton);
    QCOMPARE(cell->RealRect(), R(0, 0, 2239, 1079));
    Mouse(cell, QEvent::MouseButtonRelease, from + QPoint(40, 0), Qt::NoButton);
    const QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("0 1 0,0 1920x1080"));
    QCOMPARE(page_->Canvas()->OutputCell(0)->RealRect(), R(0, 0, 1919, 1079));
    const QList<CustomMsgBox *> boxes = OpenBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0]->Text(), QStringLiteral("Output Window Exceed Output Resolution."));
}

void TestOpSetDlg::keyboardNudgeIsOneCommandAndOneStep()
{
    PaintCellCtrl *canvas = page_->Canvas();
    emit page_->SigSelectOpCell(2);
    canvas->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(frames().size(), 0);
    QTRY_COMPARE(edits_->Stack().count(), 1);
    QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("2 1 3,1090 1920x1080"));
    edits_->Stack().undo();
    f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("2 1 0,1080 1920x1080"));
}

void TestOpSetDlg::arrangeHorizontallyWithOutputTwoOff()
{
    MachineData m = sim::BelievableMachineData();
    m.M_OutputData.M_OPDisplayCfg[1].OnOff = 0;
    load(m);
    page_->OutputPanel()->Control<QPushButton>("pushButton_7")->click();
    QVector<QueuedFrame> f = frames();
    QStringList texts;
    // The layer panel follows the new layout with frames of its own.
    for (const QueuedFrame &q : f)
        if (q.opcode == zq::op::OutputWindow)
            texts << WindowText(q);
    QCOMPARE(texts, (QStringList{"2 1 1920,0 1920x1080", "3 1 3840,0 1920x1080"}));
    QCOMPARE(page_->Canvas()->OutputCell(3)->RealRect(), R(3840, 0, 5759, 1079));
    QCOMPARE(edits_->Stack().count(), 1);
    edits_->Stack().undo();
    f = frames();
    f.erase(std::remove_if(f.begin(), f.end(),
                           [](const QueuedFrame &q) { return q.opcode != zq::op::OutputWindow; }),
            f.end());
    QCOMPARE(f.size(), 2);
    QCOMPARE(WindowText(f[1]), QStringLiteral("3 1 1920,1080 1920x1080"));
}

void TestOpSetDlg::selectingOutputsInModeTwo()
{
    MachineData m = sim::BelievableMachineData();
    m.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    load(m);
    OpParamSet *panel = page_->OutputPanel();
    emit page_->SigSelectOpCell(1);
    QCOMPARE(panel->CurrentOutput(), 5);
    QVERIFY(!panel->Control<QPushButton>("pushButton_12")->isEnabled());
    emit page_->SigSelectOpCell(0);
    QCOMPARE(panel->CurrentOutput(), 4);
    QVERIFY(panel->Control<QPushButton>("pushButton_13")->isEnabled());
}

void TestOpSetDlg::outputModeChangeRunsProgress()
{
    OpParamSet *panel = page_->OutputPanel();
    panel->Control<QPushButton>("DVIMODEBTN")->click();
    QCOMPARE(frames().size(), 0); // already in output mode 0
    panel->Control<QPushButton>("HDMIMODEBTN")->click();
    const QVector<QueuedFrame> f = frames();
    QCOMPARE(FrameTexts(f), QStringList{"0630@192.168.1.20"});
    QCOMPARE(quint8(f[0].params[0]), quint8(0));  // a resolution of the table
    QCOMPARE(quint8(f[0].params[2]), quint8(1));  // output mode 1
    QCOMPARE(quint8(f[0].params[3]), quint8(26)); // its default resolution
    QVERIFY(panel->Progress()->IsRunning());
    QCOMPARE(panel->Progress()->Label(), QStringLiteral("Switch Output Mode"));
    QCOMPARE(panel->ResolutionDialog()->OutputMode(), 1);
    // It ends on the processor's resolution report with the new mode.
    emit core_->Handler().SigUIRefreshOutputReso();
    QVERIFY(!panel->Progress()->IsRunning());
    // Or on the end of a request, whichever comes first.
    panel->Control<QPushButton>("DVIMODEBTN")->click();
    QVERIFY(panel->Progress()->IsRunning());
    emit core_->Handler().SigUIRefreshRequstCmdEnd();
    QVERIFY(!panel->Progress()->IsRunning());
}

void TestOpSetDlg::resolutionDialog()
{
    OpParamSet *panel = page_->OutputPanel();
    OutputResoDlg *dlg = panel->ResolutionDialog();
    panel->Control<QPushButton>("OPRESOBTN")->click();
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->ResolutionButton(10)->isChecked());
    QCOMPARE(dlg->ResolutionButton(17)->text(), QStringLiteral("Custom Reso."));
    dlg->ResolutionButton(12)->click();
    QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(quint8(f[0].params[3]), quint8(12));

    dlg->ResolutionButton(17)->click();
    QVERIFY(dlg->CustomPanel()->isVisible());
    QLineEdit *hact = dlg->Field(layout::TimingField::Hact);
    hact->setText(QStringLiteral("5000"));
    emit hact->editingFinished();
    QCOMPARE(hact->text(), QStringLiteral("2048"));
    QLineEdit *fps = dlg->Field(layout::TimingField::Fps);
    fps->setText(QStringLiteral("0"));
    emit fps->editingFinished();
    // Raised to 23, then to the pixel clock's minimum for 2048 x 1080.
    QCOMPARE(fps->text(), QStringLiteral("24"));
    dlg->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(quint8(f[0].params[0]), quint8(1)); // simple custom timing
    QCOMPARE(quint8(f[0].params[3]), quint8(27));
    QCOMPARE(Le16(f[0].params, 4), quint16(2048));
    QCOMPARE(Le16(f[0].params, 8), quint16(2400));

    QSignalSpy closed(dlg, &OutputResoDlg::DlgClose);
    dlg->findChild<QPushButton *>(QStringLiteral("pushButton_4"))->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dlg->isVisible());
    QVERIFY(panel->Control<QLineEdit>("lineEdit")->isVisible());
}

void TestOpSetDlg::hdmiSettingsAndWorkMode()
{
    OpParamSet *panel = page_->OutputPanel();
    panel->Control<QPushButton>("pushButton_2")->click();
    QVector<QueuedFrame> f = frames();
    QCOMPARE(FrameTexts(f), QStringList{"0634@192.168.1.20"});
    QCOMPARE(quint8(f[0].params[1]), quint8(1));
    panel->Control<QPushButton>("pushButton_14")->click();
    QCOMPARE(frames().size(), 0); // already mosaic
    panel->Control<QPushButton>("pushButton_16")->click();
    f = frames();
    QCOMPARE(FrameTexts(f), QStringList{"0601@192.168.1.20"});
    QCOMPARE(quint8(f[0].params[1]), quint8(WORKMODE_BACKUP));
    QCOMPARE(panel->Progress()->Label(), QStringLiteral("Switch Work Mode..."));
    // The working mode is an act, not an undo step.
    QCOMPARE(edits_->Stack().count(), 1);
}

void TestOpSetDlg::reportDuringDragAppliedAtRelease()
{
    PicVideoCell *cell = page_->Canvas()->OutputCell(1);
    const QPoint from(cell->width() / 2, cell->height() / 2);
    Mouse(cell, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(cell, QEvent::MouseMove, from + QPoint(10, 0), Qt::LeftButton);
    const QRect dragged = cell->RealRect();
    // A report of output 0 arrives mid-drag: it must not make output 0 the
    // panel's current record before the drag of output 1 is sent.
    core_->Data().M_OutputData.M_OPDisplayCfg[0].MosaicVS = 500;
    emit core_->Handler().SigUIRefreshOutputWindow(0);
    QCOMPARE(page_->Canvas()->OutputCell(0)->RealRect().top(), 0);
    Mouse(cell, QEvent::MouseButtonRelease, from + QPoint(10, 0), Qt::NoButton);
    const QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(quint8(f[0].params[0]), quint8(1));
    QCOMPARE(int(Le32(f[0].params, 10)), dragged.left());
    QCOMPARE(page_->Canvas()->OutputCell(0)->RealRect().top(), 500);
}

void TestOpSetDlg::modeChangesAreActsAndRefuseOlderSteps_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("output mode") << "HDMIMODEBTN";
    QTest::newRow("working mode") << "pushButton_16";
    QTest::newRow("resolution shrank") << "";
}

void TestOpSetDlg::modeChangesAreActsAndRefuseOlderSteps()
{
    QFETCH(QString, change);
    OpParamSet *panel = page_->OutputPanel();
    DragCell(page_->Canvas()->OutputCell(1), QPoint(40, 20));
    QCOMPARE(edits_->Stack().count(), 1);
    QSignalSpy acted(edits_.get(), &EditPath::SigActed);
    if (change.isEmpty()) {
        // A resolution report: the window no longer fits.
        core_->Data().M_OutputData.ResoCfg.HAct = 1280;
        core_->Data().M_OutputData.ResoCfg.VAct = 720;
        emit core_->Handler().SigUIRefreshOutputReso();
    } else {
        panel->Control<QPushButton>(change.toLatin1().constData())->click();
        QCOMPARE(acted.count(), 1);
    }
    frames();
    // The mode change is no step of its own: undo reaches the drag, and
    // refuses it.
    QCOMPARE(edits_->Stack().count(), 1);
    const quint32 moved = core_->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS;
    QSignalSpy refused(edits_.get(), &EditPath::SigRefused);
    QVERIFY(!edits_->Undo());
    QCOMPARE(refused.count(), 1);
    QVERIFY(!refused.at(0).at(1).toString().isEmpty());
    QCOMPARE(frames().size(), 0);
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[1].MosaicHS, moved);
}

void TestOpSetDlg::idByteIsTheRecordIndex_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<int>("canvasOutput");
    QTest::addColumn<int>("record");
    QTest::newRow("output 4 of four") << 0 << 3 << 3;
    QTest::newRow("output 3 of four") << 0 << 2 << 2;
    QTest::newRow("output 2 of two") << 1 << 1 << 5;
}

void TestOpSetDlg::idByteIsTheRecordIndex()
{
    QFETCH(int, outputMode);
    QFETCH(int, canvasOutput);
    QFETCH(int, record);
    // As a project loads them: no Id of their own.
    MachineData m = sim::BelievableMachineData();
    m.M_OutputData.OutputMode = outputMode;
    for (OutputWindowCfg &w : m.M_OutputData.M_OPDisplayCfg)
        w.Id = 0;
    load(m);
    DragCell(page_->Canvas()->OutputCell(canvasOutput), QPoint(40, 0));
    QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(int(quint8(f[0].params[0])), record);
    // The same for the batch that sends all windows at once.
    const BuiltBatch batch = BuildLongCommand(&core_->Data(), SEND_LONGOUTPUTCMD);
    QVERIFY(!batch.frames.empty());
    QByteArray all;
    for (const BatchFrame &b : batch.frames)
        all += b.data;
    for (int i = 0; i < kOutputWindowCount; ++i) {
        OutputWindowCfg w = core_->Data().M_OutputData.M_OPDisplayCfg[i];
        w.Id = quint8(i);
        QByteArray window(2, '\0');
        window[0] = char(i);
        window[1] = char(w.OnOff);
        QByteArray sizes(8, '\0');
        qToLittleEndian<quint16>(w.HS, sizes.data());
        qToLittleEndian<quint16>(w.VS, sizes.data() + 2);
        qToLittleEndian<quint16>(w.HAct, sizes.data() + 4);
        qToLittleEndian<quint16>(w.VAct, sizes.data() + 6);
        QVERIFY2(all.contains(window + sizes), qPrintable(QStringLiteral("window %1").arg(i)));
    }
}

void TestOpSetDlg::refreshDuringDragMovesOnlyTheDraggedOutput_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("resolution") << 0;
    QTest::newRow("all configuration") << 1;
    QTest::newRow("output configuration") << 2;
}

void TestOpSetDlg::refreshDuringDragMovesOnlyTheDraggedOutput()
{
    QFETCH(int, report);
    PicVideoCell *cell = page_->Canvas()->OutputCell(2);
    const QPoint from(cell->width() / 2, cell->height() / 2);
    Mouse(cell, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(cell, QEvent::MouseMove, from + QPoint(10, 0), Qt::LeftButton);
    const QRect dragged = cell->RealRect();
    MiddleHandler &h = core_->Handler();
    if (report == 0)
        emit h.SigUIRefreshOutputReso();
    else if (report == 1)
        emit h.SigUIRefreshAllCfg();
    else
        emit h.SigUIRefreshOutputCfg();
    const OutputWindowCfg zero = core_->Data().M_OutputData.M_OPDisplayCfg[0];
    Mouse(cell, QEvent::MouseButtonRelease, from + QPoint(10, 0), Qt::NoButton);
    QVector<QueuedFrame> f = frames();
    f.erase(std::remove_if(f.begin(), f.end(),
                           [](const QueuedFrame &q) { return q.opcode != zq::op::OutputWindow; }),
            f.end());
    QCOMPARE(f.size(), 1);
    QCOMPARE(quint8(f[0].params[0]), quint8(2));
    QCOMPARE(int(Le32(f[0].params, 10)), dragged.left());
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[0].MosaicHS, zero.MosaicHS);
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[2].MosaicHS, quint32(dragged.left()));
}

void TestOpSetDlg::closeButtonLeavesTheSelectedRecord()
{
    OpParamSet *panel = page_->OutputPanel();
    emit page_->SigSelectOpCell(0);
    QTest::mouseClick(page_->Canvas()->OutputCell(2)->CloseButton(), Qt::LeftButton);
    QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("2 0 0,1080 1920x1080"));
    // The fields still edit the selected output, not the one switched off.
    QCOMPARE(panel->CurrentOutput(), 0);
    QLineEdit *x = panel->Control<QLineEdit>("lineEdit");
    x->setText(QStringLiteral("100"));
    emit x->editingFinished();
    f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("0 1 100,0 1920x1080"));
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[2].MosaicHS, 0u);
}

void TestOpSetDlg::nudgeThenCellButtonMovesTheNudgedOutput()
{
    PaintCellCtrl *canvas = page_->Canvas();
    emit page_->SigSelectOpCell(2);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    // Within the burst's 150 ms the operator picks output 1 by its button.
    page_->CellButton(0)->click();
    QCOMPARE(page_->OutputPanel()->CurrentOutput(), 0);
    QTRY_COMPARE(edits_->Stack().count(), 1);
    const QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QCOMPARE(WindowText(f[0]), QStringLiteral("2 1 1,1080 1920x1080"));
    QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[0].MosaicHS, 0u);
}

void TestOpSetDlg::panelRefusesRecordOutsideItsGroup()
{
    MachineData m = sim::BelievableMachineData();
    m.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    load(m);
    OpParamSet *panel = page_->OutputPanel();
    const OutputData before = core_->Data().M_OutputData;
    // Canvas output 3 has no record in output mode 1.
    panel->On_SigClickOutputCell(2);
    for (const char *name : {"lineEdit", "lineEdit_6"}) {
        QLineEdit *e = panel->Control<QLineEdit>(name);
        e->setText(QStringLiteral("640"));
        emit e->editingFinished();
    }
    panel->Control<QPushButton>("pushButton_10")->click();
    panel->Control<QPushButton>("pushButton_11")->click();
    panel->On_SigMouseMoveOPCell(2, R(0, 0, 639, 479));
    panel->On_SigOutputCellOnOff(3, false);
    QCOMPARE(frames().size(), 0);
    for (int i = 0; i < kOutputWindowCount; ++i)
        QCOMPARE(core_->Data().M_OutputData.M_OPDisplayCfg[i].MosaicHS, before.M_OPDisplayCfg[i].MosaicHS);
    QCOMPARE(edits_->Stack().count(), 0);
}

void TestOpSetDlg::emptiedCustomFieldIsCorrected_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("paramOffset");
    QTest::newRow("Hact") << int(layout::TimingField::Hact) << 4;
    QTest::newRow("Vact") << int(layout::TimingField::Vact) << 6;
    QTest::newRow("FPS") << int(layout::TimingField::Fps) << 8;
}

void TestOpSetDlg::emptiedCustomFieldIsCorrected()
{
    QFETCH(int, field);
    QFETCH(int, paramOffset);
    OpParamSet *panel = page_->OutputPanel();
    OutputResoDlg *dlg = panel->ResolutionDialog();
    panel->Control<QPushButton>("OPRESOBTN")->click();
    dlg->ResolutionButton(17)->click();
    QLineEdit *edit = dlg->Field(layout::TimingField(field));
    // Emptied: the validator never lets the field finish, so no correction
    // ran when it was left.
    edit->setText(QString());
    dlg->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    const QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    QVERIFY(Le16(f[0].params, paramOffset) > 0);
    QVERIFY(!edit->text().isEmpty());
    const ResolutionCfg &r = core_->Data().M_OutputData.ResoCfg;
    QVERIFY(r.HAct >= 640 && r.VAct >= 480 && r.Fps >= 2300);
}

void TestOpSetDlg::decimalEntryFollowsOneLocale_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("point") << "59.94";
    QTest::newRow("comma") << "59,94";
}

void TestOpSetDlg::decimalEntryFollowsOneLocale()
{
    QFETCH(QString, typed);
    // A German desktop: the comma is its decimal sign.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    page_.reset();
    page_ = std::make_unique<ORQ_OpSetDlg>(*core_, *edits_);
    page_->show();
    page_->RefreshAllLayout();
    OpParamSet *panel = page_->OutputPanel();
    OutputResoDlg *dlg = panel->ResolutionDialog();
    panel->Control<QPushButton>("OPRESOBTN")->click();
    dlg->ResolutionButton(17)->click();
    QLineEdit *fps = dlg->Field(layout::TimingField::Fps);
    QString text = typed;
    int pos = 0;
    const bool accepted = fps->validator()->validate(text, pos) == QValidator::Acceptable;
    QLocale::setDefault(old);
    frames();
    if (!accepted)
        return; // refused at the keyboard: nothing can be misread
    fps->setText(typed);
    emit fps->editingFinished();
    dlg->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    const QVector<QueuedFrame> f = frames();
    QCOMPARE(f.size(), 1);
    // What the validator let through is read as the operator meant it.
    QCOMPARE(Le16(f[0].params, 8), quint16(5994));
}

void TestOpSetDlg::switchedOffOutputsStayOffAfterReports_data()
{
    QTest::addColumn<int>("report");
    QTest::newRow("resolution") << 0;
    QTest::newRow("all configuration") << 1;
}

void TestOpSetDlg::switchedOffOutputsStayOffAfterReports()
{
    QFETCH(int, report);
    MachineData m = sim::BelievableMachineData();
    m.M_OutputData.M_OPDisplayCfg[2].OnOff = 0;
    load(m);
    QVERIFY(!page_->Canvas()->OutputCell(2)->IsOn());
    if (report == 0)
        emit core_->Handler().SigUIRefreshOutputReso();
    else
        page_->OutputPanel()->On_SigUIRefreshAllCfg();
    QVERIFY(!page_->Canvas()->OutputCell(2)->IsOn());
    QVERIFY(!page_->Canvas()->OutputCell(2)->isVisible());
    QVERIFY(page_->Canvas()->OutputCell(3)->IsOn());
}

void TestOpSetDlg::outputControlsComeBackAfterLayerPage()
{
    OpParamSet *panel = page_->OutputPanel();
    panel->Control<QPushButton>("OPRESOBTN")->click();
    QVERIFY(!panel->Control<QLineEdit>("lineEdit")->isVisible());
    page_->SetPageMode(1);
    page_->SetPageMode(0);
    QVERIFY(panel->Control<QLineEdit>("lineEdit")->isVisible());
    QVERIFY(panel->Control<QPushButton>("OPRESOBTN")->isVisible());
    QVERIFY(!panel->ResolutionDialog()->isVisible());
}

void TestOpSetDlg::hdmiGroupCanAlwaysBeLeft()
{
    OpParamSet *panel = page_->OutputPanel();
    QPushButton *hdmi = panel->Control<QPushButton>("HDMISETTINGBTN");
    hdmi->click();
    QVERIFY(panel->Control<QPushButton>("pushButton_17")->isVisible());
    QVERIFY(!panel->Control<QLineEdit>("lineEdit")->isVisible());
    // The DP variant has no HDMI settings button: its group must not stay open.
    core_->Data().BoardFlag = 1;
    emit core_->Handler().SigUIRefreshMachineVer(VERINFO_0);
    QVERIFY(!hdmi->isVisible());
    QVERIFY(!panel->Control<QPushButton>("pushButton_17")->isVisible());
    QVERIFY(panel->Control<QLineEdit>("lineEdit")->isVisible());
}

void TestOpSetDlg::renameFromLayoutInputList()
{
    page_->SetPageMode(1);
    auto *inputs = qobject_cast<InputSrcSetDlg *>(page_->InputList());
    QVERIFY(inputs);
    QSignalSpy announced(page_.get(), &ORQ_OpSetDlg::SigRenameToInputSrc);
    inputs->On_SigRenameInputSrc(1, QStringLiteral("Stage"));
    QCOMPARE(core_->Data().PortCfg[1].Name, QStringLiteral("Stage"));
    QCOMPARE(edits_->Stack().count(), 1);
    QCOMPARE(announced.count(), 1);
    // A name given on the other input page is shown, not renamed again.
    page_->On_SigRenameInputSrc(2, QStringLiteral("Lectern"));
    QCOMPARE(edits_->Stack().count(), 1);
    QCOMPARE(announced.count(), 1);
}

void TestOpSetDlg::inputListRefreshedOnLayerPage()
{
    // A name that came with a project while the output page was shown.
    core_->Data().PortCfg[0].Name = QStringLiteral("Camera A");
    page_->SetPageMode(1);
    bool shown = false;
    for (InputSrcCell *cell : page_->InputList()->findChildren<InputSrcCell *>())
        shown = shown || cell->Name() == QLatin1String("Camera A");
    QVERIFY(shown);
}

void TestOpSetDlg::foreignDropChangesNothing()
{
    page_->SetPageMode(1);
    PaintCellCtrl *canvas = page_->Canvas();
    for (int i = 0; i < 4; ++i)
        core_->Data().MosaicLayer.Layer[i].OnOff = 0;
    page_->RefreshAllLayout();
    frames();
    QByteArray info(20, '\0');
    qToLittleEndian<qint32>(42, reinterpret_cast<uchar *>(info.data()));
    QMimeData mime;
    mime.setData(QStringLiteral("INFO"), info);
    QDropEvent drop(QPoint(100, 100), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
    QCOMPARE(frames().size(), 0);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!canvas->LayerCell(i)->IsOn());
    QCOMPARE(edits_->Stack().count(), 0);
}

// The layer panel says which layer changed; the page redraws that cell from
// the record. Each row is one of the panel's own controls, so a lost
// connection (form slot or panel to page) leaves the cell where it was.
void TestOpSetDlg::layerPanelEditsRedrawTheCanvas_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("note");
    QTest::newRow("Hpos") << "lineEdit"
                          << "200" << QRect(200, 100, 1280, 720) << true << "";
    QTest::newRow("Vact") << "lineEdit_4"
                          << "540" << QRect(0, 100, 1280, 540) << true << "";
    QTest::newRow("LOGO on") << "LOGOOnOffBtn"
                             << "" << QRect(0, 100, 400, 300) << true << "LOGO";
    QTest::newRow("layer off") << "LayerOnOffBtn"
                               << "" << QRect(0, 100, 1280, 720) << false << "";
}

void TestOpSetDlg::layerPanelEditsRedrawTheCanvas()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QRect, cell);
    QFETCH(bool, on);
    QFETCH(QString, note);
    MachineData m = sim::BelievableMachineData();
    m.SystemWork = WORKMODE_MOSAIC;
    m.LogoCfg.ByteA = 1;
    m.LogoCfg.Mode = WORKMODE_MOSAIC;
    m.LogoCfg.Width = 400;
    m.LogoCfg.Height = 300;
    for (int i = 0; i < 4; ++i)
        m.MosaicLayer.Layer[i].OnOff = 0;
    LayerCfg &l = m.MosaicLayer.Layer[1];
    l.OnOff = 1;
    l.TileEnable = 0;
    l.LogoOnOff = 0;
    l.Rotation = 0;
    l.HS = 0;
    l.VS = 100;
    l.HAct = 1280;
    l.VAct = 720;
    load(m);
    page_->SetPageMode(1);
    LayerSettingDlg *panel = page_->LayerPanel();
    panel->On_SigClickLayerCell(1);
    QCOMPARE(page_->Canvas()->LayerCell(1)->RealRect(), QRect(0, 100, 1280, 720));

    if (auto *edit = panel->findChild<QLineEdit *>(control)) {
        edit->setText(text);
        emit edit->editingFinished();
    } else {
        panel->findChild<QPushButton *>(control)->click();
    }
    QVERIFY(!frames().isEmpty());
    const PicVideoCell *c = page_->Canvas()->LayerCell(1);
    QCOMPARE(c->IsOn(), on);
    if (on)
        QCOMPARE(c->RealRect(), cell);
    QCOMPARE(c->Note(), note);
    QCOMPARE(edits_->Stack().count(), 1);
}

QTEST_MAIN(TestOpSetDlg)
// The source list is built when the layer mode first shows it, after the
// read-back: it shows every port's signal as the input page built at the
// same moment does.
void TestOpSetDlg::sourceListMadeLateShowsTheRecord()
{
    page_->SetPageMode(1);
    InputSrcSetDlg inputPage(*core_, *edits_);
    inputPage.RefreshFromRecord();
    for (int i = 0; i < InputSrcSetDlg::kCellCount; ++i) {
        const InputSrcCell *listed = page_->InputList()->Cell(i);
        const InputSrcCell *paged = inputPage.Cell(i);
        QVERIFY(listed && paged);
        QCOMPARE(listed->SignalText(), paged->SignalText());
    }
    QVERIFY(!page_->InputList()->Cell(0)->SignalText().isEmpty());
}

#include "tst_orq_opsetdlg.moc"
