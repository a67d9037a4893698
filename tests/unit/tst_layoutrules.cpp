// The layout page's rules of the working mode: what each page mode shows,
// the limit rectangles of layers, the layer each canvas cell shows, and zoom.

#include "LayoutRules.h"

#include <QtTest>

#include <memory>

using namespace zq::layout;

namespace {

// Builds a QRect from inclusive corners, so R(0, 0, 1919, 1079) is 1920 x 1080 and every expected
// limit below reads as first and last pixel.
QRect R(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Four full-HD outputs in a 2 x 2 mosaic, two UHD outputs side by side.
std::unique_ptr<MachineData> Mosaic()
{
    // Records 0 to 3 get the mosaic origins (0,0), (1920,0), (0,1080) and (1920,1080); records 4
    // and 5 sit at x 0 and 3840. Fields not written here, such as OutputMode, keep the values the
    // record is made with.
    auto m = std::make_unique<MachineData>();
    m->SystemWork = WORKMODE_MOSAIC;
    for (int i = 0; i < 4; ++i) {
        OutputWindowCfg &w = m->M_OutputData.M_OPDisplayCfg[i];
        w.OnOff = 1;
        // i % 2 picks the column and i / 2 the row, so record 3 starts at (1920, 1080).
        w.MosaicHS = quint32(1920 * (i % 2));
        w.MosaicVS = quint32(1080 * (i / 2));
        w.MosaicHAct = 1920;
        w.MosaicVAct = 1080;
    }
    for (int i = 4; i < 6; ++i) {
        OutputWindowCfg &w = m->M_OutputData.M_OPDisplayCfg[i];
        w.OnOff = 1;
        // MosaicVS is not written for records 4 and 5, so both keep their starting value; the
        // two-output cases below expect a top of 0.
        w.MosaicHS = quint32(3840 * (i - 4));
        w.MosaicHAct = 3840;
        w.MosaicVAct = 2160;
    }
    return m;
}

// The ints become quint32, so the test rows pass only non-negative positions and sizes.
void Place(LayerCfg &l, int x, int y, int w, int h, int rotation)
{
    l.HS = quint32(x);
    l.VS = quint32(y);
    l.HAct = quint32(w);
    l.VAct = quint32(h);
    l.Rotation = rotation;
}

} // namespace

class TestLayoutRules : public QObject
{
    Q_OBJECT
private slots:
    void pageModes_data();
    void pageModes();
    void switcherLimits();
    void rotatedMosaicLimits_data();
    void rotatedMosaicLimits();
    void layerRecordsAndInputs();
    void zoomSteps();
};

void TestLayoutRules::pageModes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QSize>("reso");
    // The third field prints buttonsEnabled as a number, and maxLayers prints "-" when the count
    // is negative, as it is in every output-page row.
    QTest::addColumn<QString>("rule"); // layerView maxLayers buttons hide/unhide, or "none"
    const QSize hd(1920, 1080);
    const QSize uhd(3840, 2160);
    QTest::newRow("output, mosaic, 4") << 0 << 0 << 0 << hd << "cells - 4 -";
    QTest::newRow("output, mosaic, 2") << 0 << 0 << 1 << hd << "cells - 2 -";
    QTest::newRow("output, switcher, 4") << 0 << 2 << 0 << hd << "frames - 4 -";
    // The switcher's second output mode at UHD allows a single frame, where the four-output row at
    // HD allows four.
    QTest::newRow("output, switcher, 2") << 0 << 2 << 1 << uhd << "frames - 1 -";
    QTest::newRow("output, backup, 4") << 0 << 4 << 0 << hd << "cells - 4 -";
    QTest::newRow("output, backup, 2") << 0 << 4 << 1 << hd << "cells - 2 -";
    QTest::newRow("layer, mosaic, 4") << 1 << 0 << 0 << hd << "cells 4 4 unhide";
    QTest::newRow("layer, mosaic, 2") << 1 << 0 << 1 << uhd << "cells 4 4 unhide";
    QTest::newRow("layer, switcher, 4") << 1 << 2 << 0 << uhd << "cells 3 4 unhide";
    QTest::newRow("layer, switcher, 2, UHD") << 1 << 2 << 1 << uhd << "cells 1 1 unhide";
    // A height one short of 2160 falls back to the HD result of three layers, so only the full
    // 3840 x 2160 gives the one-layer rule.
    QTest::newRow("layer, switcher, 2, UHD wide only")
        << 1 << 2 << 1 << QSize(3840, 2159) << "cells 3 3 unhide";
    QTest::newRow("layer, switcher, 2, HD") << 1 << 2 << 1 << hd << "cells 3 3 unhide";
    QTest::newRow("layer, backup, 4") << 1 << 4 << 0 << hd << "cells 1 2 hide";
    QTest::newRow("layer, backup, 2") << 1 << 4 << 1 << hd << "cells 1 2 hide";
    // Working mode 3 and output mode 2 match no rule, so applies is false and the row expects
    // "none".
    QTest::newRow("unknown working mode") << 1 << 3 << 0 << hd << "none";
    QTest::newRow("unknown output mode") << 0 << 0 << 2 << hd << "none";
}

void TestLayoutRules::pageModes()
{
    QFETCH(int, page);
    QFETCH(int, work);
    QFETCH(int, outputMode);
    QFETCH(QSize, reso);
    QFETCH(QString, rule);
    const PageModeRule r = PageModeRuleFor(page, work, outputMode, reso.width(), reso.height());
    QString text = QStringLiteral("none");
    if (r.applies) {
        text = QStringLiteral("%1 %2 %3 %4")
                   .arg(r.layerView ? "frames" : "cells")
                   .arg(r.maxLayerCount < 0 ? QStringLiteral("-") : QString::number(r.maxLayerCount))
                   .arg(r.buttonsEnabled)
                   .arg(r.hideLayers     ? "hide"
                        : r.unhideLayers ? "unhide"
                                         : "-");
    }
    QCOMPARE(text, rule);
}

void TestLayoutRules::switcherLimits()
{
    auto m = Mosaic();
    m->SystemWork = WORKMODE_SWITCH;
    m->M_OutputData.ResoCfg.HAct = 3841; // odd: both halves keep the same width
    m->M_OutputData.ResoCfg.VAct = 2160;
    // Layer 0 takes the whole resolution: 3841 wide gives x 0 to 3840, and 2160 high gives y 0 to
    // 2159.
    QCOMPARE(LayerLimitRect(*m, 0), R(0, 0, 3840, 2159));
    // The halves are 1920 wide each: the left ends at x 1919 and the right runs from 1920 to 3839,
    // so the odd last column belongs to neither half.
    QCOMPARE(LayerLimitRect(*m, 1), R(0, 0, 1919, 2159));
    QCOMPARE(LayerLimitRect(*m, 2), R(1920, 0, 3839, 2159));
    // The switcher gives layer 3 no limit, and the backup mode gives none even to layer 0; both
    // come back as a null rect.
    QVERIFY(LayerLimitRect(*m, 3).isNull());
    m->SystemWork = WORKMODE_BACKUP;
    QVERIFY(LayerLimitRect(*m, 0).isNull());
}

void TestLayoutRules::rotatedMosaicLimits_data()
{
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<QRect>("layer");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRect>("limit");
    // An unrotated layer has no limit; a rotated one is held to the single output that holds it
    // whole.
    QTest::newRow("unrotated: none") << 0 << QRect(100, 100, 800, 600) << 0 << QRect();
    QTest::newRow("rotated inside output 1") << 0 << QRect(100, 100, 800, 600) << 1 << R(0, 0, 1919, 1079);
    // 2000..2799 by 1100..1699 lies inside record 3, which starts at (1920, 1080), so its limit is
    // that output.
    QTest::newRow("rotated inside output 4")
        << 0 << QRect(2000, 1100, 800, 600) << 5 << R(1920, 1080, 3839, 2159);
    // 1500..2299 crosses x 1920, where two outputs meet, so no single output holds the layer and
    // the limit is null.
    QTest::newRow("rotated across two outputs: none") << 0 << QRect(1500, 100, 800, 600) << 1 << QRect();
    // In the second output mode the expected limits are 1920-wide halves of the 3840-wide outputs.
    QTest::newRow("two outputs: left half") << 1 << QRect(100, 100, 800, 600) << 2 << R(0, 0, 1919, 2159);
    QTest::newRow("two outputs: right half of the second")
        << 1 << QRect(6000, 100, 800, 600) << 2 << R(5760, 0, 7679, 2159);
    // 1800..2599 crosses the half boundary at 1920, so the limit is null.
    QTest::newRow("two outputs: across halves") << 1 << QRect(1800, 100, 800, 600) << 2 << QRect();
}

void TestLayoutRules::rotatedMosaicLimits()
{
    QFETCH(int, outputMode);
    QFETCH(QRect, layer);
    QFETCH(int, rotation);
    QFETCH(QRect, limit);
    auto m = Mosaic();
    m->M_OutputData.OutputMode = outputMode;
    // Layer 2 is placed from the row's rect, as x, y, width and height, with the row's rotation.
    Place(m->MosaicLayer.Layer[2], layer.x(), layer.y(), layer.width(), layer.height(), rotation);
    QCOMPARE(LayerLimitRect(*m, 2), limit);
}

void TestLayoutRules::layerRecordsAndInputs()
{
    auto m = Mosaic();
    // A switcher layer's record is taken from the two-index table at [1][1], and a backup layer's
    // from the flat table.
    QCOMPARE(LayerRecord(*m, WORKMODE_SWITCH, 1), &m->SwitchLayer.Layer[1][1]);
    QCOMPARE(LayerRecord(*m, WORKMODE_BACKUP, 1), &m->BackupLayer.Layer[1]);
    // Layer 3 in the switcher and layer 2 in backup have no record, so null comes back.
    QVERIFY(!LayerRecord(*m, WORKMODE_SWITCH, 3));
    QVERIFY(!LayerRecord(*m, WORKMODE_BACKUP, 2));

    // A port that delivers its picture as two halves on its active channel.
    m->PortCfg[4].ActId = 1;
    // Input type 4 sits at the port's active channel, and the signal size 1920 x 2160 is stored at
    // [1][1].
    m->PortCfg[4].InputType[1] = 4;
    m->InputSignal[4].SigHAct[1][1] = 1920;
    m->InputSignal[4].SigVAct[1][1] = 2160;
    LayerCfg &l = m->MosaicLayer.Layer[0];
    l.GId = 4;
    l.AId = 1;
    // With tiling off, inputId and areaId are the layer's GId and AId, type is the port's type on
    // its active channel, and bLR is set for the half-picture signal.
    LayerInput in = LayerInputOf(*m, l);
    QCOMPARE(in.inputId, 4);
    QCOMPARE(in.areaId, 1);
    QVERIFY(in.bLR);
    QCOMPARE(in.type, 4);
    // With tiling on and TId 1, the same layer reports input 7, area 0 and no halves.
    l.TileEnable = 1;
    l.TId = 1;
    in = LayerInputOf(*m, l);
    QCOMPARE(in.inputId, 7);
    QCOMPARE(in.areaId, 0);
    QVERIFY(!in.bLR);

    // With the logo on, the canvas rect keeps the layer's position (10, 20) but takes the logo's
    // 300 x 200 in place of the layer's 1920 x 1080.
    l.LogoOnOff = 1;
    l.LogoWidth = 300;
    l.LogoHeight = 200;
    Place(l, 10, 20, 1920, 1080, 0);
    QCOMPARE(LayerCanvasRect(l), QRect(10, 20, 300, 200));
}

void TestLayoutRules::zoomSteps()
{
    // Direction 0 steps down by 0.5 (8.0 to 7.5); at 0.5 a step down gives 4.0.
    QCOMPARE(ZoomStep(8.0, 0), 7.5);
    QCOMPARE(ZoomStep(0.5, 0), 4.0);
    // Direction 1 steps up by 0.5 and stops at 25.0: 24.8 becomes 25.0, and 25.0 stays.
    QCOMPARE(ZoomStep(8.0, 1), 8.5);
    QCOMPARE(ZoomStep(24.8, 1), 25.0);
    QCOMPARE(ZoomStep(25.0, 1), 25.0);
}

QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layoutrules.moc"
