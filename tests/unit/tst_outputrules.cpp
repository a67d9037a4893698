// The output panel's arithmetic: arrangements, an output dragged past the
// resolution, the resolution buttons, and the custom-timing corrections.

#include "OutputRules.h"

#include <QDoubleValidator>
#include <QtTest>

using namespace zq::layout;

Q_DECLARE_METATYPE(Arrangement)
Q_DECLARE_METATYPE(TimingField)
Q_DECLARE_METATYPE(CustomTiming)
Q_DECLARE_METATYPE(PlacedOutput)

namespace {

PlacedOutput P(bool on, qint64 x, qint64 y, qint64 w, qint64 h)
{
    PlacedOutput p;
    p.on = on;
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    return p;
}

QString Positions(const QVector<PlacedOutput> &group)
{
    QStringList parts;
    for (const PlacedOutput &p : group)
        parts << QStringLiteral("%1,%2").arg(p.x).arg(p.y);
    return parts.join(QLatin1Char(' '));
}

CustomTiming Simple(int hact, int vact, double fps)
{
    CustomTiming t;
    t.hact = hact;
    t.vact = vact;
    t.fps = fps;
    return t;
}

CustomTiming Advanced(int hact, int vact, double fps, int htot, int vtot, int hsync, int vsync, int hbp,
                      int vbp)
{
    CustomTiming t{hact, vact, fps, htot, vtot, hsync, vsync, hbp, vbp, true};
    return t;
}

QString Text(const CustomTiming &t)
{
    return QStringLiteral("%1x%2@%3 tot %4x%5 sync %6,%7 bp %8,%9")
        .arg(t.hact)
        .arg(t.vact)
        .arg(t.fps)
        .arg(t.htot)
        .arg(t.vtot)
        .arg(t.hsync)
        .arg(t.vsync)
        .arg(t.hbp)
        .arg(t.vbp);
}

} // namespace

class TestOutputRules : public QObject
{
    Q_OBJECT
private slots:
    void records();
    void arrange_data();
    void arrange();
    void dragPastResolutionIsCut_data();
    void dragPastResolutionIsCut();
    void resolutionButtons();
    void timing_data();
    void timing();
    void noFieldDividesByZero();
    void fpsToRecord();
    void recordsOutsideTheGroup_data();
    void recordsOutsideTheGroup();
    void outputStepRefusal_data();
    void outputStepRefusal();
    void setCorrectsEmptiedFields_data();
    void setCorrectsEmptiedFields();
    void decimalEntry_data();
    void decimalEntry();
};

void TestOutputRules::recordsOutsideTheGroup_data()
{
    QTest::addColumn<int>("canvas");
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("record");
    QTest::newRow("mosaic, four, 3") << 3 << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << 3;
    QTest::newRow("mosaic, four, 4") << 4 << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << -1;
    QTest::newRow("mosaic, two, 2") << 2 << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_TWO) << -1;
    QTest::newRow("backup, two, 3") << 3 << int(WORKMODE_BACKUP) << int(OUTPUTMODE_TWO) << -1;
    QTest::newRow("switcher, four, 2") << 2 << int(WORKMODE_SWITCH) << int(OUTPUTMODE_FOUR) << -1;
    QTest::newRow("negative") << -1 << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << -1;
}

void TestOutputRules::recordsOutsideTheGroup()
{
    QFETCH(int, canvas);
    QFETCH(int, work);
    QFETCH(int, mode);
    QFETCH(int, record);
    // Never another record of the group in its place.
    QCOMPARE(OutputRecordFor(canvas, work, mode), record);
    if (record >= 0)
        QCOMPARE(CanvasOutputFor(record, work, mode), canvas);
}

void TestOutputRules::outputStepRefusal_data()
{
    QTest::addColumn<int>("work");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("resoWidth");
    QTest::addColumn<bool>("refused");
    QTest::newRow("unchanged") << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << 1920 << false;
    QTest::newRow("working mode") << int(WORKMODE_BACKUP) << int(OUTPUTMODE_FOUR) << 1920 << true;
    QTest::newRow("output mode") << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_TWO) << 1920 << true;
    QTest::newRow("resolution narrower") << int(WORKMODE_MOSAIC) << int(OUTPUTMODE_FOUR) << 1280 << true;
}

void TestOutputRules::outputStepRefusal()
{
    QFETCH(int, work);
    QFETCH(int, mode);
    QFETCH(int, resoWidth);
    QFETCH(bool, refused);
    MachineData made;
    made.SystemWork = WORKMODE_MOSAIC;
    made.M_OutputData.OutputMode = OUTPUTMODE_FOUR;
    made.M_OutputData.ResoCfg.HAct = 1920;
    made.M_OutputData.ResoCfg.VAct = 1080;
    OutputWindowCfg w;
    w.HAct = 1920;
    w.VAct = 1080;
    const auto guard = OutputStepGuard(made, {w});
    MachineData now = made;
    now.SystemWork = work;
    now.M_OutputData.OutputMode = mode;
    now.M_OutputData.ResoCfg.HAct = quint16(resoWidth);
    QCOMPARE(!guard(now).isEmpty(), refused);
}

void TestOutputRules::setCorrectsEmptiedFields_data()
{
    QTest::addColumn<CustomTiming>("timing");
    QTest::addColumn<int>("mode");
    CustomTiming t = Simple(0, 1080, 60);
    QTest::newRow("Hact emptied") << t << 0;
    t = Simple(1920, 0, 60);
    QTest::newRow("Vact emptied") << t << 0;
    t = Simple(1920, 1080, 0);
    QTest::newRow("FPS emptied") << t << 0;
    QTest::newRow("all emptied, mode 1") << Simple(0, 0, 0) << 1;
    QTest::newRow("advanced, totals emptied") << Advanced(1920, 1080, 60, 0, 0, 44, 5, 148, 36) << 0;
    QTest::newRow("advanced, all emptied") << Advanced(0, 0, 0, 0, 0, 0, 0, 0, 0) << 1;
}

void TestOutputRules::setCorrectsEmptiedFields()
{
    QFETCH(CustomTiming, timing);
    QFETCH(int, mode);
    const TimingLimits lim = LimitsFor(mode);
    const CustomTiming t = CorrectAllTiming(timing, mode);
    QVERIFY2(t.hact >= lim.hactMin && t.hact <= lim.hactMax && t.hact % lim.align == 0, qPrintable(Text(t)));
    QVERIFY2(t.vact >= kVactMin && t.vact <= kVactMax, qPrintable(Text(t)));
    QVERIFY2(t.fps >= kFpsMin && t.fps <= kFpsMax, qPrintable(Text(t)));
    if (t.advanced) {
        QVERIFY2(t.htot >= t.hact + t.hsync + t.hbp && t.vtot >= t.vact + t.vsync + t.vbp,
                 qPrintable(Text(t)));
    }
    // Correcting once more changes nothing: what "Set" sends is what it shows.
    QCOMPARE(Text(CorrectAllTiming(t, mode)), Text(t));
}

void TestOutputRules::decimalEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << "59.94" << 59.94;
    QTest::newRow("integer") << "60" << 60.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("comma") << "59,94" << 0.0;
}

void TestOutputRules::decimalEntry()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // Whatever the desktop's locale, the validator and the parser agree.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDoubleValidator v(0.0, 999.0, 3);
    v.setLocale(EntryLocale());
    QString typed = text;
    int pos = 0;
    const bool acceptable = v.validate(typed, pos) == QValidator::Acceptable;
    const double parsed = ParseDecimal(text);
    QLocale::setDefault(old);
    QCOMPARE(parsed, value);
    QCOMPARE(acceptable, value != 0.0);
}

void TestOutputRules::records()
{
    QCOMPARE(OutputRecordFor(1, WORKMODE_MOSAIC, OUTPUTMODE_FOUR), 1);
    QCOMPARE(OutputRecordFor(1, WORKMODE_MOSAIC, OUTPUTMODE_TWO), 5);
    QCOMPARE(OutputRecordFor(0, WORKMODE_BACKUP, OUTPUTMODE_TWO), 4);
    QCOMPARE(OutputRecordFor(0, WORKMODE_SWITCH, OUTPUTMODE_FOUR), 4);
    int first = -1, count = -1;
    OutputGroup(WORKMODE_BACKUP, OUTPUTMODE_FOUR, first, count);
    QCOMPARE(first, 0);
    QCOMPARE(count, 4);
    OutputGroup(WORKMODE_SWITCH, OUTPUTMODE_FOUR, first, count);
    QCOMPARE(first, 4);
    QCOMPARE(count, 2);
}

void TestOutputRules::arrange_data()
{
    QTest::addColumn<Arrangement>("kind");
    QTest::addColumn<QVector<PlacedOutput>>("group");
    QTest::addColumn<QString>("positions");
    const QVector<PlacedOutput> scattered = {P(true, 100, 50, 1920, 1080), P(false, 7, 7, 1920, 1080),
                                             P(true, 9000, 9000, 1920, 1080), P(true, 0, 0, 1280, 720)};
    QTest::newRow("horizontal, output 2 off")
        << Arrangement::Horizontal << scattered << "100,50 7,7 2020,50 3940,50";
    QTest::newRow("vertical, output 2 off")
        << Arrangement::Vertical << scattered << "100,50 7,7 100,1130 100,2210";
    QTest::newRow("horizontal, first off")
        << Arrangement::Horizontal
        << QVector<PlacedOutput>{P(false, 0, 0, 1920, 1080), P(true, 500, 20, 1024, 768),
                                 P(true, 0, 0, 800, 600)}
        << "0,0 500,20 1524,20";
    QTest::newRow("grid, unequal sizes")
        << Arrangement::Grid
        << QVector<PlacedOutput>{P(true, 0, 0, 1920, 1080), P(true, 0, 0, 1280, 720),
                                 P(true, 0, 0, 1024, 768), P(true, 0, 0, 640, 480)}
        << "0,0 1920,360 896,1080 1920,1080";
    QTest::newRow("grid keeps the places of an output that is off")
        << Arrangement::Grid
        << QVector<PlacedOutput>{P(true, 10, 20, 1920, 1080), P(false, 5, 5, 1920, 1080),
                                 P(true, 0, 0, 1920, 1080), P(true, 0, 0, 1920, 1080)}
        << "10,20 5,5 10,1100 1930,1100";
    QTest::newRow("grid never goes negative")
        << Arrangement::Grid
        << QVector<PlacedOutput>{P(true, 0, 0, 1280, 720), P(true, 0, 0, 1920, 1080),
                                 P(true, 0, 0, 1920, 1080), P(true, 0, 0, 1920, 1080)}
        << "0,0 1280,0 0,720 1280,720";
    QTest::newRow("two outputs, grid")
        << Arrangement::Grid << QVector<PlacedOutput>{P(true, 0, 0, 3840, 2160), P(true, 0, 0, 1920, 1080)}
        << "0,0 3840,1080";
    QTest::newRow("nothing on") << Arrangement::Horizontal
                                << QVector<PlacedOutput>{P(false, 1, 2, 10, 10), P(false, 3, 4, 10, 10)}
                                << "1,2 3,4";
}

void TestOutputRules::arrange()
{
    QFETCH(Arrangement, kind);
    QFETCH(QVector<PlacedOutput>, group);
    QFETCH(QString, positions);
    QCOMPARE(Positions(Arrange(kind, group)), positions);
}

void TestOutputRules::dragPastResolutionIsCut_data()
{
    QTest::addColumn<QRect>("rc");
    QTest::addColumn<QRect>("mosaic");
    QTest::addColumn<bool>("cut");
    QTest::newRow("inside") << QRect(100, 200, 1280, 720) << QRect(100, 200, 1280, 720) << false;
    QTest::newRow("too wide") << QRect(100, 200, 2500, 720) << QRect(100, 200, 1920, 720) << true;
    QTest::newRow("too tall") << QRect(0, 0, 1920, 1200) << QRect(0, 0, 1920, 1080) << true;
}

void TestOutputRules::dragPastResolutionIsCut()
{
    QFETCH(QRect, rc);
    QFETCH(QRect, mosaic);
    QFETCH(bool, cut);
    OutputWindowCfg w;
    w.Id = 2;
    w.OnOff = 1;
    w.HS = 16;
    w.VS = 8;
    const OutputDrag d = ApplyOutputDrag(w, rc, 1920, 1080);
    QCOMPARE(d.cut, cut);
    QCOMPARE(MosaicRect(d.record), mosaic);
    QCOMPARE(int(d.record.HAct), mosaic.width());
    QCOMPARE(int(d.record.VAct), mosaic.height());
    // The window's own origin is not the canvas's to change.
    QCOMPARE(int(d.record.HS), 16);
    QCOMPARE(int(d.record.VS), 8);
    QCOMPARE(int(d.record.Id), 2);
}

void TestOutputRules::resolutionButtons()
{
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_FOUR, 0), 0);
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_FOUR, 16), 16);
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_FOUR, 17), 27);
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_TWO, 0), 17);
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_TWO, 9), 26);
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_TWO, 10), 27);
    QCOMPARE(ResolutionIdOfButton(OUTPUTMODE_TWO, 11), -1);
    QCOMPARE(DefaultResolutionButton(OUTPUTMODE_FOUR), 10);
    QCOMPARE(DefaultResolutionButton(OUTPUTMODE_TWO), 9);
    QCOMPARE(ButtonOfResolutionId(OUTPUTMODE_FOUR, 27), 17);
    QCOMPARE(ButtonOfResolutionId(OUTPUTMODE_TWO, 5), -1);
    QCOMPARE(ResolutionName(10), ResolutionName(26));
    QCOMPARE(ResolutionName(7), QStringLiteral("1600 x 1200 60Hz Rdc"));
    QCOMPARE(ResolutionName(27), QStringLiteral("Custom Reso."));
}

void TestOutputRules::timing_data()
{
    QTest::addColumn<CustomTiming>("in");
    QTest::addColumn<TimingField>("field");
    QTest::addColumn<int>("mode");
    QTest::addColumn<CustomTiming>("out");
    const auto row = [](const char *name, const CustomTiming &in, TimingField f, int mode,
                        const CustomTiming &out) { QTest::newRow(name) << in << f << mode << out; };
    // Simple timing.
    row("Hact 5000 in mode 0", Simple(5000, 1080, 60), TimingField::Hact, 0, Simple(2048, 1080, 60));
    row("Hact to a multiple of 4", Simple(1923, 1080, 60), TimingField::Hact, 0, Simple(1920, 1080, 60));
    row("Hact to a multiple of 8 in mode 1", Simple(1927, 1080, 60), TimingField::Hact, 1,
        Simple(1920, 1080, 60));
    row("Hact 5000 in mode 1", Simple(5000, 1080, 60), TimingField::Hact, 1, Simple(4096, 1080, 60));
    row("Hact raised to the clock minimum", Simple(100, 1080, 60), TimingField::Hact, 0,
        Simple(692, 1080, 60));
    row("Hact below 640", Simple(100, 2160, 33), TimingField::Hact, 0, Simple(640, 2160, 33));
    row("Hact cut by the clock", Simple(2000, 3840, 60), TimingField::Hact, 0, Simple(932, 3840, 60));
    row("Vact cut by the clock", Simple(1920, 5000, 60), TimingField::Vact, 0, Simple(1920, 2047, 60));
    row("Vact below 480", Simple(1920, 100, 60), TimingField::Vact, 0, Simple(1920, 480, 60));
    row("FPS 100 to 96", Simple(1920, 1080, 100), TimingField::Fps, 0, Simple(1920, 1080, 96));
    row("FPS 100 under a lower clock", Simple(2048, 2000, 100), TimingField::Fps, 0, Simple(2048, 2000, 57));
    row("FPS 59.94 kept", Simple(1920, 1080, 59.94), TimingField::Fps, 0, Simple(1920, 1080, 59.94));
    row("FPS 10 raised to the clock minimum", Simple(1920, 1080, 10), TimingField::Fps, 0,
        Simple(1920, 1080, 25));
    row("FPS 20 to 23", Simple(2048, 1200, 20), TimingField::Fps, 0, Simple(2048, 1200, 23));
    row("FPS 20 of a small picture in mode 1", Simple(1024, 768, 20), TimingField::Fps, 1,
        Simple(1024, 768, 96));
    // Advanced timing.
    row("Hact grows H tot, rounded up to 4", Advanced(2001, 1080, 60, 2200, 1125, 44, 5, 148, 36),
        TimingField::Hact, 0, Advanced(2000, 1080, 60, 2212, 1125, 44, 5, 148, 36));
    row("Hact caps H tot at the clock", Advanced(2000, 1080, 60, 2200, 4000, 44, 5, 148, 36),
        TimingField::Hact, 0, Advanced(896, 1080, 60, 1104, 4000, 44, 5, 148, 36));
    row("Vact grows V tot", Advanced(1920, 1200, 60, 2200, 1125, 44, 5, 148, 36), TimingField::Vact, 0,
        Advanced(1920, 1200, 60, 2200, 1245, 44, 5, 148, 36));
    row("H tot to the mode maximum", Advanced(1920, 1080, 60, 5000, 1125, 44, 5, 148, 36),
        TimingField::HTotal, 0, Advanced(1920, 1080, 60, 2560, 1125, 44, 5, 148, 36));
    row("H tot to the clock minimum", Advanced(1920, 1080, 60, 100, 1125, 44, 5, 148, 36),
        TimingField::HTotal, 0, Advanced(1920, 1080, 60, 888, 1125, 44, 5, 148, 36));
    row("H tot to a multiple of 8", Advanced(1920, 1080, 60, 2205, 1125, 44, 5, 148, 36), TimingField::HTotal,
        1, Advanced(1920, 1080, 60, 2200, 1125, 44, 5, 148, 36));
    row("V tot to the clock", Advanced(1920, 1080, 60, 2200, 5000, 44, 5, 148, 36), TimingField::VTotal, 0,
        Advanced(1920, 1080, 60, 2200, 2007, 44, 5, 148, 36));
    row("V tot at most 4096", Advanced(1920, 1080, 24, 2200, 5000, 44, 5, 148, 36), TimingField::VTotal, 1,
        Advanced(1920, 1080, 24, 2200, 4096, 44, 5, 148, 36));
    row("H Sync to the blanking", Advanced(1920, 1080, 60, 2200, 1125, 200, 5, 148, 36), TimingField::HSync,
        0, Advanced(1920, 1080, 60, 2200, 1125, 116, 5, 148, 36));
    row("H Sync never negative", Advanced(1920, 1080, 60, 2000, 1125, 44, 5, 148, 36), TimingField::HSync, 0,
        Advanced(1920, 1080, 60, 2000, 1125, 0, 5, 148, 36));
    row("V Sync to the blanking", Advanced(1920, 1080, 60, 2200, 1125, 44, 10, 148, 36), TimingField::VSync,
        0, Advanced(1920, 1080, 60, 2200, 1125, 44, 5, 148, 36));
    row("Hbp at most 192 - H Sync", Advanced(1920, 1080, 60, 2400, 1125, 44, 5, 300, 36), TimingField::Hbp, 0,
        Advanced(1920, 1080, 60, 2400, 1125, 44, 5, 148, 36));
    row("Hbp to the blanking", Advanced(1920, 1080, 60, 2100, 1125, 20, 5, 150, 36), TimingField::Hbp, 0,
        Advanced(1920, 1080, 60, 2100, 1125, 20, 5, 144, 36));
    row("Vbp at most 24 - V Sync", Advanced(1920, 1080, 60, 2200, 1125, 44, 5, 148, 30), TimingField::Vbp, 0,
        Advanced(1920, 1080, 60, 2200, 1125, 44, 5, 148, 19));
    row("FPS by the totals", Advanced(1920, 1080, 100, 2200, 1125, 44, 5, 148, 36), TimingField::Fps, 0,
        Advanced(1920, 1080, 96, 2200, 1125, 44, 5, 148, 36));
}

void TestOutputRules::timing()
{
    QFETCH(CustomTiming, in);
    QFETCH(TimingField, field);
    QFETCH(int, mode);
    QFETCH(CustomTiming, out);
    QCOMPARE(Text(CorrectTiming(in, field, mode)), Text(out));
}

void TestOutputRules::noFieldDividesByZero()
{
    // Every field of every form, with every divisor 0: a finite, bounded
    // result and no trap.
    const TimingField fields[] = {TimingField::Hact,   TimingField::Vact,   TimingField::Fps,
                                  TimingField::HTotal, TimingField::VTotal, TimingField::HSync,
                                  TimingField::VSync,  TimingField::Hbp,    TimingField::Vbp};
    for (bool advanced : {false, true}) {
        for (int mode : {0, 1}) {
            for (TimingField f : fields) {
                CustomTiming zero{0, 0, 0.0, 0, 0, 0, 0, 0, 0, advanced};
                const CustomTiming t = CorrectTiming(zero, f, mode);
                QVERIFY(t.hact >= 640 && t.hact <= 4096);
                QVERIFY(t.vact >= 480 && t.vact <= 3840);
                QVERIFY(t.fps >= 23 && t.fps <= 96);
                QVERIFY(t.htot > 0 && t.vtot > 0);
                QVERIFY(t.hsync >= 0 && t.vsync >= 0 && t.hbp >= 0 && t.vbp >= 0);
            }
        }
    }
    // A frame rate of 0 is first raised to 23, then to the clock's minimum.
    QCOMPARE(CorrectTiming(Simple(1920, 1080, 0), TimingField::Fps, 0).fps, 25.0);
}

void TestOutputRules::fpsToRecord()
{
    QCOMPARE(int(FpsToRecord(59.94)), 5994);
    QCOMPARE(int(FpsToRecord(60)), 6000);
    QCOMPARE(int(FpsToRecord(23.976)), 2397);
}

QTEST_GUILESS_MAIN(TestOutputRules)
#include "tst_outputrules.moc"
