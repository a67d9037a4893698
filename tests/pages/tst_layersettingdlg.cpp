// The layer panel on the offscreen platform with a core of its own (sender
// stopped): what each control sends, read back from the send rings; the
// resource rules refusing or parking a layer; which changes are undo steps
// and which are actions; the take progress; and the three sub-dialogs.

#include "ChromaKeyDlg.h"
#include "Core.h"
#include "CustomMsgBox.h"
#include "EditPath.h"
#include "LayerSettingDlg.h"
#include "LayerZoomDlg.h"
#include "MiddleHandler.h"
#include "NeoSliderComb.h"
#include "ORQ_LayerGroupDlg.h"
#include "ProgressWithTimeout.h"
#include "QueuedFrames.h"
#include "ResizeShowComponent.h"
#include "SendsLayers.h"
#include "SimDefaults.h"
#include "StyleLoader.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <QTranslator>

#include <cstring>

#include <memory>

namespace {

const QString kIp = QStringLiteral("192.168.1.20");

// "opcode:p0 p1 ... p(n-1)" of a queued frame, in hex.
QString Brief(const zq::QueuedFrame &f, int n)
{
    QStringList bytes;
    for (int i = 0; i < n && i < f.params.size(); ++i)
        bytes << QString::asprintf("%02x", quint8(f.params[i]));
    return QString::asprintf("%04x:", f.opcode) + bytes.join(' ');
}

QStringList Briefs(const QVector<zq::QueuedFrame> &frames, int n)
{
    QStringList out;
    for (const auto &f : frames)
        out << Brief(f, n);
    return out;
}

QList<CustomMsgBox *> OpenBoxes()
{
    QList<CustomMsgBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<CustomMsgBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

QString CloseBoxes()
{
    QStringList texts;
    for (CustomMsgBox *box : OpenBoxes()) {
        texts << box->Text();
        box->close();
    }
    return texts.join('|');
}

QString ShownLayerText(const LayerCfg &l)
{
    return QString("%1,%2 %3x%4").arg(l.HS).arg(l.VS).arg(l.HAct).arg(l.VAct);
}

// A processor with the simulator's own believable state, made current, and
// the panel as the layout page holds it.
struct Fixture {
    zq::Core core{zq::Core::Options{false}};
    zq::EditPath edits{core};
    std::unique_ptr<LayerSettingDlg> panel;

    explicit Fixture(int mode = WORKMODE_MOSAIC)
    {
        MachineEntry e;
        e.IpAddr = kIp;
        e.Data = sim::BelievableMachineData();
        e.Data.SystemWork = mode;
        zq::CoreTestAccess::Machines(core).Append(e);
        core.Handler().SetCurrentMachine(kIp);
        panel = std::make_unique<LayerSettingDlg>(core, edits);
        panel->resize(1340, 200);
        panel->show();
        emit core.Handler().SigUIRefreshAllCfg();
        panel->On_SigClickLayerCell(0);
        zq::TakeQueuedFrames(core);
    }
    MachineData &Data() { return core.Data(); }
    LayerCfg &Mosaic(int i) { return Data().MosaicLayer.Layer[i]; }
    QStringList Sent(int n = 4) { return Briefs(zq::TakeQueuedFrames(core), n); }
    template <typename T> T *Child(const char *name)
    {
        return panel->findChild<T *>(QString::fromLatin1(name));
    }
    QPushButton *Button(const char *name) { return Child<QPushButton>(name); }
    // Fills the short send ring, so that the next frame is not queued.
    void FillRing()
    {
        while (zq::SendTake(core) != zq::SendResult::RingFull) {
        }
    }
    // The canvas's part: it reports an input the panel asked for back to it.
    void ConnectCanvas()
    {
        QObject::connect(panel.get(), &LayerSettingDlg::sigChangeInputSrcEvent, panel.get(),
                         [this](int idx, int id, int area, bool, const QString &, bool sendCmd) {
                             if (sendCmd)
                                 panel->On_SigLayerInputSrcChange(idx, id, area);
                         });
    }
    // Port 5 (GId 4) delivering its picture as two halves, or not.
    void SetHalves(bool two)
    {
        MachineData &d = Data();
        d.PortCfg[4].ChnlId[d.PortCfg[4].ActId] = 2;
        d.InputSignal[4].SigHAct[1][d.PortCfg[4].ActId] = two ? 960 : 0;
        d.InputSignal[4].SigVAct[1][d.PortCfg[4].ActId] = two ? 1080 : 0;
        emit core.Handler().SigUIRefreshInputSignal(4, d.PortCfg[4].ActId);
    }
};

} // namespace

class TestLayerSettingDlg : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { CloseBoxes(); }

    void panelShowsTheCurrentLayer();
    void fieldsLeftUnchangedSendNothing();
    void workingModeTable_data();
    void workingModeTable();
    void durationRangeAndCut();
    void freezeLampFollowsAReplacedRecordOffScreen();
    void onOffAndRuleOne();
    void ruleTwoParksBelowTheOutputs();
    void canvasMoveIsOneStepAndEchoesAreNotSteps();
    void backupFieldEditFollowsTheMainLayer();
    void resetOfAnUnrotatedMosaicLayer();
    void logoRefusals_data();
    void logoRefusals();
    void logoOnResetsRotationInMosaic();
    void inputChangeWithLogoOnTurnsLogoOff();
    void inputRefusedByRuleOne();
    void selectorEntries();
    void fadeButtons_data();
    void fadeButtons();
    void takesAreActions();
    void takeProgressClosesItself();
    void subDialogsTakeThePanelsPlace();
    void alphaDragIsOneStep();
    void chromaKey();
    void zoomFieldsAndPreview();
    void groupFades();
    void selectorEntriesComingAndGoingChangeNothing_data();
    void selectorEntriesComingAndGoingChangeNothing();
    void actsChangeNothingUnlessQueued_data();
    void actsChangeNothingUnlessQueued();
    void cutTakeRestoresTheClicksProcessorAfterTheTake();
    void timedTakeKeyDoesNothingWhereTakeIsDisabled();
    void undoAndRedoAskTheModeAndRulesAgain_data();
    void undoAndRedoAskTheModeAndRulesAgain();
    void zoomRangeOfZero();
    void selectorIsTranslated();
    void outputLayoutChangesNothingUnlessSent_data();
    void outputLayoutChangesNothingUnlessSent();
    void nothingOverlapsAtTheStartSize_data();
    void nothingOverlapsAtTheStartSize();
};

void TestLayerSettingDlg::panelShowsTheCurrentLayer()
{
    Fixture f;
    f.Mosaic(1).LogoOnOff = 1;
    f.Mosaic(1).LogoWidth = 400;
    f.Mosaic(1).LogoHeight = 300;
    f.Mosaic(1).GId = 2;
    f.panel->On_SigClickLayerCell(1);
    QCOMPARE(f.Child<QLineEdit>("lineEdit")->text(), QString("1920"));
    QCOMPARE(f.Child<QLineEdit>("lineEdit_3")->text(), QString("400")); // logo size while the logo is on
    QVERIFY(!f.Child<QLineEdit>("lineEdit_3")->isEnabled());
    QVERIFY(!f.Button("pushButton_9")->isEnabled());
    QCOMPARE(f.panel->InputSelector()->currentData().toInt(), 2);
    QVERIFY(f.Sent().isEmpty()); // moving the selector itself sends nothing
    QCOMPARE(f.panel->ZoomDlg()->LayerIndex(), 1);
    QCOMPARE(f.panel->ChromaDlg()->LayerIndex(), 1);

    // A report for another layer leaves the fields alone.
    f.Mosaic(0).HS = 77;
    f.panel->On_SigUIRefreshLayerData(0);
    QCOMPARE(f.Child<QLineEdit>("lineEdit")->text(), QString("1920"));
}

// A field's editing ends whenever it loses the focus (a click elsewhere, a
// message box, another window): a value left as it was must not go to the
// processor again, in the layer's fields or in its zoom's.
void TestLayerSettingDlg::fieldsLeftUnchangedSendNothing()
{
    Fixture f;
    for (const char *name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4"}) {
        emit f.Child<QLineEdit>(name)->editingFinished();
        QVERIFY2(f.Sent().isEmpty(), name);
    }
    LayerZoomDlg *zoom = f.panel->ZoomDlg();
    zoom->RefreshFromRecord();
    for (int k = 0; k < 6; ++k) {
        emit zoom->Field(k)->editingFinished();
        QVERIFY2(f.Sent().isEmpty(), qPrintable(QString::number(k)));
    }
    QCOMPARE(f.edits.Stack().count(), 0);

    // A value that did change still goes.
    f.Child<QLineEdit>("lineEdit")->setText(QStringLiteral("16"));
    emit f.Child<QLineEdit>("lineEdit")->editingFinished();
    QCOMPARE(f.Sent(1).size(), 1);

    // A panel closed while a field holds the focus: the field loses it as the
    // panel goes, and must not report to a panel half destroyed.
    QApplication::setActiveWindow(f.panel.get());
    f.Child<QLineEdit>("lineEdit_2")->setFocus();
    f.Child<QLineEdit>("lineEdit_2")->setText(QStringLiteral("24"));
    f.panel.reset();
    QVERIFY(f.Sent().isEmpty());
}

void TestLayerSettingDlg::workingModeTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("durationMax");
    QTest::addColumn<bool>("mosaicControls"); // rotation, fades, colour keyer
    QTest::addColumn<bool>("take");
    QTest::addColumn<bool>("onOff");
    QTest::addColumn<bool>("autoBackup");
    QTest::addColumn<bool>("layerGroup");
    QTest::newRow("mosaic") << int(WORKMODE_MOSAIC) << 2 << true << false << true << false << true;
    QTest::newRow("switcher") << int(WORKMODE_SWITCH) << 3 << false << true << true << false << false;
    QTest::newRow("backup") << int(WORKMODE_BACKUP) << 3 << false << true << false << true << false;
}

void TestLayerSettingDlg::workingModeTable()
{
    QFETCH(int, mode);
    QFETCH(int, durationMax);
    QFETCH(bool, mosaicControls);
    QFETCH(bool, take);
    QFETCH(bool, onOff);
    QFETCH(bool, autoBackup);
    QFETCH(bool, layerGroup);
    Fixture f(mode);
    f.Data().Freeze = 1;
    f.Data().AutoBackup = 1;
    emit f.core.Handler().SigUIRefreshAllCfg();
    f.panel->show();
    QCOMPARE(f.panel->DurationSlider()->Maximum(), durationMax);
    QCOMPARE(f.Child<QWidget>("groupBox_3")->isEnabled(), mosaicControls);
    QCOMPARE(f.Button("FadeInBtn")->isEnabled(), mosaicControls);
    QCOMPARE(f.Child<QWidget>("groupBox_2")->isEnabled(), mosaicControls);
    QCOMPARE(f.Button("TakeBtn")->isEnabled(), take);
    QCOMPARE(f.Button("LayerOnOffBtn")->isEnabled(), onOff);
    QCOMPARE(f.Child<QWidget>("AutoBackGBox")->isVisible(), autoBackup);
    QCOMPARE(f.Button("LayerGroupBtn")->isVisible(), layerGroup);
    // Alpha and zoom belong to every mode; only the colour keyer is the mosaic's.
    QVERIFY(f.panel->AlphaSlider()->isEnabled());
    QVERIFY(f.Button("ZoomSetBtn")->isEnabled());
    QVERIFY(f.Button("Freeze_Btn")->isChecked());
    QVERIFY(f.Button("AutoBackupBtn")->isChecked());
    QVERIFY(f.core.KeyLamps().FreezeKey);
    QVERIFY(f.Sent().isEmpty()); // the keyboard's freeze key is set without a frame
}

void TestLayerSettingDlg::freezeLampFollowsAReplacedRecordOffScreen()
{
    Fixture f;
    f.panel->hide();
    f.Data().Freeze = 1;
    emit f.core.Handler().SigUIRefreshRequstCmdEnd();
    QVERIFY(f.core.KeyLamps().FreezeKey);
    f.Data().Freeze = 0;
    emit f.core.Handler().SigUIRefreshAllCfg();
    QVERIFY(!f.core.KeyLamps().FreezeKey);
    // The panel itself catches up when it is shown.
    f.Data().Freeze = 1;
    emit f.core.Handler().SigCurrentMachineChanged();
    f.panel->show();
    QVERIFY(f.Button("Freeze_Btn")->isChecked());
    QVERIFY(f.Sent().isEmpty());
}

void TestLayerSettingDlg::durationRangeAndCut()
{
    Fixture f;
    NeoSliderComb *d = f.panel->DurationSlider();
    QCOMPARE(d->Maximum(), 2);
    f.Data().MosaicLayer.DurationTime = 0;
    f.panel->On_SigUIRefreshTakeData();
    QCOMPARE(d->FieldText(), QString("CUT"));

    // Two presses of an arrow key are one step; undo sends the time back.
    d->Slider()->setFocus();
    d->SetValue(1, true);
    d->SetValue(2, true);
    QCOMPARE(f.Data().MosaicLayer.DurationTime, quint8(2));
    QCOMPARE(f.Sent(8), (QStringList{"0700:00 11 22 33 02 01 00 01", "0700:00 11 22 33 02 01 00 02"}));
    QCOMPARE(f.edits.Stack().count(), 1);
    f.edits.Stack().undo();
    QCOMPARE(f.Data().MosaicLayer.DurationTime, quint8(0));
    QCOMPARE(f.Sent(8), (QStringList{"0700:00 11 22 33 02 01 00 00"}));

    f.Data().SystemWork = WORKMODE_SWITCH;
    emit f.core.Handler().SigUIRefreshAllCfg();
    QCOMPARE(d->Maximum(), 3);
}

void TestLayerSettingDlg::onOffAndRuleOne()
{
    Fixture f;
    // Layer 0 shows a 4-source tile: nothing else may start.
    f.Data().InputTile[0].Enable = 4;
    f.Mosaic(0).TileEnable = 1;
    f.Mosaic(0).TId = 0;
    for (int i = 1; i < 4; ++i)
        f.Mosaic(i).OnOff = 0;
    QSignalSpy onoff(f.panel.get(), &LayerSettingDlg::sigLayerOnoff);
    for (int layer : {1, 2, 3}) {
        f.panel->On_SigClickLayerCell(layer);
        f.Button("LayerOnOffBtn")->click();
        QVERIFY(!f.Button("LayerOnOffBtn")->isChecked());
        QCOMPARE(CloseBoxes(), QString("Layer Input Srouce Settings Cannot Be Applied."));
    }
    // From the canvas the refusal is silent.
    f.panel->On_SigLayerCellOnOff(2, true);
    QVERIFY(OpenBoxes().isEmpty());
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(onoff.count(), 0);
    QCOMPARE(f.edits.Stack().count(), 0);

    // Switching layer 0 off and on: one step each, announced to the page.
    f.panel->On_SigClickLayerCell(0);
    f.Button("LayerOnOffBtn")->click();
    QCOMPARE(f.Mosaic(0).OnOff, quint8(0));
    QCOMPARE(f.Sent(), (QStringList{"0650:00 55 00 00"}));
    QCOMPARE(onoff.count(), 1);
    QCOMPARE(onoff.last().at(0).toInt(), 0);
    f.edits.Stack().undo();
    QCOMPARE(f.Mosaic(0).OnOff, quint8(1));
    QCOMPARE(f.Sent(), (QStringList{"0650:00 55 00 01"}));
    QVERIFY(f.Button("LayerOnOffBtn")->isChecked());

    // The canvas's echo of a state the record already has is sent, not recorded.
    const int steps = f.edits.Stack().count();
    f.panel->On_SigLayerCellOnOff(0, true);
    QCOMPARE(f.Sent(), (QStringList{"0650:00 55 00 01"}));
    QCOMPARE(f.edits.Stack().count(), steps);
}

void TestLayerSettingDlg::ruleTwoParksBelowTheOutputs()
{
    Fixture f;
    // Layers 0 and 1 each cover all four windows of the 2 x 2 mosaic: 8 in all.
    for (int i : {0, 1}) {
        f.Mosaic(i).HS = 0;
        f.Mosaic(i).VS = 0;
        f.Mosaic(i).HAct = 3840;
        f.Mosaic(i).VAct = 2160;
        f.Mosaic(i).OnOff = 1;
    }
    f.Mosaic(2).OnOff = 0;
    f.Mosaic(3).OnOff = 0;
    QSignalSpy pos(f.panel.get(), &LayerSettingDlg::sigLayerPosChange);
    f.panel->On_SigClickLayerCell(2);
    f.Button("LayerOnOffBtn")->click();
    QCOMPARE(CloseBoxes(), QString("Layer Can't Be Applied To Output Windows"));
    QCOMPARE(f.Mosaic(2).OnOff, quint8(0));
    QCOMPARE(f.Mosaic(2).HS, 0u);
    QCOMPARE(f.Mosaic(2).VS, 2160u); // just below the outputs
    QVERIFY(!f.Button("LayerOnOffBtn")->isChecked());
    // Only the new place is sent: no switch-on.
    QCOMPARE(f.Sent(12), (QStringList{"0650:03 55 02 55 00 00 00 00 70 08 00 00"}));
    QCOMPARE(pos.count(), 1);

    // Moving layer 1 onto one window frees enough: 4 + 1 + 1 = 6.
    f.panel->On_SigClickLayerCell(1);
    f.panel->On_SigMouseMoveLayerCell(QRect(0, 0, 1920, 1080));
    QCOMPARE(f.Mosaic(1).HAct, 1920u);
    f.Sent();
    f.panel->On_SigClickLayerCell(2);
    f.Mosaic(2).VS = 0;
    f.Button("LayerOnOffBtn")->click();
    QVERIFY(OpenBoxes().isEmpty());
    QCOMPARE(f.Sent(), (QStringList{"0650:00 55 02 01"}));
}

void TestLayerSettingDlg::canvasMoveIsOneStepAndEchoesAreNotSteps()
{
    Fixture f;
    f.panel->On_SigClickLayerCell(1);
    f.panel->On_SigMouseMoveLayerCell(QRect(QPoint(100, 200), QPoint(1099, 799)));
    QCOMPARE(f.Sent(20), (QStringList{"0650:03 55 01 55 64 00 00 00 c8 00 00 00 e8 03 00 00 58 02 00 00"}));
    QCOMPARE(f.Child<QLineEdit>("lineEdit_3")->text(), QString("1000"));
    QCOMPARE(f.edits.Stack().count(), 1);
    // The canvas reports the same rectangle again: sent, no new step.
    f.panel->On_SigMouseMoveLayerCell(QRect(QPoint(100, 200), QPoint(1099, 799)));
    QCOMPARE(f.Sent().size(), 1);
    QCOMPARE(f.edits.Stack().count(), 1);
    f.edits.Stack().undo();
    QCOMPARE(f.Mosaic(1).HS, 1920u);
    QCOMPARE(f.Mosaic(1).HAct, 1920u);
    QCOMPARE(f.Sent(4), (QStringList{"0650:03 55 01 55"}));

    // A layer with its logo on keeps its size when dragged.
    f.Mosaic(1).LogoOnOff = 1;
    f.panel->On_SigMouseMoveLayerCell(QRect(10, 20, 300, 300));
    QCOMPARE(f.Mosaic(1).HS, 10u);
    QCOMPARE(f.Mosaic(1).HAct, 1920u);
}

void TestLayerSettingDlg::backupFieldEditFollowsTheMainLayer()
{
    Fixture f(WORKMODE_BACKUP);
    QSignalSpy pos(f.panel.get(), &LayerSettingDlg::sigLayerPosChange);
    auto *hpos = f.Child<QLineEdit>("lineEdit");
    hpos->setText("640");
    emit hpos->editingFinished();
    QCOMPARE(f.Data().BackupLayer.Layer[0].HS, 640u);
    QCOMPARE(f.Data().BackupLayer.Layer[1].HS, 640u);    // BMain 1: follows
    QCOMPARE(f.Sent(3), (QStringList{"0650:03 55 00"})); // only the current layer's frame
    QCOMPARE(pos.count(), 2);
    f.edits.Stack().undo();
    QCOMPARE(f.Data().BackupLayer.Layer[1].HS, 0u);

    // The follower's own fields are read-only.
    f.panel->On_SigClickLayerCell(1);
    QVERIFY(!hpos->isEnabled());
    QVERIFY(!f.Button("LOGOOnOffBtn")->isEnabled());
}

void TestLayerSettingDlg::resetOfAnUnrotatedMosaicLayer()
{
    Fixture f;
    f.panel->On_SigClickLayerCell(3);
    f.Mosaic(3).HS = 50;
    f.Mosaic(3).HAct = 700;
    f.Button("pushButton_9")->click();
    QCOMPARE(ShownLayerText(f.Mosaic(3)), QString("0,0 1920x1080"));
}

void TestLayerSettingDlg::logoRefusals_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stored");   // ByteA
    QTest::addColumn<int>("logoMode"); // working mode the logo belongs to
    QTest::addColumn<QSize>("logoSize");
    QTest::addColumn<QString>("message");
    QTest::newRow("none stored") << 0 << 0 << 0 << QSize(100, 100) << "LOGO Is Not Exist";
    QTest::newRow("other mode") << 0 << 1 << 2 << QSize(100, 100) << "Current Work Mode LOGO Is Not Exist";
    QTest::newRow("wider than the output")
        << 2 << 1 << 2 << QSize(2000, 100) << "Logo Size Exceed Output Resolution.";
    // Switcher layer 1 is bound to the left half of the output.
    QTest::newRow("wider than the layer's bounds")
        << 2 << 1 << 2 << QSize(1000, 100) << "Logo Size Exceed Layer Restrict Size.";
}

void TestLayerSettingDlg::logoRefusals()
{
    QFETCH(int, mode);
    QFETCH(int, stored);
    QFETCH(int, logoMode);
    QFETCH(QSize, logoSize);
    QFETCH(QString, message);
    Fixture f(mode);
    f.Data().LogoCfg.ByteA = quint8(stored);
    f.Data().LogoCfg.Mode = logoMode;
    f.Data().LogoCfg.Width = quint16(logoSize.width());
    f.Data().LogoCfg.Height = quint16(logoSize.height());
    f.panel->On_SigClickLayerCell(1);
    f.Button("LOGOOnOffBtn")->click();
    QCOMPARE(CloseBoxes(), message);
    QVERIFY(!f.Button("LOGOOnOffBtn")->isChecked());
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.edits.Stack().count(), 0);
}

void TestLayerSettingDlg::logoOnResetsRotationInMosaic()
{
    Fixture f;
    f.Data().LogoCfg.ByteA = 1;
    f.Data().LogoCfg.Mode = WORKMODE_MOSAIC;
    f.Data().LogoCfg.Width = 400;
    f.Data().LogoCfg.Height = 300;
    f.Mosaic(1).Rotation = ROATION_90;
    f.panel->On_SigClickLayerCell(1);
    QSignalSpy rotation(f.panel.get(), &LayerSettingDlg::sigLayerRotationSet);
    QSignalSpy logo(f.panel.get(), &LayerSettingDlg::sigLayerLogoOnOff);
    f.Button("LOGOOnOffBtn")->click();
    QCOMPARE(f.Sent(), (QStringList{"0650:05 55 01 00", "0650:02 55 01 01"}));
    QCOMPARE(f.Mosaic(1).Rotation, 0);
    QCOMPARE(f.Mosaic(1).LogoWidth, 400u);
    QCOMPARE(rotation.count(), 1);
    QCOMPARE(rotation.last().at(1).value<RoationType>(), ROATION_0);
    QCOMPARE(logo.count(), 1);
    QCOMPARE(f.Child<QLineEdit>("lineEdit_3")->text(), QString("400"));
    QVERIFY(!f.Child<QWidget>("groupBox_3")->isEnabled()); // no rotation with a logo
    // One step: undo brings back both the rotation and the logo state.
    QCOMPARE(f.edits.Stack().count(), 1);
    f.edits.Stack().undo();
    QCOMPARE(f.Mosaic(1).Rotation, int(ROATION_90));
    QCOMPARE(f.Mosaic(1).LogoOnOff, quint8(0));
    QCOMPARE(f.Sent(), (QStringList{"0650:05 55 01 01", "0650:02 55 01 00"}));
}

void TestLayerSettingDlg::inputChangeWithLogoOnTurnsLogoOff()
{
    Fixture f;
    f.Mosaic(0).LogoOnOff = 1;
    f.Mosaic(0).LogoWidth = 400;
    f.Mosaic(0).LogoHeight = 300;
    f.panel->On_SigLayerInputSrcChange(0, 1, 0);
    QCOMPARE(f.Mosaic(0).GId, quint8(1));
    QCOMPARE(f.Mosaic(0).LogoOnOff, quint8(0));
    QCOMPARE(f.Sent(7), (QStringList{"0650:01 55 00 00 00 01 00", "0650:02 55 00 00 55 55 55"}));
    QVERIFY(f.Child<QLineEdit>("lineEdit_3")->isEnabled());
    QCOMPARE(f.edits.Stack().count(), 1);
    f.edits.Stack().undo();
    QCOMPARE(f.Mosaic(0).GId, quint8(0));
    QCOMPARE(f.Mosaic(0).LogoOnOff, quint8(1));
}

void TestLayerSettingDlg::inputRefusedByRuleOne()
{
    Fixture f;
    f.Data().InputTile[0].Enable = 2;
    f.Mosaic(3).OnOff = 0;
    QSignalSpy canvas(f.panel.get(), &LayerSettingDlg::sigChangeInputSrcEvent);
    QSignalSpy onoff(f.panel.get(), &LayerSettingDlg::sigLayerOnoff);
    // Layer 2 is on: the tile is refused and the canvas is put back.
    f.panel->On_SigLayerInputSrcChange(2, 6, 0);
    QCOMPARE(CloseBoxes(), QString("Layer Input Srouce Settings Cannot Be Applied."));
    QCOMPARE(f.Mosaic(2).TileEnable, quint8(0));
    QCOMPARE(f.Mosaic(2).GId, quint8(2));
    QCOMPARE(canvas.count(), 1);
    QCOMPARE(canvas.last().at(1).toInt(), 2);
    QCOMPARE(canvas.last().at(5).toBool(), false);
    // Layer 3 is off: the refused input is not written either, so that the
    // canvas never shows an input the processor was not sent.
    const quint8 gid = f.Mosaic(3).GId;
    f.panel->On_SigLayerInputSrcChange(3, 6, 0);
    QCOMPARE(CloseBoxes(), QString("Layer Input Srouce Settings Cannot Be Applied."));
    QCOMPARE(f.Mosaic(3).TileEnable, quint8(0));
    QCOMPARE(f.Mosaic(3).GId, gid);
    QCOMPARE(onoff.count(), 0);
    QCOMPARE(canvas.count(), 2);
    QCOMPARE(canvas.last().at(1).toInt(), int(gid));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.edits.Stack().count(), 0);
}

void TestLayerSettingDlg::selectorEntries()
{
    Fixture f;
    QComboBox *box = f.panel->InputSelector();
    QSignalSpy canvas(f.panel.get(), &LayerSettingDlg::sigChangeInputSrcEvent);
    emit f.core.Handler().SigUIRefreshInputCfg();
    QCOMPARE(box->itemText(0), QString("Input 1:HDMI 2.0"));
    QCOMPARE(box->itemText(5), QString("NONE")); // an empty slot
    QVERIFY(!(box->model()->flags(box->model()->index(5, 0)) & Qt::ItemIsEnabled));
    QVERIFY(canvas.isEmpty());

    // Port 5 delivers two halves: a right-half entry appears after the left.
    MachineData &d = f.Data();
    d.PortCfg[4].ChnlId[0] = 2;
    d.InputSignal[4].SigHAct[1][0] = 960;
    d.InputSignal[4].SigVAct[1][0] = 1080;
    emit f.core.Handler().SigUIRefreshInputSignal(4, 0);
    QCOMPARE(box->itemText(4), QString("Input 5:VGA -L"));
    QCOMPARE(box->itemData(5).toInt(), 4 + 256);
    QCOMPARE(box->itemText(5), QString("Input 5:VGA -R"));

    // Choosing it tells the canvas and the input list: input 4, area 1, two halves.
    box->setCurrentIndex(5);
    QCOMPARE(canvas.count(), 1);
    const QList<QVariant> args = canvas.last();
    QCOMPARE(args.at(1).toInt(), 4);
    QCOMPARE(args.at(2).toInt(), 1);
    QCOMPARE(args.at(3).toBool(), true);
    QCOMPARE(args.at(4).toString(), QString("VGA"));
    QCOMPARE(args.at(5).toBool(), true);

    // The halves go away while the entry is current: the left one is chosen, silently.
    d.InputSignal[4].SigHAct[1][0] = 0;
    emit f.core.Handler().SigUIRefreshInputSignal(4, 0);
    QCOMPARE(box->currentData().toInt(), 4);
    QCOMPARE(box->itemText(4), QString("Input 5:VGA "));
    QCOMPARE(box->findData(4 + 256), -1);
    QCOMPARE(canvas.count(), 1);

    f.panel->SetInputEnable(6, false);
    QVERIFY(!(box->model()->flags(box->model()->index(box->findData(6), 0)) & Qt::ItemIsEnabled));
    f.panel->SetInputEnable(6, true);
    QVERIFY(box->model()->flags(box->model()->index(box->findData(6), 0)) & Qt::ItemIsSelectable);
}

void TestLayerSettingDlg::fadeButtons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QStringList>("out");
    QTest::newRow("mosaic") << int(WORKMODE_MOSAIC) << QStringList{"0650:0a 55 01 01 01 55"}
                            << QStringList{"0650:0a 55 01 00 01 55"};
    QTest::newRow("switcher") << int(WORKMODE_SWITCH) << QStringList() << QStringList();
    QTest::newRow("backup") << int(WORKMODE_BACKUP) << QStringList() << QStringList();
}

void TestLayerSettingDlg::fadeButtons()
{
    QFETCH(int, mode);
    QFETCH(QStringList, in);
    QFETCH(QStringList, out);
    Fixture f(mode);
    f.panel->On_SigClickLayerCell(1);
    LayerCfg *l = zq::layers::LayerOf(f.Data(), 1);
    l->Alpha = 30;
    // The slots themselves, as the buttons are disabled outside the mosaic mode.
    f.panel->on_FadeInBtn_clicked();
    QCOMPARE(f.Sent(6), in);
    QCOMPARE(l->Alpha, quint8(in.isEmpty() ? 30 : 64));
    f.panel->on_FadeOutBtn_clicked();
    QCOMPARE(f.Sent(6), out);
    QCOMPARE(l->Alpha, quint8(out.isEmpty() ? 30 : 0));
    QCOMPARE(f.edits.Stack().count(), 0); // fades are actions
}

void TestLayerSettingDlg::takesAreActions()
{
    Fixture f(WORKMODE_BACKUP);
    // One earlier edit: actions leave it on the stack.
    f.panel->On_SigMouseMoveLayerCell(QRect(8, 8, 1920, 1080));
    f.Sent();
    QCOMPARE(f.edits.Stack().count(), 1);

    f.Button("TakeBtn")->click();
    QCOMPARE(f.Sent(1), (QStringList{"0700:55"}));

    // A destination group with automatic backup on: the ordinary take and a tip.
    f.core.Groups().SetCurrentGroup(2);
    f.Data().AutoBackup = 1;
    f.Button("TakeBtn")->click();
    QCOMPARE(f.Sent(1), (QStringList{"0700:55"}));
    QCOMPARE(CloseBoxes(), QString("Auto Backup Is On,Can't Do Multi-Take Action."));

    f.Button("Freeze_Btn")->click();
    QCOMPARE(f.Sent(1), (QStringList{"0601:06"}));

    // The cut take: fade time 0, the take, and after the pause the set's own time.
    f.core.Groups().SetCurrentGroup(zq::DestinationGroups::kNoGroup);
    f.Data().BackupLayer.DurationTime = 3;
    QElapsedTimer clock;
    clock.start();
    f.panel->CutTake();
    QVERIFY(clock.elapsed() < 100); // the window is not held up by the pause
    QCOMPARE(f.Sent(8), (QStringList{"0700:00 11 22 33 02 01 04 00", "0700:55 55 55 55 55 55 55 55"}));
    QStringList late;
    QTRY_VERIFY_WITH_TIMEOUT((late += f.Sent(8), !late.isEmpty()), 1000);
    QCOMPARE(late, (QStringList{"0700:00 11 22 33 02 01 04 03"}));
    QVERIFY(clock.elapsed() >= LayerSettingDlg::kSecondFrameDelayMs);
    QCOMPARE(f.edits.Stack().count(), 1);

    // Automatic backup itself is an edit.
    f.Data().AutoBackup = 0;
    f.Button("AutoBackupBtn")->click();
    QCOMPARE(f.Sent(2), (QStringList{"0601:07 01"}));
    QCOMPARE(f.edits.Stack().count(), 2);
}

void TestLayerSettingDlg::takeProgressClosesItself()
{
    Fixture f(WORKMODE_SWITCH);
    f.panel->show();
    ProgressWithTimeout *p = f.panel->TakeProgress();
    emit f.core.Handler().SigUiRefreshTakeStatus(1);
    QVERIFY(p->IsRunning());
    QCOMPARE(p->PeriodMs(), 50);
    QCOMPARE(p->Label(), QString("Take Action..."));
    // No report of the end: 100 ticks of 50 ms, then it is gone, without a message.
    QTRY_VERIFY_WITH_TIMEOUT(!p->IsRunning(), 8000);
    QVERIFY(p->Counter() >= 100);
    QVERIFY(!p->Dialog() || !p->Dialog()->isVisible());
    QVERIFY(OpenBoxes().isEmpty());

    // The end report closes it early; other values do nothing.
    emit f.core.Handler().SigUiRefreshTakeStatus(1);
    emit f.core.Handler().SigUiRefreshTakeStatus(7);
    QVERIFY(p->IsRunning());
    emit f.core.Handler().SigUiRefreshTakeStatus(0);
    QVERIFY(!p->IsRunning());
}

void TestLayerSettingDlg::subDialogsTakeThePanelsPlace()
{
    Fixture f;
    f.panel->show();
    f.panel->On_SigClickLayerCell(2);
    auto *main = f.Child<QWidget>("LayerSettingGBox");
    const struct {
        const char *button;
        QWidget *dlg;
    } subs[] = {{"ZoomSetBtn", f.panel->ZoomDlg()},
                {"ColorKeyerBtn", f.panel->ChromaDlg()},
                {"LayerGroupBtn", f.panel->GroupDlg()}};
    for (const auto &s : subs) {
        f.Button(s.button)->click();
        QVERIFY(s.dlg->isVisible());
        QVERIFY(!main->isVisible());
        QVERIFY(!f.panel->DurationSlider()->isVisible());
        QVERIFY(!f.Button("TakeBtn")->isVisible());
        s.dlg->close();
        QVERIFY(main->isVisible());
        QVERIFY(f.Button("TakeBtn")->isVisible());
        QVERIFY(!f.Child<QWidget>("AutoBackGBox")->isVisible()); // not in the mosaic mode
    }
    QCOMPARE(f.panel->ZoomDlg()->LayerIndex(), 2);
    QCOMPARE(f.panel->ChromaDlg()->LayerIndex(), 2);
}

void TestLayerSettingDlg::alphaDragIsOneStep()
{
    Fixture f;
    f.panel->On_SigClickLayerCell(1);
    f.Mosaic(1).Alpha = 64;
    NeoSliderComb *alpha = f.panel->AlphaSlider();
    QSlider *s = alpha->Slider();
    emit s->sliderPressed();
    for (int v : {50, 40, 30})
        s->setValue(v);
    emit s->sliderReleased();
    QCOMPARE(f.Mosaic(1).Alpha, quint8(30));
    QCOMPARE(f.Sent(), (QStringList{"0650:04 55 01 1e"}));
    // The next pull is a step of its own.
    emit s->sliderPressed();
    s->setValue(20);
    emit s->sliderReleased();
    f.Sent();
    QCOMPARE(f.edits.Stack().count(), 2);
    f.edits.Stack().undo();
    f.edits.Stack().undo();
    QCOMPARE(f.Mosaic(1).Alpha, quint8(64));
    QCOMPARE(f.Sent(), (QStringList{"0650:04 55 01 1e", "0650:04 55 01 40"}));
}

void TestLayerSettingDlg::chromaKey()
{
    Fixture f;
    f.panel->On_SigClickLayerCell(1);
    ChromaCfg &c = f.Data().MosaicLayer.Chroma[1];
    c.OnOff = 1;
    c.Mode = 9;
    ChromaKeyDlg *dlg = f.panel->ChromaDlg();
    f.panel->show();
    f.Button("ColorKeyerBtn")->click();
    QVERIFY(!f.panel->AlphaSlider()->isEnabled()); // the key is on
    QCOMPARE(dlg->Slider(0)->SliderValue(), int(c.MinR));

    // A slider drag: one frame at the release, one step, undone in one.
    QSlider *rmin = dlg->Slider(0)->Slider();
    emit rmin->sliderPressed();
    for (int v : {100, 200, 250})
        rmin->setValue(v);
    emit rmin->sliderReleased();
    QCOMPARE(c.MinR, quint8(250)); // above RMAX: accepted as it is
    QCOMPARE(f.Sent(11), (QStringList{"0651:00 00 01 03 01 28 fa ff b4 28 00"}));
    QCOMPARE(f.edits.Stack().count(), 1);
    f.edits.Stack().undo();
    QCOMPARE(c.MinR, quint8(0));
    QCOMPARE(f.Sent(11), (QStringList{"0651:00 00 01 03 01 28 00 ff b4 28 00"}));

    // Switching the key off gives Alpha back.
    dlg->OnOffButton()->click();
    QVERIFY(f.panel->AlphaSlider()->isEnabled());
    QCOMPARE(f.Sent(5), (QStringList{"0651:00 00 01 03 00"}));

    // A quick set while the key is off: the range goes out, the key stays off.
    dlg->QuickSetButton(12)->click();
    QCOMPARE(f.Sent(11), (QStringList{"0651:00 00 01 03 00 40 00 40 00 40 00"}));
    QCOMPARE(c.Mode, quint8(9));
    QCOMPARE(dlg->Slider(5)->SliderValue(), 64);
}

void TestLayerSettingDlg::zoomFieldsAndPreview()
{
    Fixture f;
    f.panel->On_SigClickLayerCell(0);
    LayerZoomDlg *dlg = f.panel->ZoomDlg();
    f.panel->show();
    f.Button("ZoomSetBtn")->click();
    ZoomCfg &z = f.Data().MosaicLayer.Zoom[0];
    QCOMPARE(dlg->Field(2)->text(), QString("1920"));

    dlg->Field(2)->setText("100");
    emit dlg->Field(2)->editingFinished();
    QCOMPARE(z.HAct, quint16(256));
    QCOMPARE(dlg->Field(2)->text(), QString("256"));
    QCOMPARE(f.Sent(17), (QStringList{"0651:00 00 00 02 00 00 00 00 00 00 01 38 04 80 07 38 04"}));

    // Dragging the preview moves the fields only; the release sends once.
    dlg->On_SigRealSize(QRect(100, 50, 256, 1000), false);
    QCOMPARE(dlg->Field(0)->text(), QString("100"));
    QCOMPARE(z.HS, quint16(0));
    QVERIFY(f.Sent().isEmpty());
    dlg->On_SigRealSize(QRect(100, 50, 256, 1000), true);
    QCOMPARE(z.HS, quint16(100));
    QCOMPARE(f.Sent().size(), 1);

    // Match To Input on a 2-source tile of two 1920 x 1080 sources.
    MachineData &d = f.Data();
    d.InputTile[0].Enable = 2;
    d.InputTile[0].SrcA[0] = 0;
    d.InputTile[0].SrcA[1] = 3;
    f.Mosaic(0).TileEnable = 1;
    f.Mosaic(0).TId = 0;
    dlg->findChild<QPushButton *>("pushButton_2")->click();
    QCOMPARE(
        QString("%1 %2 %3 %4 %5 %6").arg(z.HS).arg(z.VS).arg(z.HAct).arg(z.VAct).arg(z.HRang).arg(z.VRang),
        QString("200 50 512 1000 3840 1080"));
    QCOMPARE(dlg->Field(4)->text(), QString("3840"));
    QCOMPARE(f.Sent().size(), 1);
    QCOMPARE(f.edits.Stack().count(), 3);
    f.edits.Stack().undo();
    QCOMPARE(z.HRang, quint16(1920));
}

void TestLayerSettingDlg::groupFades()
{
    Fixture f;
    ORQ_LayerGroupDlg *dlg = f.panel->GroupDlg();
    // Nothing chosen: the frame still goes, with only 10 and the fill.
    dlg->FadeButton(1, true)->click();
    QCOMPARE(f.Sent(14), (QStringList{"0650:0a 55 55 55 55 55 55 55 55 55 55 55 55 55"}));
    // Layers 1 and 4 of group 3 fade out with the mosaic fade time.
    dlg->LayerButton(2, 0)->click();
    dlg->LayerButton(2, 3)->click();
    QCOMPARE(f.edits.Stack().count(), 2); // the choice is an edit, without a frame
    QVERIFY(f.Sent().isEmpty());
    f.Data().MosaicLayer.Layer[0].Alpha = 20;
    dlg->FadeButton(2, false)->click();
    QCOMPARE(f.Sent(14), (QStringList{"0650:0a 55 00 00 01 55 55 55 55 55 55 03 00 01"}));
    QCOMPARE(f.Data().MosaicLayer.Layer[0].Alpha, quint8(0));
    f.edits.Stack().undo();
    QVERIFY(!dlg->LayerButton(2, 3)->isChecked());

    f.Data().SystemWork = WORKMODE_SWITCH;
    dlg->FadeButton(0, true)->click();
    QVERIFY(f.Sent().isEmpty());
}

// Port 5's second-half entry comes and goes before or at the selector's
// current entry: the layer keeps its input and its logo, and nothing is sent.
void TestLayerSettingDlg::selectorEntriesComingAndGoingChangeNothing_data()
{
    QTest::addColumn<int>("input"); // selector value of layer 0's input
    QTest::addColumn<bool>("halvesBefore");
    QTest::addColumn<QString>("event");
    QTest::newRow("an entry inserted before the current one") << 5 << false << "halves";
    QTest::newRow("an entry removed before the current one") << 6 << true << "one picture";
    QTest::newRow("the current entry removed") << 4 + 256 << true << "one picture";
    QTest::newRow("the operator picks the entry shown") << 5 << false << "pick";
    QTest::newRow("the canvas reports the input shown") << 2 << false << "canvas";
}

void TestLayerSettingDlg::selectorEntriesComingAndGoingChangeNothing()
{
    QFETCH(int, input);
    QFETCH(bool, halvesBefore);
    QFETCH(QString, event);
    Fixture f;
    f.ConnectCanvas();
    emit f.core.Handler().SigUIRefreshInputCfg();
    f.SetHalves(halvesBefore);
    LayerCfg &l = f.Mosaic(0);
    zq::layers::SetLayerInput(l, input & 0xFF, input >> 8);
    l.LogoOnOff = 1;
    l.LogoWidth = 400;
    l.LogoHeight = 300;
    f.panel->On_SigClickLayerCell(0);
    QComboBox *box = f.panel->InputSelector();
    QCOMPARE(box->currentData().toInt(), input);
    const LayerCfg before = l;
    QSignalSpy canvas(f.panel.get(), &LayerSettingDlg::sigChangeInputSrcEvent);
    QSignalSpy inputs(f.panel.get(), &LayerSettingDlg::sigChangeInputSrc);

    if (event == "halves")
        f.SetHalves(true);
    else if (event == "one picture")
        f.SetHalves(false);
    else if (event == "pick")
        f.panel->SetComboxIndexChange(box->currentIndex());
    else
        f.panel->On_SigLayerInputSrcChange(0, input & 0xFF, input >> 8);

    QCOMPARE(zq::layers::SelectorValue(l), zq::layers::SelectorValue(before));
    QCOMPARE(l.LogoOnOff, quint8(1));
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(canvas.count(), 0);
    QCOMPARE(inputs.count(), 0);
    QCOMPARE(f.edits.Stack().count(), 0);
    QVERIFY(OpenBoxes().isEmpty());
}

// With the ring full nothing is queued: the record and the controls stay as
// they were and the operator is told.
void TestLayerSettingDlg::actsChangeNothingUnlessQueued_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("told");
    QTest::newRow("freeze button") << int(WORKMODE_MOSAIC) << "Freeze_Btn"
                                   << "Freeze";
    QTest::newRow("fade in") << int(WORKMODE_MOSAIC) << "FadeInBtn"
                             << "Fade In";
    QTest::newRow("fade out") << int(WORKMODE_MOSAIC) << "FadeOutBtn"
                              << "Fade Out";
    QTest::newRow("group fade") << int(WORKMODE_MOSAIC) << "group"
                                << "Fade Out";
    QTest::newRow("take") << int(WORKMODE_SWITCH) << "TakeBtn"
                          << "Take";
    QTest::newRow("cut take") << int(WORKMODE_BACKUP) << "cut"
                              << "Cut Take";
}

void TestLayerSettingDlg::actsChangeNothingUnlessQueued()
{
    QFETCH(int, mode);
    QFETCH(QString, act);
    QFETCH(QString, told);
    Fixture f(mode);
    LayerCfg *l = zq::layers::LayerOf(f.Data(), 1);
    l->Alpha = 30;
    f.panel->On_SigClickLayerCell(1);
    f.Data().Freeze = 0;
    f.Data().MosaicLayer.DurationTime = 2;
    f.Data().BackupLayer.DurationTime = 2;
    ORQ_LayerGroupDlg *group = f.panel->GroupDlg();
    group->LayerButton(0, 1)->click();
    f.edits.Stack().clear();
    f.FillRing();
    const int lampChanges = f.core.KeyLamps().Key(73)->Changed;
    QSignalSpy notSent(&f.edits, &zq::EditPath::SigNotSent);
    QSignalSpy acted(&f.edits, &zq::EditPath::SigActed);

    if (act == "cut")
        f.panel->CutTake();
    else if (act == "group")
        group->FadeButton(0, false)->click();
    else
        f.Button(qPrintable(act))->click();

    QCOMPARE(notSent.count(), 1);
    QCOMPARE(notSent.first().at(0).toString(), told);
    QCOMPARE(acted.count(), 0);
    QCOMPARE(l->Alpha, quint8(30));
    QCOMPARE(f.panel->AlphaSlider()->SliderValue(), 30);
    QVERIFY(!f.Button("Freeze_Btn")->isChecked());
    QVERIFY(!f.core.KeyLamps().FreezeKey);
    QCOMPARE(int(f.core.KeyLamps().Key(73)->Changed), lampChanges);
    QVERIFY(!f.panel->TakePending());
    QVERIFY(!group->FadeButton(0, false)->isChecked());
    // Whatever frames went into the ring before it was full, nothing more
    // follows: a cut take that did not start puts no fade time back later.
    zq::TakeQueuedFrames(f.core);
    QTest::qWait(LayerSettingDlg::kSecondFrameDelayMs * 2);
    QVERIFY(f.Sent(8).filter("0700:00 11 22 33 02 01").isEmpty());
    QCOMPARE(f.Data().BackupLayer.DurationTime, quint8(2));
}

void TestLayerSettingDlg::cutTakeRestoresTheClicksProcessorAfterTheTake()
{
    Fixture f(WORKMODE_SWITCH);
    f.Data().SwitchLayer.DurationTime = 3;
    QSignalSpy notSent(&f.edits, &zq::EditPath::SigNotSent);
    QElapsedTimer clock;
    clock.start();
    f.panel->CutTake();
    QCOMPARE(Briefs(zq::TakeQueuedFrames(f.core), 8),
             (QStringList{"0700:00 11 22 33 02 01 02 00", "0700:55 55 55 55 55 55 55 55"}));

    // The processor reports the take time it was given, and in the pause the
    // operator turns to another processor.
    f.Data().SwitchLayer.DurationTime = 0;
    MachineEntry other;
    other.IpAddr = QStringLiteral("192.168.1.30");
    other.Data = sim::BelievableMachineData();
    other.Data.SystemWork = WORKMODE_SWITCH;
    other.Data.SwitchLayer.DurationTime = 1;
    zq::CoreTestAccess::Machines(f.core).Append(other);
    f.core.Handler().SetCurrentMachine(other.IpAddr);

    // A second take in the pause is not sent.
    QVERIFY(f.panel->TakePending());
    f.Button("TakeBtn")->click();
    f.panel->CutTake();
    QVERIFY(zq::TakeQueuedFrames(f.core).isEmpty());
    QCOMPARE(notSent.count(), 2);

    QVector<zq::QueuedFrame> late;
    QTRY_VERIFY_WITH_TIMEOUT((late += zq::TakeQueuedFrames(f.core), !late.isEmpty()), 1000);
    QVERIFY(clock.elapsed() >= LayerSettingDlg::kSecondFrameDelayMs);
    QCOMPARE(late.size(), 1);
    QCOMPARE(late[0].Text(), "0700@" + kIp);
    QCOMPARE(Brief(late[0], 8), QString("0700:00 11 22 33 02 01 02 03"));
    QVERIFY(!f.panel->TakePending());
    f.Button("TakeBtn")->click();
    QCOMPARE(zq::FrameTexts(zq::TakeQueuedFrames(f.core)), QStringList{"0700@192.168.1.30"});
}

void TestLayerSettingDlg::timedTakeKeyDoesNothingWhereTakeIsDisabled()
{
    Fixture f(WORKMODE_MOSAIC);
    QVERIFY(!f.Button("TakeBtn")->isEnabled());
    QSignalSpy notSent(&f.edits, &zq::EditPath::SigNotSent);
    QSignalSpy acted(&f.edits, &zq::EditPath::SigActed);
    f.panel->CutTake();
    QTest::qWait(LayerSettingDlg::kSecondFrameDelayMs * 2);
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(notSent.count() + acted.count(), 0);
}

// A layer step replayed by undo or redo after the working mode or the rules
// changed sends nothing, stays where it is on the stack and says why.
void TestLayerSettingDlg::undoAndRedoAskTheModeAndRulesAgain_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("since");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QString>("why"); // empty: replayed
    const QString mode = "the working mode has changed since";
    const QString rule1 = "Layer Input Srouce Settings Cannot Be Applied.";
    const QString rule2 = "Layer Can't Be Applied To Output Windows";
    QTest::newRow("layer off, mode changed") << "off"
                                             << "mode" << false << mode;
    QTest::newRow("layer off, nothing changed") << "off"
                                                << "" << false << "";
    QTest::newRow("layer off, undo after a tile") << "off"
                                                  << "tile" << false << rule1;
    QTest::newRow("layer on, redo after a tile") << "on"
                                                 << "tile" << true << rule1;
    QTest::newRow("layer on, undo after a tile") << "on"
                                                 << "tile" << false << "";
    QTest::newRow("input, redo after a tile") << "input"
                                              << "tile" << true << rule1;
    QTest::newRow("move, undo into a 9th window") << "move"
                                                  << "wide" << false << rule2;
    QTest::newRow("alpha, mode changed") << "alpha"
                                         << "mode" << false << mode;
    QTest::newRow("fade time, mode changed") << "duration"
                                             << "mode" << false << mode;
    QTest::newRow("zoom, mode changed") << "zoom"
                                        << "mode" << false << mode;
    QTest::newRow("chroma, mode changed") << "chroma"
                                          << "mode" << false << mode;
}

void TestLayerSettingDlg::undoAndRedoAskTheModeAndRulesAgain()
{
    QFETCH(QString, step);
    QFETCH(QString, since);
    QFETCH(bool, redo);
    QFETCH(QString, why);
    Fixture f;
    f.ConnectCanvas();
    for (int i = 0; i < 4; ++i) {
        f.Mosaic(i).HS = 0;
        f.Mosaic(i).VS = 0;
        f.Mosaic(i).HAct = 1000;
        f.Mosaic(i).VAct = 1000;
        f.Mosaic(i).OnOff = i < 3;
    }
    f.Data().InputTile[0].Enable = 4;
    f.panel->On_SigClickLayerCell(2);
    if (step == "off" || step == "on") {
        if (step == "on")
            f.Mosaic(2).OnOff = 0;
        f.panel->On_SigClickLayerCell(2);
        f.Button("LayerOnOffBtn")->click();
    } else if (step == "input") {
        f.panel->On_SigLayerInputSrcChange(2, 3, 0);
    } else if (step == "move") {
        // From all four windows into one.
        f.Mosaic(2).HAct = 3840;
        f.Mosaic(2).VAct = 2160;
        f.panel->On_SigMouseMoveLayerCell(QRect(0, 0, 500, 500));
    } else if (step == "alpha") {
        f.panel->AlphaSlider()->SetValue(20, true);
    } else if (step == "duration") {
        f.panel->DurationSlider()->SetValue(1, true);
    } else if (step == "zoom") {
        f.Button("ZoomSetBtn")->click();
        f.panel->ZoomDlg()->findChild<QPushButton *>("ZoomOnoffBtn")->click();
    } else if (step == "chroma") {
        f.Button("ColorKeyerBtn")->click();
        f.panel->ChromaDlg()->QuickSetButton(3)->click();
    }
    QCOMPARE(f.edits.Stack().count(), 1);
    if (redo)
        QVERIFY(f.edits.Undo());
    f.Sent();

    if (since == "mode") {
        f.Data().SystemWork = WORKMODE_SWITCH;
    } else if (since == "tile") {
        // Layer 0 went to a 4-source tile: no other layer may start now.
        f.Mosaic(0).TileEnable = 1;
        f.Mosaic(0).TId = 0;
    } else if (since == "wide") {
        // Layers 0 and 1 now cover four and two windows: 7 with layer 2.
        f.Mosaic(0).HAct = 3840;
        f.Mosaic(0).VAct = 2160;
        f.Mosaic(1).HAct = 3840;
    }
    const MosaicLayerSet before = f.Data().MosaicLayer;
    const int index = f.edits.Stack().index();
    QSignalSpy refused(&f.edits, &zq::EditPath::SigRefused);

    const bool moved = redo ? f.edits.Redo() : f.edits.Undo();

    QCOMPARE(moved, why.isEmpty());
    if (why.isEmpty()) {
        QVERIFY(!f.Sent().isEmpty());
        return;
    }
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(1).toString(), why);
    QVERIFY(f.Sent().isEmpty());
    QCOMPARE(f.edits.Stack().index(), index);
    QVERIFY(std::memcmp(&before, &f.Data().MosaicLayer, sizeof before) == 0);
}

void TestLayerSettingDlg::zoomRangeOfZero()
{
    Fixture f;
    ZoomCfg &z = f.Data().MosaicLayer.Zoom[0];
    LayerZoomDlg *dlg = f.panel->ZoomDlg();
    f.Button("ZoomSetBtn")->click();
    ResizeShowComponent *preview = dlg->Preview();
    const QRect shown = preview->geometry();

    // An input of unknown size: no range to show a window in.
    z = ZoomCfg();
    z.HAct = 500;
    z.VAct = 500;
    emit f.core.Handler().SigUIRefreshLayerZoomData(0);
    QVERIFY(!preview->isVisible());
    QCOMPARE(preview->geometry(), shown);

    // What goes out never holds a window larger than its range.
    dlg->findChild<QPushButton *>("ZoomOnoffBtn")->click();
    QCOMPARE(f.Sent(1), QStringList{"0651:00"});
    QCOMPARE(z.HAct, quint16(0));
    QCOMPARE(z.VAct, quint16(0));

    // A report of a window wider than its range; the preview shows it inside.
    z.HRang = 1920;
    z.VRang = 1080;
    z.HS = 100;
    z.HAct = 2500;
    z.VAct = 1080;
    emit f.core.Handler().SigUIRefreshLayerZoomData(0);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->parentWidget()->rect().contains(preview->geometry()));
    dlg->On_SigRealSize(QRect(1800, 0, 256, 1080), true);
    QCOMPARE(f.Sent(1).size(), 1);
    QVERIFY(z.HS + z.HAct <= z.HRang);
}

void TestLayerSettingDlg::selectorIsTranslated()
{
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(ZQ_QM_DIR "/ORQ_ZQ700_Chinese.qm")));
    Fixture f;
    QComboBox *box = f.panel->InputSelector();
    auto english = [box] {
        QStringList left;
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            if (text.contains("Input") || text.contains("Tile") || text.contains("NONE"))
                left << text;
        }
        return left;
    };
    QCoreApplication::installTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(english(), QStringList());
    emit f.core.Handler().SigUIRefreshInputCfg();
    f.SetHalves(true);
    QCOMPARE(english(), QStringList());
    QVERIFY(box->itemText(box->findData(4 + 256)).endsWith("-R"));
    QCoreApplication::removeTranslator(&chinese);
    QCoreApplication::processEvents();
    QCOMPARE(box->itemText(0), QString("Input 1:HDMI 2.0"));
}

// The output panel's arrangement: layer 0 over the outputs with the first
// input that has a signal, the others off. Its frames belong to the outputs'
// act; nothing changes when they cannot be queued.
void TestLayerSettingDlg::outputLayoutChangesNothingUnlessSent_data()
{
    QTest::addColumn<bool>("queued");
    QTest::newRow("queued") << true;
    QTest::newRow("ring full") << false;
}

void TestLayerSettingDlg::outputLayoutChangesNothingUnlessSent()
{
    QFETCH(bool, queued);
    Fixture f;
    f.ConnectCanvas();
    f.Mosaic(0).OnOff = 0;
    f.Mosaic(0).HS = 100;
    f.Mosaic(0).GId = 3;
    f.Mosaic(1).OnOff = 1;
    const MosaicLayerSet before = f.Data().MosaicLayer;
    QSignalSpy notSent(&f.edits, &zq::EditPath::SigNotSent);
    if (!queued)
        f.FillRing();

    f.panel->On_SigOuputLayout();

    if (!queued) {
        zq::TakeQueuedFrames(f.core);
        QVERIFY(std::memcmp(&before, &f.Data().MosaicLayer, sizeof before) == 0);
        QVERIFY(notSent.count() >= 1);
        return;
    }
    QCOMPARE(f.Mosaic(0).OnOff, quint8(1));
    QCOMPARE(ShownLayerText(f.Mosaic(0)), QString("0,0 3840x2160"));
    QCOMPARE(f.Mosaic(1).OnOff, quint8(0));
    const int port = zq::layers::FirstPortWithSignal(f.Data());
    QCOMPARE(int(f.Mosaic(0).GId), port);
    QCOMPARE(f.Sent(7), (QStringList{"0650:03 55 00 55 00 00 00",
                                     QString::asprintf("0650:01 55 00 00 00 %02x 00", port)}));
    // The canvas's echo of the input sends nothing more.
    QCOMPARE(f.edits.Stack().count(), 0);
}

// The panel's share of the window at the start size (1366 x 768: the window
// less its navigation column) in each language, with the application's style:
// no control lies over another and no text is cut.
void TestLayerSettingDlg::nothingOverlapsAtTheStartSize_data()
{
    QTest::addColumn<QString>("qm"); // empty: the source texts
    QTest::newRow("English") << QString();
    QTest::newRow("simplified Chinese") << "ORQ_ZQ700_Chinese.qm";
    QTest::newRow("traditional Chinese") << "ORQ_ZQ700_ChineseTrad.qm";
}

void TestLayerSettingDlg::nothingOverlapsAtTheStartSize()
{
    constexpr int kStartWidth = 1180;
    QFETCH(QString, qm);
    // As the window has it: built in the source language and styled, then
    // switched to the operator's.
    QVERIFY(zq::LoadApplicationStyle(qApp));
    Fixture f;
    QTranslator translator;
    if (!qm.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(ZQ_QM_DIR "/") + qm));
        zq::SetTraditionalChineseFont(qm.contains("Trad"));
        QCoreApplication::installTranslator(&translator);
    }
    emit f.core.Handler().SigUIRefreshInputCfg();
    // The layouts settle through posted requests, one nesting level a round.
    QTest::qWait(50);
    f.panel->resize(kStartWidth, f.panel->minimumSizeHint().height());
    QTest::qWait(50);
    QVERIFY2(f.panel->minimumSizeHint().width() <= kStartWidth,
             qPrintable(QString::number(f.panel->minimumSizeHint().width())));

    QList<QWidget *> leaves;
    for (QWidget *w : f.panel->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) ||
                             qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QSlider *>(w);
        if (control && w->isVisibleTo(f.panel.get()) && !qobject_cast<QLineEdit *>(w->parentWidget()) &&
            !qobject_cast<QComboBox *>(w->parentWidget()))
            leaves << w;
    }
    auto where = [&f](QWidget *w) { return QRect(w->mapTo(f.panel.get(), QPoint(0, 0)), w->size()); };
    QStringList clashes;
    for (int i = 0; i < leaves.size(); ++i) {
        for (int j = i + 1; j < leaves.size(); ++j) {
            if (where(leaves[i]).intersects(where(leaves[j])))
                clashes << leaves[i]->objectName() + "/" + leaves[j]->objectName();
        }
        // A text wider than its control is cut.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(leaves[i]))
            text = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(leaves[i]))
            text = button->text();
        if (leaves[i]->fontMetrics().horizontalAdvance(text) > leaves[i]->contentsRect().width())
            clashes << "cut: " + text;
    }
    QCoreApplication::removeTranslator(&translator);
    zq::SetTraditionalChineseFont(false);
    qApp->setStyleSheet(QString());
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(", ")));
}

QTEST_MAIN(TestLayerSettingDlg)
#include "tst_layersettingdlg.moc"
