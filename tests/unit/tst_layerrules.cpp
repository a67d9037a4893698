// The layer rules without a widget: the processor's two resource rules,
// parking below the outputs, rotation permission, the zoom window's field
// rules and Match To Input, the colour keyer's quick sets and the fade bytes.

#include "LayerRules.h"

#include <QtTest>

using namespace zq::layers;

namespace {

constexpr int W = 1920;
constexpr int H = 1080;

void setOutput(MachineData &m, int idx, int x, int y, int w, int h)
{
    OutputWindowCfg &o = m.M_OutputData.M_OPDisplayCfg[idx];
    o.OnOff = 1;
    o.MosaicHS = quint32(x);
    o.MosaicVS = quint32(y);
    o.MosaicHAct = quint32(w);
    o.MosaicVAct = quint32(h);
    o.HAct = quint16(w);
    o.VAct = quint16(h);
}

void setSignal(MachineData &m, int port, int area, int w, int h)
{
    m.PortCfg[port].PortNum = 1;
    m.InputSignal[port].SigHAct[area][m.PortCfg[port].ActId] = quint16(w);
    m.InputSignal[port].SigVAct[area][m.PortCfg[port].ActId] = quint16(h);
}

void setTile(MachineData &m, int tile, int sources)
{
    m.InputTile[tile].Enable = sources;
    for (int k = 0; k < 4; ++k) {
        m.InputTile[tile].SrcA[k] = k;
        m.InputTile[tile].SrcB[k] = 0;
    }
}

void place(LayerCfg &l, int x, int y, int w, int h, bool on = true)
{
    l.HS = quint32(x);
    l.VS = quint32(y);
    l.HAct = quint32(w);
    l.VAct = quint32(h);
    l.OnOff = on ? 1 : 0;
}

// Four 1920 x 1080 outputs side by side, so that one layer can cross three.
MachineData outputsInARow()
{
    MachineData m;
    for (int i = 0; i < 4; ++i)
        setOutput(m, i, i * W, 0, W, H);
    return m;
}

// Output mode 1: records 4 and 5 each 3840 wide, side by side.
MachineData twoWideOutputs()
{
    MachineData m;
    m.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    setOutput(m, 4, 0, 0, 2 * W, H);
    setOutput(m, 5, 2 * W, 0, 2 * W, H);
    return m;
}

QString zoomText(const ZoomCfg &z)
{
    return QString("HS %1 VS %2 HAct %3 VAct %4 HRang %5 VRang %6")
        .arg(z.HS)
        .arg(z.VS)
        .arg(z.HAct)
        .arg(z.VAct)
        .arg(z.HRang)
        .arg(z.VRang);
}

ZoomCfg zoom(int hs, int vs, int hact, int vact, int hrang, int vrang)
{
    ZoomCfg z;
    z.HS = quint16(hs);
    z.VS = quint16(vs);
    z.HAct = quint16(hact);
    z.VAct = quint16(vact);
    z.HRang = quint16(hrang);
    z.VRang = quint16(vrang);
    return z;
}

} // namespace

Q_DECLARE_METATYPE(ZoomCfg)
Q_DECLARE_METATYPE(ZoomField)

class TestLayerRules : public QObject
{
    Q_OBJECT
private slots:
    void mosaicTileRule_data();
    void mosaicTileRule();
    void switcherAndBackupTileRule();
    void windowLimit_data();
    void windowLimit();
    void outputModeOneCountsHalfWindows();
    void boundsAndParking();
    void rotationAllowed_data();
    void rotationAllowed();
    void limitAndReset();
    void layerRecordsByWorkingMode();
    void zoomFields_data();
    void zoomFields();
    void matchToInput();
    void zoomStaysInsideItsRange_data();
    void zoomStaysInsideItsRange();
    void replayRefusal_data();
    void replayRefusal();
    void chromaQuickSets();
    void fadeBytes();
};

// Layer 0 shows tile 0 and layer 1 tile 1 when their source count is not 0.
void TestLayerRules::mosaicTileRule_data()
{
    QTest::addColumn<int>("s0");       // sources of layer 0's tile, 0 = no tile
    QTest::addColumn<int>("s1");       // the same for layer 1
    QTest::addColumn<QString>("onOf"); // layers switched on, e.g. "02"
    QTest::addColumn<int>("layer");
    QTest::addColumn<bool>("allowed");

    // Layer 0 without a tile: only a 4-source tile on layer 1 (switched on) takes it.
    QTest::newRow("0 free, 1 on with 4") << 0 << 4 << "1" << 0 << false;
    QTest::newRow("0 free, 1 off with 4") << 0 << 4 << "" << 0 << true;
    QTest::newRow("0 free, 1 on with 3") << 0 << 3 << "1" << 0 << true;
    // Layer 0 with a 2-source tile takes layer 2 and tolerates only a 2-source tile on 1.
    QTest::newRow("0 tile 2, layer 2 on") << 2 << 0 << "2" << 0 << false;
    QTest::newRow("0 tile 2, layer 3 on") << 2 << 0 << "3" << 0 << true;
    QTest::newRow("0 tile 2, 1 on with 2") << 2 << 2 << "1" << 0 << true;
    QTest::newRow("0 tile 2, 1 on with 3") << 2 << 3 << "1" << 0 << false;
    QTest::newRow("0 tile 2, 1 off with 3") << 2 << 3 << "" << 0 << true;
    // A 3-source tile takes layers 2 and 3 and wants layer 1 without a tile.
    QTest::newRow("0 tile 3, layer 3 on") << 3 << 0 << "3" << 0 << false;
    QTest::newRow("0 tile 3, layer 2 on") << 3 << 0 << "2" << 0 << false;
    QTest::newRow("0 tile 3, 1 on plain") << 3 << 0 << "1" << 0 << true;
    QTest::newRow("0 tile 3, 1 on with 2") << 3 << 2 << "1" << 0 << false;
    // A 4-source tile takes every other layer.
    QTest::newRow("0 tile 4, 1 on") << 4 << 0 << "1" << 0 << false;
    QTest::newRow("0 tile 4, alone") << 4 << 0 << "" << 0 << true;
    QTest::newRow("0 tile of 1 source") << 1 << 0 << "123" << 0 << true;
    // Layer 1 mirrors layer 0, but its 2-source tile takes layer 3.
    QTest::newRow("1 tile 2, layer 3 on") << 0 << 2 << "3" << 1 << false;
    QTest::newRow("1 tile 2, layer 2 on") << 0 << 2 << "2" << 1 << true;
    QTest::newRow("1 tile 2, 0 on with 3") << 3 << 2 << "0" << 1 << false;
    QTest::newRow("1 tile 3, layer 2 on") << 0 << 3 << "2" << 1 << false;
    QTest::newRow("1 tile 3, 0 on plain") << 0 << 3 << "0" << 1 << true;
    QTest::newRow("1 tile 4, 0 on") << 0 << 4 << "0" << 1 << false;
    QTest::newRow("1 free, 0 on with 4") << 4 << 0 << "0" << 1 << false;
    // Layers 2 and 3 count the tile flags of 0 and 1 whether those are on or not.
    QTest::newRow("2, 0 off with tile 2") << 2 << 0 << "" << 2 << false;
    QTest::newRow("2, 1 off with tile 2") << 0 << 2 << "" << 2 << true;
    QTest::newRow("2, 1 off with tile 3") << 0 << 3 << "" << 2 << false;
    QTest::newRow("2, no tiles") << 0 << 0 << "013" << 2 << true;
    QTest::newRow("3, 1 off with tile 2") << 0 << 2 << "" << 3 << false;
    QTest::newRow("3, 0 on with tile 2") << 2 << 0 << "0" << 3 << true;
    QTest::newRow("3, 0 on with tile 3") << 3 << 0 << "0" << 3 << false;
    QTest::newRow("3, 0 on with tile 4") << 4 << 0 << "0" << 3 << false;
}

void TestLayerRules::mosaicTileRule()
{
    QFETCH(int, s0);
    QFETCH(int, s1);
    QFETCH(QString, onOf);
    QFETCH(int, layer);
    QFETCH(bool, allowed);

    MachineData m;
    LayerCfg *L = m.MosaicLayer.Layer;
    for (int i = 0; i < 4; ++i)
        L[i].OnOff = onOf.contains(QChar('0' + i)) ? 1 : 0;
    if (s0) {
        setTile(m, 0, s0);
        SetLayerInput(L[0], 6, 0);
    }
    if (s1) {
        setTile(m, 1, s1);
        SetLayerInput(L[1], 7, 0);
    }
    QCOMPARE(CanSwitchOn(m, layer), allowed);
}

void TestLayerRules::switcherAndBackupTileRule()
{
    MachineData m;
    m.SystemWork = WORKMODE_SWITCH;
    setTile(m, 0, 2);
    for (int i = 0; i < 3; ++i)
        SetLayerInput(m.SwitchLayer.Layer[1][i], 6, 0);
    // The first group's records are not the ones the panel edits.
    SetLayerInput(m.SwitchLayer.Layer[0][1], 0, 0);
    QVERIFY(CanSwitchOn(m, 0));
    QVERIFY(!CanSwitchOn(m, 1));
    QVERIFY(!CanSwitchOn(m, 2));
    SetLayerInput(m.SwitchLayer.Layer[1][1], 3, 0);
    QVERIFY(CanSwitchOn(m, 1));

    // A layer index the mode does not have is never allowed.
    QVERIFY(!CanSwitchOn(m, 3));

    m.SystemWork = WORKMODE_BACKUP;
    SetLayerInput(m.BackupLayer.Layer[1], 7, 0);
    QVERIFY(CanSwitchOn(m, 0));
    QVERIFY(CanSwitchOn(m, 1));
}

// Output windows 0-3 side by side; each "x,w" is a layer of full height.
void TestLayerRules::windowLimit_data()
{
    QTest::addColumn<QStringList>("others"); // layers 0.., "x,w"; a leading "-" places it switched off
    QTest::addColumn<int>("layer");
    QTest::addColumn<QRect>("candidate");
    QTest::addColumn<bool>("exceeded");

    const QString three = QString("100,%1").arg(2 * W + 200); // crosses windows 0, 1, 2
    const QString two = QString("100,%1").arg(W);             // crosses windows 0, 1
    const QRect threeRect(100, 0, 2 * W + 200, H);
    QTest::newRow("3+3+3 = 9") << QStringList{three, three} << 2 << threeRect << true;
    QTest::newRow("3+3+2 = 8") << QStringList{three, three} << 2 << QRect(100, 0, W, H) << false;
    QTest::newRow("2+3+3 = 8") << QStringList{two, three} << 2 << threeRect << false;
    QTest::newRow("off layers do not count")
        << QStringList{three, "-" + three, "-" + three} << 3 << threeRect << false;
    // The layer's own rectangle gives way to the candidate.
    QTest::newRow("own rect replaced")
        << QStringList{three, three, three} << 2 << QRect(0, 0, 10, 10) << false;
    QTest::newRow("4+3+2 = 9") << QStringList{QString("0,%1").arg(4 * W), three} << 2 << QRect(100, 0, W, H)
                               << true;
    QTest::newRow("outside every output")
        << QStringList{three, three} << 2 << QRect(0, 2 * H, 9000, H) << false;
}

void TestLayerRules::windowLimit()
{
    QFETCH(QStringList, others);
    QFETCH(int, layer);
    QFETCH(QRect, candidate);
    QFETCH(bool, exceeded);

    MachineData m = outputsInARow();
    for (int i = 0; i < others.size(); ++i) {
        const bool off = others[i].startsWith('-');
        const QStringList xw = others[i].mid(off ? 1 : 0).split(',');
        place(m.MosaicLayer.Layer[i], xw[0].toInt(), 0, xw[1].toInt(), H, !off);
    }
    QCOMPARE(WindowLimitExceeded(m, layer, candidate), exceeded);
    // Outside the mosaic mode there is no window limit.
    m.SystemWork = WORKMODE_SWITCH;
    QVERIFY(!WindowLimitExceeded(m, layer, candidate));
}

void TestLayerRules::outputModeOneCountsHalfWindows()
{
    MachineData m = twoWideOutputs();
    const QRect whole(0, 0, 4 * W, H);
    QCOMPARE(WindowIntersections(m, whole), 4);
    QCOMPARE(WindowIntersections(m, QRect(0, 0, W, H)), 1);
    QCOMPARE(WindowIntersections(m, QRect(W - 10, 0, 20, H)), 2);
    // Records 0-3 are not counted in output mode 1, even when switched on.
    setOutput(m, 0, 0, 0, W, H);
    QCOMPARE(WindowIntersections(m, QRect(0, 0, W, H)), 1);

    place(m.MosaicLayer.Layer[0], 0, 0, 4 * W, H);
    QVERIFY(!WindowLimitExceeded(m, 1, whole)); // 4 + 4
    place(m.MosaicLayer.Layer[1], 0, 0, 4 * W, H);
    QVERIFY(WindowLimitExceeded(m, 2, QRect(0, 0, 10, 10))); // 4 + 4 + 1
}

void TestLayerRules::boundsAndParking()
{
    MachineData m;
    QVERIFY(!OutputsBoundingRect(m).isValid());
    LayerCfg l;
    place(l, 500, 600, 100, 100);
    QVERIFY(!Park(l, OutputsBoundingRect(m)));
    QCOMPARE(LayerRect(l), QRect(500, 600, 100, 100));

    setOutput(m, 1, 1920, 100, W, H);
    setOutput(m, 2, 200, 1180, W, H);
    setOutput(m, 4, 0, 0, 8000, 8000); // not an output of output mode 0
    QCOMPARE(OutputsBoundingRect(m), QRect(QPoint(200, 100), QPoint(3839, 2259)));
    QVERIFY(Park(l, OutputsBoundingRect(m)));
    QCOMPARE(l.HS, 200u);
    QCOMPARE(l.VS, 2260u);
    QCOMPARE(l.HAct, 100u); // parking keeps the size

    // The switcher always reads records 4 and 5.
    m.SystemWork = WORKMODE_SWITCH;
    QCOMPARE(OutputsBoundingRect(m), QRect(0, 0, 8000, 8000));
    m.SystemWork = WORKMODE_MOSAIC;
    m.M_OutputData.OutputMode = OUTPUTMODE_TWO;
    QCOMPARE(OutputsBoundingRect(m), QRect(0, 0, 8000, 8000));
}

void TestLayerRules::rotationAllowed_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QRect>("layerRect");
    QTest::addColumn<int>("input");   // port 0-5 or tile 6
    QTest::addColumn<int>("width");   // input width (each source of a tile)
    QTest::addColumn<int>("sources"); // tile sources
    QTest::addColumn<bool>("logo");
    QTest::addColumn<bool>("allowed");

    const QRect inOne(100, 100, 800, 600);
    const QRect acrossTwo(W - 100, 100, 800, 600);
    QTest::newRow("port inside one output") << 0 << inOne << 2 << 1920 << 0 << false << true;
    QTest::newRow("port 2176 wide") << 0 << inOne << 2 << 2176 << 0 << false << true;
    QTest::newRow("port 2177 wide") << 0 << inOne << 2 << 2177 << 0 << false << false;
    QTest::newRow("spans two outputs") << 0 << acrossTwo << 2 << 1920 << 0 << false << false;
    QTest::newRow("outside all outputs") << 0 << QRect(0, 5000, 10, 10) << 2 << 1920 << 0 << false << false;
    QTest::newRow("logo on") << 0 << inOne << 2 << 1920 << 0 << true << false;
    QTest::newRow("tile 2 x 1088") << 0 << inOne << 6 << 1088 << 2 << false << true;
    QTest::newRow("tile 2 x 1920") << 0 << inOne << 6 << 1920 << 2 << false << false;
    QTest::newRow("tile of 1 source") << 0 << inOne << 6 << 800 << 1 << false << false;
    QTest::newRow("mode 1, left half") << 1 << inOne << 2 << 1920 << 0 << false << true;
    QTest::newRow("mode 1, across halves") << 1 << acrossTwo << 2 << 1920 << 0 << false << false;
}

void TestLayerRules::rotationAllowed()
{
    QFETCH(int, outputMode);
    QFETCH(QRect, layerRect);
    QFETCH(int, input);
    QFETCH(int, width);
    QFETCH(int, sources);
    QFETCH(bool, logo);
    QFETCH(bool, allowed);

    MachineData m = outputMode == 0 ? outputsInARow() : twoWideOutputs();
    for (int p = 0; p < 4; ++p)
        setSignal(m, p, 0, width, H);
    setTile(m, 0, sources);
    LayerCfg &l = m.MosaicLayer.Layer[1];
    place(l, layerRect.x(), layerRect.y(), layerRect.width(), layerRect.height());
    SetLayerInput(l, input, 0);
    l.LogoOnOff = logo ? 1 : 0;
    QCOMPARE(RotationAllowed(m, 1), allowed);
    m.SystemWork = WORKMODE_SWITCH;
    QVERIFY(!RotationAllowed(m, 1));
}

void TestLayerRules::limitAndReset()
{
    MachineData m = outputsInARow();
    LayerCfg &l = m.MosaicLayer.Layer[0];
    place(l, W + 10, 10, 100, 100);
    QVERIFY(LayerLimitRect(m, 0).isNull()); // not rotated: unbounded
    QCOMPARE(ResetRect(LayerLimitRect(m, 0)), QRect(0, 0, 1920, 1080));

    l.Rotation = ROATION_90;
    QCOMPARE(LayerLimitRect(m, 0), QRect(W, 0, W, H));
    QCOMPARE(ResetRect(LayerLimitRect(m, 0)), QRect(W, 0, W, H));
    place(l, W - 10, 10, 100, 100); // straddles two outputs
    QVERIFY(LayerLimitRect(m, 0).isNull());

    m.SystemWork = WORKMODE_SWITCH;
    m.M_OutputData.ResoCfg.HAct = 3840;
    m.M_OutputData.ResoCfg.VAct = 2160;
    QCOMPARE(LayerLimitRect(m, 0), QRect(0, 0, 3840, 2160));
    QCOMPARE(LayerLimitRect(m, 1), QRect(0, 0, 1920, 2160));
    QCOMPARE(LayerLimitRect(m, 2), QRect(QPoint(1920, 0), QPoint(3839, 2159)));
}

void TestLayerRules::layerRecordsByWorkingMode()
{
    MachineData m;
    QCOMPARE(LayerOf(m, 3), &m.MosaicLayer.Layer[3]);
    QCOMPARE(LayerOf(m, 4), nullptr);
    m.SystemWork = WORKMODE_SWITCH;
    QCOMPARE(LayerOf(m, 2), &m.SwitchLayer.Layer[1][2]);
    QCOMPARE(ZoomOf(m, 2), &m.SwitchLayer.Zoom[1][2]);
    QCOMPARE(ChromaOf(m, 0), &m.SwitchLayer.Chroma[1][0]);
    QCOMPARE(LayerOf(m, 3), nullptr); // the current layer survives a mode change unclamped
    QCOMPARE(ParamGroup(m, 0), 1);
    m.SystemWork = WORKMODE_BACKUP;
    m.BackupLayer.Layer[1].BMain = 1;
    QCOMPARE(LayerOf(m, 2), nullptr);
    QCOMPARE(ParamGroup(m, 1), 1);
    QCOMPARE(ParamGroup(m, 0), 0);
    QCOMPARE(DurationOf(m), &m.BackupLayer.DurationTime);
    m.SystemWork = 3;
    QCOMPARE(LayerOf(m, 0), nullptr);
    QCOMPARE(DurationOf(m), nullptr);
}

void TestLayerRules::zoomFields_data()
{
    QTest::addColumn<ZoomCfg>("before");
    QTest::addColumn<ZoomField>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<ZoomCfg>("after");

    const ZoomCfg full = zoom(0, 0, 1920, 1080, 1920, 1080);
    const ZoomCfg part = zoom(100, 50, 800, 600, 1920, 1080);
    QTest::newRow("Hpos fits") << part << ZoomField::Hpos << 1000 << zoom(1000, 50, 800, 600, 1920, 1080);
    QTest::newRow("Hpos past the edge")
        << part << ZoomField::Hpos << 1500 << zoom(1120, 50, 800, 600, 1920, 1080);
    QTest::newRow("Vpos past the edge")
        << part << ZoomField::Vpos << 9999 << zoom(100, 480, 800, 600, 1920, 1080);
    QTest::newRow("Hact 100 -> 256") << part << ZoomField::Hact << 100 << zoom(100, 50, 256, 600, 1920, 1080);
    QTest::newRow("Hact past the edge")
        << part << ZoomField::Hact << 1900 << zoom(100, 50, 1820, 600, 1920, 1080);
    QTest::newRow("Vact 0 -> 256") << part << ZoomField::Vact << 0 << zoom(100, 50, 800, 256, 1920, 1080);
    QTest::newRow("HRange 100 -> 256")
        << full << ZoomField::HRange << 100 << zoom(0, 0, 256, 1080, 256, 1080);
    QTest::newRow("HRange 1000, HS 200, HAct 1920")
        << zoom(200, 0, 1920, 1080, 2200, 1080) << ZoomField::HRange << 1000
        << zoom(0, 0, 1000, 1080, 1000, 1080);
    QTest::newRow("HRange 3000, HS 1000, HAct 2500")
        << zoom(1000, 0, 2500, 1080, 3840, 1080) << ZoomField::HRange << 3000
        << zoom(500, 0, 2500, 1080, 3000, 1080);
    QTest::newRow("HRange that still holds the window")
        << part << ZoomField::HRange << 4000 << zoom(100, 50, 800, 600, 4000, 1080);
    QTest::newRow("VRange 600, VS 50, VAct 600")
        << part << ZoomField::VRange << 600 << zoom(100, 0, 800, 600, 1920, 600);
    // A report may carry a window wider than its range: the start stays at 0
    // rather than wrapping around to 65 000 and more, and the window is
    // pulled inside its range.
    QTest::newRow("Hpos with HAct > HRang")
        << zoom(0, 0, 2000, 1080, 1920, 1080) << ZoomField::Hpos << 10 << zoom(0, 0, 1920, 1080, 1920, 1080);
    QTest::newRow("Vpos with VAct > VRang")
        << zoom(0, 0, 1920, 1200, 1920, 1080) << ZoomField::Vpos << 10 << zoom(0, 0, 1920, 1080, 1920, 1080);
    QTest::newRow("Hact with HS > HRang") << zoom(2000, 0, 300, 1080, 1920, 1080) << ZoomField::Hact << 300
                                          << zoom(1920, 0, 0, 1080, 1920, 1080);
}

void TestLayerRules::zoomFields()
{
    QFETCH(ZoomCfg, before);
    QFETCH(ZoomField, field);
    QFETCH(int, value);
    QFETCH(ZoomCfg, after);
    QCOMPARE(zoomText(ApplyZoomField(before, field, value)), zoomText(after));
}

void TestLayerRules::matchToInput()
{
    MachineData m;
    setSignal(m, 0, 0, 1920, 1080);
    setSignal(m, 1, 0, 1920, 1080);
    setTile(m, 0, 2);
    LayerCfg l;
    SetLayerInput(l, 6, 0);
    QCOMPARE(LayerInputSize(m, l), QSize(3840, 1080));

    const ZoomCfg before = zoom(100, 50, 800, 600, 1920, 1080);
    QCOMPARE(zoomText(MatchZoomToInput(before, LayerInputSize(m, l))),
             zoomText(zoom(200, 50, 1600, 600, 3840, 1080)));

    // A tile addressed by its input number without the tile flag.
    LayerCfg byNumber;
    byNumber.GId = 6;
    QCOMPARE(LayerInputSize(m, byNumber), QSize(3840, 1080));

    // A port's second area; the height of a tile is its last source's.
    setSignal(m, 4, 1, 960, 1200);
    SetLayerInput(l, 4, 1);
    QCOMPARE(LayerInputSize(m, l), QSize(960, 1200));
    m.InputTile[0].SrcA[1] = 4;
    m.InputTile[0].SrcB[1] = 1;
    SetLayerInput(l, 6, 0);
    QCOMPARE(LayerInputSize(m, l), QSize(1920 + 960, 1200));

    // The window never outgrows the input.
    QCOMPARE(MatchZoomToInput(zoom(0, 0, 1920, 1080, 1000, 1080), QSize(1280, 720)).HAct, quint16(1280));

    // No signal, or a range of 0: the record holds zeros, with no ratio of infinity.
    QCOMPARE(zoomText(MatchZoomToInput(before, QSize(0, 0))), zoomText(zoom(0, 0, 0, 0, 0, 0)));
    QCOMPARE(zoomText(MatchZoomToInput(zoom(5, 5, 300, 300, 0, 0), QSize(1920, 1080))),
             zoomText(zoom(0, 0, 0, 0, 1920, 1080)));
}

// Whatever the record held and whatever was typed or dragged, the window
// that goes out lies inside its range.
void TestLayerRules::zoomStaysInsideItsRange_data()
{
    QTest::addColumn<ZoomCfg>("before");
    QTest::addColumn<int>("how"); // 0-5 a field, 6 the preview, 7 Match To Input, 8 Reset
    QTest::addColumn<int>("value");

    const ZoomCfg wide = zoom(300, 0, 2500, 1080, 1920, 1080); // a report's window wider than its range
    const ZoomCfg late = zoom(1800, 1000, 400, 400, 1920, 1080);
    const ZoomCfg empty = zoom(0, 0, 0, 0, 0, 0); // an input of unknown size
    for (int how = 0; how < 9; ++how) {
        QTest::addRow("wide, way %d", how) << wide << how << 700;
        QTest::addRow("late start, way %d", how) << late << how << 300;
        QTest::addRow("empty range, way %d", how) << empty << how << 9999;
    }
}

void TestLayerRules::zoomStaysInsideItsRange()
{
    QFETCH(ZoomCfg, before);
    QFETCH(int, how);
    QFETCH(int, value);
    constexpr ZoomField fields[] = {ZoomField::Hpos, ZoomField::Vpos,   ZoomField::Hact,
                                    ZoomField::Vact, ZoomField::HRange, ZoomField::VRange};
    ZoomCfg after;
    if (how < 6)
        after = ApplyZoomField(before, fields[how], value);
    else if (how == 6)
        // The preview keeps its 256-pixel minimum even inside a smaller range.
        after = ZoomFromPreview(before, QRect(value, value, 256, 256));
    else if (how == 7)
        after = MatchZoomToInput(before, QSize(value / 10, value / 10));
    else
        after = ZoomWithinRange(ResetZoom(before));
    QVERIFY2(after.HAct <= after.HRang && after.HS + after.HAct <= after.HRang, qPrintable(zoomText(after)));
    QVERIFY2(after.VAct <= after.VRang && after.VS + after.VAct <= after.VRang, qPrintable(zoomText(after)));
}

// A scene of mosaic layers, then one layer step replayed into it. Scene
// tokens: "mode:N"; "tile:L:S" layer L (0 or 1) shows its tile of S sources;
// "on:0123" the layers switched on; "at:L:X,W" layer L full height from X,
// W wide (every layer starts at 0,0 100 x 100). The step: "L on", "L off",
// "L input N", "L alpha N", "L at X,W", "L logo W" (logo on, W wide).
void TestLayerRules::replayRefusal_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("refusal");
    const int none = int(ReplayRefusal::None);
    const int resources = int(ReplayRefusal::Resources);
    const int windows = int(ReplayRefusal::Windows);
    const QString three = QString("%1").arg(2 * W + 200); // width crossing three windows from 100

    // Rule 1 for what the step switches on or gives an input.
    QTest::newRow("switch-on next to a 4-source tile") << "tile:0:4 on:0"
                                                       << "2 on" << resources;
    QTest::newRow("switch-on next to a 2-source tile") << "tile:0:2 on:0"
                                                       << "3 on" << none;
    QTest::newRow("switch-off always passes") << "tile:0:4 on:02"
                                              << "2 off" << none;
    QTest::newRow("a tile for a layer that is on") << "on:02"
                                                   << "2 input 6" << resources;
    QTest::newRow("a tile for a layer left off") << "on:0"
                                                 << "3 input 7" << none;
    QTest::newRow("a 4-source tile while others are on") << "on:01"
                                                         << "0 input 6" << resources;
    QTest::newRow("another port") << "on:02"
                                  << "2 input 3" << none;
    // What the step does not change is not judged, even where the record
    // already breaks the rules.
    QTest::newRow("alpha of a layer rule 1 now refuses") << "tile:0:4 on:02"
                                                         << "2 alpha 20" << none;
    QTest::newRow("same input again") << "tile:0:4 on:0"
                                      << "0 input 6" << none;
    // Rule 2 for what the step switches on, moves or resizes.
    QTest::newRow("switch-on into a 9th window")
        << "on:01 at:0:100," + three + " at:1:100," + three + " at:2:100," + three << "2 on" << windows;
    QTest::newRow("switch-on into the 8th window")
        << "on:01 at:0:100," + three + " at:1:100," + three + " at:2:100,1920"
        << "2 on" << none;
    QTest::newRow("move into a 9th window")
        << "on:012 at:0:100," + three + " at:1:100," + three << "2 at 100," + three << windows;
    QTest::newRow("a logo shown smaller than the layer")
        << "on:012 at:0:100," + three + " at:1:100," + three + " at:2:100," + three << "2 logo 200" << none;
    QTest::newRow("a move of a layer left off")
        << "on:01 at:0:100," + three + " at:1:100," + three << "2 at 100," + three << none;
    // Other working modes.
    QTest::newRow("switcher: a tile for layer 1") << "mode:2 on:01"
                                                  << "1 input 6" << resources;
    QTest::newRow("switcher: a tile for layer 0") << "mode:2 on:01"
                                                  << "0 input 6" << none;
    QTest::newRow("backup: anything goes") << "mode:4 on:01"
                                           << "1 input 7" << none;
}

void TestLayerRules::replayRefusal()
{
    QFETCH(QString, scene);
    QFETCH(QString, step);
    QFETCH(int, refusal);

    MachineData m = outputsInARow();
    for (int i = 0; i < 4; ++i) {
        place(m.MosaicLayer.Layer[i], 0, 0, 100, 100, false);
        place(m.SwitchLayer.Layer[1][i % 3], 0, 0, 100, 100, false);
    }
    setTile(m, 0, 4);
    setTile(m, 1, 4);
    for (const QString &token : scene.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(':');
        if (parts[0] == "mode") {
            m.SystemWork = parts[1].toInt();
        } else if (parts[0] == "tile") {
            const int layer = parts[1].toInt();
            setTile(m, layer, parts[2].toInt());
            SetLayerInput(*LayerOf(m, layer), kTileInputBase + layer, 0);
        } else if (parts[0] == "on") {
            for (QChar c : parts[1])
                LayerOf(m, c.digitValue())->OnOff = 1;
        } else if (parts[0] == "at") {
            const QStringList xw = parts[2].split(',');
            LayerCfg *l = LayerOf(m, parts[1].toInt());
            place(*l, xw[0].toInt(), 0, xw[1].toInt(), H, l->OnOff != 0);
        }
    }

    const QStringList words = step.split(' ');
    const int idx = words[0].toInt();
    LayerWrite write{idx, *LayerOf(m, idx), {}};
    if (words[1] == "on" || words[1] == "off") {
        write.after.OnOff = words[1] == "on" ? 1 : 0;
        write.subs = {LAYERSET_ONOFF};
    } else if (words[1] == "input") {
        SetLayerInput(write.after, words[2].toInt(), 0);
        write.subs = {LAYERSET_SOURCE};
    } else if (words[1] == "alpha") {
        write.after.Alpha = quint8(words[2].toInt());
        write.subs = {LAYERSET_ALPHA};
    } else if (words[1] == "at") {
        const QStringList xw = words[2].split(',');
        place(write.after, xw[0].toInt(), 0, xw[1].toInt(), H, write.after.OnOff != 0);
        write.subs = {LAYERSET_GEOMETRY};
    } else if (words[1] == "logo") {
        write.after.LogoOnOff = 1;
        write.after.LogoWidth = quint32(words[2].toInt());
        write.after.LogoHeight = 100;
        write.subs = {LAYERSET_LOGO};
    }
    QCOMPARE(int(LayerReplayRefusal(m, {write})), refusal);
}

void TestLayerRules::chromaQuickSets()
{
    // name, MinR, MaxR, MinG, MaxG, MinB, MaxB
    const QVector<QPair<QString, QVector<int>>> expected = {
        {"Pure Red", {1, 255, 0, 0, 0, 0}},
        {"Pure Green", {0, 0, 1, 255, 0, 0}},
        {"Pure Blue", {0, 0, 0, 0, 1, 255}},
        {"Red Screen Matting", {0, 192, 0, 255, 0, 255}},
        {"Green Screen Matting", {0, 255, 0, 192, 0, 255}},
        {"Blue Screen Matting", {0, 255, 0, 255, 0, 192}},
        {"Red On Black", {192, 255, 0, 128, 0, 128}},
        {"Green On Black", {0, 128, 192, 255, 0, 128}},
        {"Blue On Black", {0, 128, 0, 128, 192, 255}},
        {"Red On White", {192, 255, 0, 128, 0, 128}},
        {"Green On White", {0, 128, 192, 255, 0, 128}},
        {"Blue On White", {0, 128, 0, 128, 192, 255}},
        {"Black On White", {0, 64, 0, 64, 0, 64}},
        {"White On Black", {192, 255, 192, 255, 192, 255}},
    };
    QCOMPARE(int(ChromaQuickSets().size()), expected.size());
    ChromaCfg start;
    start.OnOff = 0;
    start.Mode = 7;
    for (int row = 0; row < expected.size(); ++row) {
        QCOMPARE(QString::fromLatin1(ChromaQuickSets()[std::size_t(row)].name), expected[row].first);
        ChromaCfg c = ApplyQuickSet(start, row);
        const QVector<int> got = {c.MinR, c.MaxR, c.MinG, c.MaxG, c.MinB, c.MaxB};
        QCOMPARE(got, expected[row].second);
        QCOMPARE(c.OnOff, quint8(0)); // a quick set leaves the key's state alone
        QCOMPARE(c.Mode, quint8(7));
    }
    const ChromaCfg unchanged = ApplyQuickSet(start, 14);
    QCOMPARE(unchanged.MinR, start.MinR);
    QCOMPARE(ChromaByte(start, 6), nullptr);
}

void TestLayerRules::fadeBytes()
{
    QCOMPARE(FadeBytes(2, true, 1), QByteArray::fromHex("0a55020101"));
    QCOMPARE(FadeBytes(0, false, 2), QByteArray::fromHex("0a55000002"));
    // No layer chosen: only the selector and the fill.
    QCOMPARE(GroupFadeBytes(0, true, 2), QByteArray::fromHex("0a55555555555555555555555555"));
    QCOMPARE(GroupFadeBytes(0b0101, true, 2), QByteArray::fromHex("0a55000102555555020102555555"));
    QCOMPARE(GroupFadeBytes(0b1000, false, 0), QByteArray::fromHex("0a55555555555555555555030000"));
}

QTEST_APPLESS_MAIN(TestLayerRules)
#include "tst_layerrules.moc"
