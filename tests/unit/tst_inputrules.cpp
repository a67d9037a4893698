// The input page's rules: which inputs make a tile, the signal texts, and the
// corrections of the crop and EDID fields (including values from a report that
// break the dialog's own invariants).

#include "InputRules.h"

#include <QtTest>

#include <memory>

using namespace zq;

Q_DECLARE_METATYPE(zq::CropBox)
Q_DECLARE_METATYPE(zq::CropField)
Q_DECLARE_METATYPE(zq::EdidField)
Q_DECLARE_METATYPE(zq::EdidFields)

namespace {

struct Member {
    int input;
    int width;
    int height;
    bool interlaced;
};

// A record whose ports all use channel 0, with the given inputs' signals.
std::unique_ptr<MachineData> WithSignals(int mode, const QVector<Member> &members)
{
    auto d = std::make_unique<MachineData>();
    d->SystemWork = mode;
    for (int p = 0; p < kPortCount; ++p) {
        d->PortCfg[p].PortNum = 2;
        d->PortCfg[p].ActId = 0;
    }
    for (const Member &m : members) {
        const PortRow pr = PortRowOfInput(m.input);
        if (!pr.valid())
            continue;
        d->InputSignal[pr.port].SigHAct[pr.row][0] = quint16(m.width);
        d->InputSignal[pr.port].SigVAct[pr.row][0] = quint16(m.height);
        d->InputSignal[pr.port].Interlaced[pr.row][0] = m.interlaced ? 1 : 0;
    }
    return d;
}

} // namespace

Q_DECLARE_METATYPE(Member)

namespace {

CropBox Box(int hs, int vs, int hact, int vact, int w, int h)
{
    CropBox b;
    b.hs = hs;
    b.vs = vs;
    b.hact = hact;
    b.vact = vact;
    b.rangeW = w;
    b.rangeH = h;
    return b;
}

QString Show(const CropBox &b)
{
    return QStringLiteral("(%1,%2 %3x%4 in %5x%6)")
        .arg(b.hs)
        .arg(b.vs)
        .arg(b.hact)
        .arg(b.vact)
        .arg(b.rangeW)
        .arg(b.rangeH);
}

// What the crop dialog promises whatever it was given.
void CheckInvariants(const CropBox &b)
{
    QVERIFY2(b.hact >= kCropMinSize && b.vact >= kCropMinSize, qPrintable(Show(b)));
    QVERIFY2(b.rangeW >= kCropMinSize && b.rangeH >= kCropMinSize, qPrintable(Show(b)));
    QVERIFY2(b.hs >= 0 && b.vs >= 0, qPrintable(Show(b)));
    QVERIFY2(b.hs + b.hact <= b.rangeW && b.vs + b.vact <= b.rangeH, qPrintable(Show(b)));
    QVERIFY2(b.rangeW <= 65535 && b.rangeH <= 65535, qPrintable(Show(b)));
}

EdidFields Edid(int hact, int vact, double fps, int hblank = 280, int vblank = 45)
{
    EdidFields f;
    f.hact = hact;
    f.vact = vact;
    f.fps = fps;
    f.hblank = hblank;
    f.vblank = vblank;
    return f;
}

EdidLimits Limits(int chnlId, int type)
{
    PortCfgRecord port;
    port.ChnlId[1] = quint8(chnlId);
    port.InputType[1] = type;
    return EdidLimitsOf(port, 1);
}

} // namespace

class TestInputRules : public QObject
{
    Q_OBJECT

private slots:
    void tileCheck_data();
    void tileCheck();
    void tileCheckReadsTheChannelInUse();
    void signalText_data();
    void signalText();
    void slotTexts();
    void dragInfo();
    void cropEdit_data();
    void cropEdit();
    void cropResetAndMatch();
    void cropStoreNeverWraps();
    void edidLimits();
    void edidCorrection_data();
    void edidCorrection();
    void edidFpsValue();
    void edidAcceptCorrectsEveryField_data();
    void edidAcceptCorrectsEveryField();
    void decimalEntry_data();
    void decimalEntry();
    void tileRecordAllowed_data();
    void tileRecordAllowed();
};

void TestInputRules::tileCheck_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<Member>>("members");
    QTest::addColumn<bool>("valid");

    const Member hd0{0, 1920, 1080, false}, hd1{1, 1920, 1080, false}, hd2{2, 1920, 1080, false},
        hd3{3, 1920, 1080, false};
    QTest::newRow("mosaic, two") << int(WORKMODE_MOSAIC) << QVector<Member>{hd0, hd1} << true;
    QTest::newRow("mosaic, four") << int(WORKMODE_MOSAIC) << QVector<Member>{hd0, hd1, hd2, hd3} << true;
    QTest::newRow("one member") << int(WORKMODE_MOSAIC) << QVector<Member>{hd0} << false;
    QTest::newRow("switcher, two") << int(WORKMODE_SWITCH) << QVector<Member>{hd0, hd1} << true;
    QTest::newRow("switcher, three") << int(WORKMODE_SWITCH) << QVector<Member>{hd0, hd1, hd2} << false;
    QTest::newRow("backup, 3 x 2560")
        << int(WORKMODE_BACKUP)
        << QVector<Member>{{0, 2560, 1080, false}, {1, 2560, 1080, false}, {2, 2560, 1080, false}} << false;
    QTest::newRow("backup, 2 x 2560")
        << int(WORKMODE_BACKUP) << QVector<Member>{{0, 2560, 1080, false}, {1, 2560, 1080, false}} << true;
    QTest::newRow("backup, 3 x 1920") << int(WORKMODE_BACKUP) << QVector<Member>{hd0, hd1, hd2} << true;
    QTest::newRow("unequal heights") << int(WORKMODE_MOSAIC) << QVector<Member>{hd0, {1, 1920, 1200, false}}
                                     << false;
    QTest::newRow("unequal widths") << int(WORKMODE_MOSAIC)
                                    << QVector<Member>{hd0, hd1, {2, 1280, 1080, false}} << false;
    QTest::newRow("interlaced second member")
        << int(WORKMODE_MOSAIC) << QVector<Member>{hd0, {1, 1920, 1080, true}} << false;
    QTest::newRow("interlaced first member")
        << int(WORKMODE_MOSAIC) << QVector<Member>{{0, 1920, 1080, true}, hd1} << false;
    QTest::newRow("member without signal")
        << int(WORKMODE_MOSAIC) << QVector<Member>{hd0, {1, 0, 1080, false}} << false;
    QTest::newRow("no input in a slot")
        << int(WORKMODE_MOSAIC) << QVector<Member>{hd0, {kNoInput, 1920, 1080, false}} << false;
    QTest::newRow("both halves of port 5")
        << int(WORKMODE_MOSAIC) << QVector<Member>{{4, 1920, 1080, false}, {5, 1920, 1080, false}} << true;
    QTest::newRow("right half of port 6 without signal")
        << int(WORKMODE_MOSAIC) << QVector<Member>{{6, 1920, 1080, false}, {7, 0, 0, false}} << false;
}

void TestInputRules::tileCheck()
{
    QFETCH(int, mode);
    QFETCH(QVector<Member>, members);
    QFETCH(bool, valid);
    const auto data = WithSignals(mode, members);
    QVector<int> numbers;
    for (const Member &m : members)
        numbers.append(m.input);
    QCOMPARE(TileValid(*data, numbers.size(), numbers.constData()), valid);
}

void TestInputRules::tileCheckReadsTheChannelInUse()
{
    // Channel 0 of port 1 has the matching signal, but the port uses channel 1.
    const auto data = WithSignals(WORKMODE_MOSAIC, {{0, 1920, 1080, false}, {1, 1920, 1080, false}});
    const int members[] = {0, 1};
    QVERIFY(TileValid(*data, 2, members));
    data->PortCfg[1].ActId = 1;
    QVERIFY(!TileValid(*data, 2, members));
    data->InputSignal[1].SigHAct[0][1] = 1920;
    data->InputSignal[1].SigVAct[0][1] = 1080;
    QVERIFY(TileValid(*data, 2, members));
    // A count beyond the four slots is refused before anything is read.
    const int five[] = {0, 1, 0, 1, 0};
    QVERIFY(!TileValid(*data, 5, five));
}

void TestInputRules::signalText_data()
{
    QTest::addColumn<int>("chnlId");
    QTest::addColumn<QVector<int>>("row0"); // width, height, interlaced
    QTest::addColumn<QVector<int>>("row1");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("twoHalves");

    QTest::newRow("two halves of 960")
        << 2 << QVector<int>{960, 1080, 0} << QVector<int>{960, 1080, 0} << "1920 x 1080" << true;
    QTest::newRow("whole picture") << 1 << QVector<int>{1920, 1080, 0} << QVector<int>{0, 0, 0}
                                   << "1920 x 1080" << false;
    QTest::newRow("interlaced") << 1 << QVector<int>{1920, 1080, 1} << QVector<int>{0, 0, 0} << "1080 i"
                                << false;
    QTest::newRow("no width") << 1 << QVector<int>{0, 1080, 0} << QVector<int>{0, 0, 0} << "NO SIGNAL"
                              << false;
    QTest::newRow("no height") << 2 << QVector<int>{1920, 0, 0} << QVector<int>{960, 1080, 0} << "NO SIGNAL"
                               << true;
    QTest::newRow("row 1 without height is not a half")
        << 2 << QVector<int>{1920, 1080, 0} << QVector<int>{960, 0, 0} << "2880 x 1080" << false;
    QTest::newRow("row 1 of a single-link channel")
        << 1 << QVector<int>{960, 1080, 0} << QVector<int>{960, 1080, 0} << "1920 x 1080" << false;
}

void TestInputRules::signalText()
{
    QFETCH(int, chnlId);
    QFETCH(QVector<int>, row0);
    QFETCH(QVector<int>, row1);
    QFETCH(QString, text);
    QFETCH(bool, twoHalves);
    // Channel 2 carries the signal; channel 0 holds something else to catch a
    // mixed-up column.
    PortCfgRecord port;
    port.ChnlId[2] = quint8(chnlId);
    InputSignalRecord sig;
    sig.SigHAct[0][0] = 640;
    sig.SigVAct[0][0] = 480;
    sig.SigHAct[0][2] = quint16(row0[0]);
    sig.SigVAct[0][2] = quint16(row0[1]);
    sig.Interlaced[0][2] = quint8(row0[2]);
    sig.SigHAct[1][2] = quint16(row1[0]);
    sig.SigVAct[1][2] = quint16(row1[1]);
    QCOMPARE(SignalText(sig, 2), text);
    QCOMPARE(ShowsTwoHalves(port, sig, 2), twoHalves);
    QCOMPARE(SignalText(sig, 3), QStringLiteral("NO SIGNAL"));
}

void TestInputRules::slotTexts()
{
    const struct {
        int input;
        const char *text;
        int port;
        int row;
    } rows[] = {{0, "Input 1", 0, 0},   {3, "Input 4", 3, 0},   {4, "Input 5-L", 4, 0},
                {5, "Input 5-R", 4, 1}, {6, "Input 6-L", 5, 0}, {7, "Input 6-R", 5, 1}};
    for (const auto &r : rows) {
        QCOMPARE(InputSlotText(r.input), QString::fromLatin1(r.text));
        QCOMPARE(PortRowOfInput(r.input).port, r.port);
        QCOMPARE(PortRowOfInput(r.input).row, r.row);
        QCOMPARE(InputOfPortRow(r.port, r.row), r.input);
    }
    QCOMPARE(InputSlotText(kNoInput), QStringLiteral("NONE"));
    QVERIFY(!PortRowOfInput(8).valid());
    QVERIFY(!PortRowOfInput(-1).valid());
    QCOMPARE(InputOfPortRow(2, 1), kNoInput);
}

void TestInputRules::dragInfo()
{
    InputDragInfo info;
    info.index = 5;
    info.channel = 1;
    info.area = 1;
    info.twoHalves = true;
    info.type = 4;
    const QByteArray bytes = EncodeInputDrag(info);
    QCOMPARE(bytes.toHex(), QByteArray("0500000001000000010000000100000004000000"));
    InputDragInfo back;
    QVERIFY(DecodeInputDrag(bytes, &back));
    QCOMPARE(back.index, 5);
    QCOMPARE(back.channel, 1);
    QCOMPARE(back.area, 1);
    QVERIFY(back.twoHalves);
    QCOMPARE(back.type, 4);
    QVERIFY(!DecodeInputDrag(bytes.left(19), &back));
    QVERIFY(!DecodeInputDrag(bytes + '\0', &back));

    // Which input a dropped cell stands for.
    const struct {
        int index;
        int area;
        int input;
    } rows[] = {{0, 0, 0}, {3, 1, 3}, {4, 0, 4}, {4, 1, 5}, {5, 1, 7}, {6, 0, kNoInput}, {-1, 0, kNoInput}};
    for (const auto &r : rows) {
        info.index = r.index;
        info.area = r.area;
        QCOMPARE(InputOfDrag(info), r.input);
    }
}

void TestInputRules::cropEdit_data()
{
    QTest::addColumn<CropBox>("before");
    QTest::addColumn<CropField>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<CropBox>("after");

    const CropBox full = Box(0, 0, 1920, 1080, 1920, 1080);
    QTest::newRow("Hact shrinks to the range") << Box(1800, 0, 64, 1080, 1920, 1080) << CropField::Hact << 300
                                               << Box(1800, 0, 120, 1080, 1920, 1080);
    QTest::newRow("Hact 10 becomes 64")
        << Box(0, 0, 1000, 1080, 1920, 1080) << CropField::Hact << 10 << Box(0, 0, 64, 1080, 1920, 1080);
    QTest::newRow("Vact shrinks to the range")
        << Box(0, 1000, 1920, 80, 1920, 1080) << CropField::Vact << 500 << Box(0, 1000, 1920, 80, 1920, 1080);
    QTest::newRow("Hpos moves back inside")
        << Box(0, 0, 960, 1080, 1920, 1080) << CropField::Hpos << 1500 << Box(960, 0, 960, 1080, 1920, 1080);
    QTest::newRow("Vpos inside stays")
        << Box(0, 0, 1920, 540, 1920, 1080) << CropField::Vpos << 270 << Box(0, 270, 1920, 540, 1920, 1080);
    QTest::newRow("HRange at start 0 shrinks the crop")
        << full << CropField::HRange << 1000 << Box(0, 0, 1000, 1080, 1000, 1080);
    QTest::newRow("HRange too small for the crop: whole range")
        << Box(200, 0, 1920, 1080, 2200, 1080) << CropField::HRange << 1000
        << Box(0, 0, 1000, 1080, 1000, 1080);
    QTest::newRow("HRange moves the crop left") << Box(200, 0, 900, 1080, 1920, 1080) << CropField::HRange
                                                << 1000 << Box(100, 0, 900, 1080, 1000, 1080);
    QTest::newRow("VRange moves the crop up") << Box(0, 300, 1920, 500, 1920, 1080) << CropField::VRange
                                              << 600 << Box(0, 100, 1920, 500, 1920, 600);
    QTest::newRow("HRange below 64") << full << CropField::HRange << 10 << Box(0, 0, 64, 1080, 64, 1080);
    // Boxes a report can carry that break the dialog's invariants.
    QTest::newRow("report: zero range, Hpos")
        << Box(0, 0, 0, 0, 0, 0) << CropField::Hpos << 10 << Box(0, 0, 64, 64, 64, 64);
    QTest::newRow("report: crop wider than its range, Hpos")
        << Box(0, 0, 1920, 1080, 1000, 1080) << CropField::Hpos << 50 << Box(0, 0, 1000, 1080, 1000, 1080);
    QTest::newRow("report: crop starting outside its range, Hact")
        << Box(1900, 0, 64, 1080, 1920, 1080) << CropField::Hact << 300 << Box(1856, 0, 64, 1080, 1920, 1080);
    QTest::newRow("report: start past the range, Vact")
        << Box(0, 5000, 1920, 100, 1920, 1080) << CropField::Vact << 100
        << Box(0, 1016, 1920, 64, 1920, 1080);
    QTest::newRow("value beyond 16 bits")
        << full << CropField::HRange << 100000 << Box(0, 0, 1920, 1080, 65535, 1080);
    QTest::newRow("negative value") << Box(100, 0, 960, 1080, 1920, 1080) << CropField::Hpos << -5
                                    << Box(0, 0, 960, 1080, 1920, 1080);
}

void TestInputRules::cropEdit()
{
    QFETCH(CropBox, before);
    QFETCH(CropField, field);
    QFETCH(int, value);
    QFETCH(CropBox, after);
    const CropBox got = EditCrop(before, field, value);
    QVERIFY2(got == after, qPrintable(Show(got) + " expected " + Show(after)));
    CheckInvariants(got);
}

void TestInputRules::cropResetAndMatch()
{
    QVERIFY(ResetCrop(Box(100, 50, 200, 100, 1920, 1080)) == Box(0, 0, 1920, 1080, 1920, 1080));
    QVERIFY(ResetCrop(Box(100, 50, 200, 100, 0, 10)) == Box(0, 0, 64, 64, 64, 64));

    CropBox out;
    QVERIFY(MatchCropToInput(Box(480, 270, 960, 540, 1920, 1080), 3840, 2160, &out));
    QVERIFY2(out == Box(960, 540, 1920, 1080, 3840, 2160), qPrintable(Show(out)));
    // Down to a smaller signal; the crop never leaves it.
    QVERIFY(MatchCropToInput(Box(0, 0, 1920, 1080, 1920, 1080), 960, 540, &out));
    QVERIFY2(out == Box(0, 0, 960, 540, 960, 540), qPrintable(Show(out)));
    // A range of 0 from a report is not a divisor.
    QVERIFY(MatchCropToInput(Box(0, 0, 0, 0, 0, 0), 1920, 1080, &out));
    CheckInvariants(out);
    // Without a signal there is nothing to match: the box stays as it was.
    out = Box(1, 2, 300, 400, 1920, 1080);
    QVERIFY(!MatchCropToInput(Box(0, 0, 64, 64, 1920, 1080), 0, 1080, &out));
    QVERIFY(out == Box(1, 2, 300, 400, 1920, 1080));
    QVERIFY(!MatchCropToInput(Box(0, 0, 64, 64, 1920, 1080), 1920, 0, &out));
}

void TestInputRules::cropStoreNeverWraps()
{
    InputCropRecord rec;
    StoreCrop(rec, 1, 2, Box(-20, 70000, 64, 64, 1920, 1080));
    QCOMPARE(int(rec.HS[1][2]), 0);
    QCOMPARE(int(rec.VS[1][2]), 65535);
    QCOMPARE(int(rec.CropE[1][2]), 1920);
    QCOMPARE(int(rec.HS[0][2]), 0);
    const CropBox back = CropOf(rec, 1, 2);
    QCOMPARE(back.rangeH, 1080);
    // Out-of-range rows and channels touch nothing.
    StoreCrop(rec, 2, 0, Box(5, 5, 64, 64, 64, 64));
    StoreCrop(rec, 0, 3, Box(5, 5, 64, 64, 64, 64));
    QCOMPARE(int(rec.HS[0][0]), 0);
}

void TestInputRules::edidLimits()
{
    const struct {
        int chnlId;
        int type;
        double clock;
        int width;
    } rows[] = {
        {0, 2, 297e6, 3840}, // HDMI 1.4
        {0, 4, 297e6, 3840}, // DP 1.1
        {0, 1, 297e6, 8192}, // DVI
        {2, 2, 594e6, 4088}, // HDMI 2.0
        {2, 4, 594e6, 8192}, // DP 1.2
    };
    for (const auto &r : rows) {
        const EdidLimits l = Limits(r.chnlId, r.type);
        QCOMPARE(l.clock, r.clock);
        QCOMPARE(l.widthLimit, r.width);
    }
}

void TestInputRules::edidCorrection_data()
{
    QTest::addColumn<EdidFields>("fields");
    QTest::addColumn<EdidField>("field");
    QTest::addColumn<bool>("advance");
    QTest::addColumn<int>("chnlId");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("expected");

    // 297 MHz, 1920 wide at 60 Hz with 280 / 45 blanking: total height 2250 at most.
    QTest::newRow("Vact 2300 over the clock, then 2176")
        << Edid(1920, 2300, 60) << EdidField::Vact << false << 0 << 2 << 2176.0;
    QTest::newRow("Vact 2160 stays") << Edid(1920, 2160, 60) << EdidField::Vact << false << 0 << 2 << 2160.0;
    QTest::newRow("Vact at 30 Hz is not clock bound")
        << Edid(1920, 2300, 30) << EdidField::Vact << false << 0 << 2 << 2176.0;
    QTest::newRow("Vact below 320") << Edid(1920, 100, 60) << EdidField::Vact << false << 0 << 2 << 320.0;
    QTest::newRow("FPS 10 becomes 23") << Edid(1920, 1080, 10) << EdidField::Fps << false << 0 << 2 << 23.0;
    QTest::newRow("FPS 144 at 1080p is clock bound")
        << Edid(1920, 1080, 144) << EdidField::Fps << false << 0 << 2 << 120.0;
    QTest::newRow("FPS 144 at 640x480 stops at 121")
        << Edid(640, 480, 144) << EdidField::Fps << false << 0 << 1 << 121.0;
    QTest::newRow("FPS under a clock limit below 23")
        << Edid(8192, 2176, 10) << EdidField::Fps << false << 0 << 1 << 15.78;
    QTest::newRow("FPS 59.94 kept") << Edid(1920, 1080, 59.94) << EdidField::Fps << false << 0 << 2 << 59.94;
    QTest::newRow("Hact over the clock")
        << Edid(5000, 2160, 60) << EdidField::Hact << false << 0 << 1 << 1964.0;
    QTest::newRow("Hact over the HDMI width")
        << Edid(5000, 1080, 30) << EdidField::Hact << false << 0 << 2 << 3840.0;
    QTest::newRow("Hact over the HDMI 2.0 width")
        << Edid(5000, 1080, 60) << EdidField::Hact << false << 2 << 2 << 4088.0;
    QTest::newRow("Hact for DP 1.2") << Edid(5000, 1080, 60) << EdidField::Hact << false << 2 << 4 << 5000.0;
    QTest::newRow("Hact below 320") << Edid(10, 1080, 60) << EdidField::Hact << false << 0 << 2 << 320.0;
    QTest::newRow("advanced blanking counts")
        << Edid(1920, 2160, 60, 280, 200) << EdidField::Vact << true << 0 << 2 << 2050.0;
    QTest::newRow("blanking ignored without advance")
        << Edid(1920, 2160, 60, 280, 200) << EdidField::Vact << false << 0 << 2 << 2160.0;
    QTest::newRow("Hblank low") << Edid(1920, 1080, 60, 10, 45) << EdidField::HBlank << true << 0 << 2
                                << 32.0;
    QTest::newRow("Hblank high") << Edid(1920, 1080, 60, 2000, 45) << EdidField::HBlank << true << 0 << 2
                                 << 960.0;
    QTest::newRow("Vblank low") << Edid(1920, 1080, 60, 280, 4) << EdidField::VBlank << true << 0 << 2 << 8.0;
    QTest::newRow("Vblank high") << Edid(1920, 1080, 60, 280, 600) << EdidField::VBlank << true << 0 << 2
                                 << 512.0;
    // A blanking field beyond its limit counts at the limit, as it will be sent.
    QTest::newRow("Hact with Hblank 5000")
        << Edid(1920, 1080, 60, 5000, 45) << EdidField::Hact << true << 0 << 2 << 1920.0;
    QTest::newRow("Vact with Vblank 3000")
        << Edid(1920, 1080, 60, 280, 3000) << EdidField::Vact << true << 0 << 2 << 1080.0;
    QTest::newRow("FPS with Hblank 5000")
        << Edid(1920, 1080, 60, 5000, 45) << EdidField::Fps << true << 0 << 2 << 60.0;
    // Empty fields are 0: none of them may become a divisor.
    QTest::newRow("FPS 0") << Edid(1920, 1080, 0) << EdidField::Fps << false << 0 << 2 << 23.0;
    QTest::newRow("Hact with FPS 0 and Vact 0")
        << Edid(1920, 0, 0) << EdidField::Hact << false << 0 << 2 << 1920.0;
    QTest::newRow("Vact with everything 0, blanking 0")
        << Edid(0, 0, 0, 0, 0) << EdidField::Vact << true << 0 << 2 << 320.0;
    QTest::newRow("FPS with everything 0") << Edid(0, 0, 0, 0, 0) << EdidField::Fps << true << 0 << 2 << 23.0;
}

void TestInputRules::edidCorrection()
{
    QFETCH(EdidFields, fields);
    QFETCH(EdidField, field);
    QFETCH(bool, advance);
    QFETCH(int, chnlId);
    QFETCH(int, type);
    QFETCH(double, expected);
    const EdidFields got = CorrectEdid(fields, field, advance, Limits(chnlId, type));
    double value = 0;
    switch (field) {
    case EdidField::Hact:
        value = got.hact;
        break;
    case EdidField::Vact:
        value = got.vact;
        break;
    case EdidField::Fps:
        value = got.fps;
        break;
    case EdidField::HBlank:
        value = got.hblank;
        break;
    case EdidField::VBlank:
        value = got.vblank;
        break;
    }
    QVERIFY2(std::isfinite(value), "the corrected field is a number");
    QVERIFY2(qAbs(value - expected) < 1e-9, qPrintable(QString::number(value)));
    // Only the edited field changes.
    if (field != EdidField::Hact)
        QCOMPARE(got.hact, fields.hact);
    if (field != EdidField::Vact)
        QCOMPARE(got.vact, fields.vact);
    if (field != EdidField::Fps)
        QCOMPARE(got.fps, fields.fps);
}

void TestInputRules::edidFpsValue()
{
    QCOMPARE(EdidFpsValue(59.94), quint16(5994));
    QCOMPARE(EdidFpsValue(23), quint16(2300));
    QCOMPARE(EdidFpsValue(0), quint16(0));
    QCOMPARE(EdidFpsValue(-3), quint16(0));
    QCOMPARE(EdidFpsValue(1e9), quint16(65535));
    InputEdidRecord rec;
    rec.EdidFps[2] = 5994;
    rec.EdidHAct[2] = 1920;
    QCOMPARE(EdidOf(rec, 2).fps, 59.94);
    QCOMPARE(EdidOf(rec, 2).hact, 1920);
}

void TestInputRules::edidAcceptCorrectsEveryField_data()
{
    QTest::addColumn<EdidFields>("fields");
    QTest::addColumn<bool>("advance");
    QTest::addColumn<int>("chnlId");
    QTest::addColumn<int>("type");
    QTest::addColumn<EdidFields>("expected");

    // An emptied field reads as 0: each comes out at its lower limit.
    QTest::newRow("all emptied") << Edid(0, 0, 0, 0, 0) << false << 0 << 2 << Edid(320, 320, 23, 32, 8);
    QTest::newRow("FPS emptied") << Edid(1920, 1080, 0) << false << 0 << 2 << Edid(1920, 1080, 23);
    QTest::newRow("Vact emptied") << Edid(1920, 0, 60) << false << 0 << 2 << Edid(1920, 320, 60);
    QTest::newRow("Hact emptied") << Edid(0, 1080, 60) << false << 0 << 2 << Edid(320, 1080, 60);
    QTest::newRow("blanking emptied, advance off")
        << Edid(1920, 1080, 60, 0, 0) << false << 0 << 2 << Edid(1920, 1080, 60, 32, 8);
    // 4K60 does not fit 297 MHz: the width gives way, then the rate fits.
    QTest::newRow("4K60 on 297 MHz") << Edid(3840, 2160, 60) << false << 0 << 2 << Edid(1964, 2160, 60);
    QTest::newRow("4K60 on 594 MHz") << Edid(3840, 2160, 60) << false << 2 << 2 << Edid(3840, 2160, 60);
    QTest::newRow("blanking over its limits")
        << Edid(1920, 1080, 60, 2000, 600) << true << 0 << 2 << Edid(1920, 1080, 60, 960, 512);
    QTest::newRow("blanking under its limits")
        << Edid(1920, 1080, 60, 3, 1) << true << 0 << 2 << Edid(1920, 1080, 60, 32, 8);
    QTest::newRow("a valid timing stays")
        << Edid(1920, 1080, 59.94) << false << 0 << 2 << Edid(1920, 1080, 59.94);
}

void TestInputRules::edidAcceptCorrectsEveryField()
{
    QFETCH(EdidFields, fields);
    QFETCH(bool, advance);
    QFETCH(int, chnlId);
    QFETCH(int, type);
    QFETCH(EdidFields, expected);
    const EdidLimits limits = Limits(chnlId, type);
    const EdidFields got = CorrectAllEdid(fields, advance, limits);
    const QString shown = QStringLiteral("%1 x %2 @ %3, blanking %4 / %5")
                              .arg(got.hact)
                              .arg(got.vact)
                              .arg(got.fps)
                              .arg(got.hblank)
                              .arg(got.vblank);
    QVERIFY2(got.hact == expected.hact && got.vact == expected.vact && qAbs(got.fps - expected.fps) < 1e-9 &&
                 got.hblank == expected.hblank && got.vblank == expected.vblank,
             qPrintable(shown));
    // What is sent fits the clock, and correcting it again changes nothing.
    const double hb = advance ? got.hblank : kEdidDefaultHBlank;
    const double vb = advance ? got.vblank : kEdidDefaultVBlank;
    QVERIFY2((got.hact + hb) * (got.vact + vb) * got.fps <= limits.clock, qPrintable(shown));
    const EdidFields again = CorrectAllEdid(got, advance, limits);
    QCOMPARE(again.hact, got.hact);
    QCOMPARE(again.vact, got.vact);
    QCOMPARE(again.fps, got.fps);
    QVERIFY(EdidFpsValue(got.fps) != 0);
}

void TestInputRules::decimalEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    const int bad = int(DecimalEntry::Invalid), partial = int(DecimalEntry::Intermediate),
              good = int(DecimalEntry::Acceptable);
    QTest::newRow("point") << "59.94" << good << true << 59.94;
    QTest::newRow("comma") << "59,94" << good << true << 59.94;
    QTest::newRow("whole") << "60" << good << true << 60.0;
    QTest::newRow("comma first") << ",5" << good << true << 0.5;
    QTest::newRow("empty") << "" << partial << false << 0.0;
    QTest::newRow("mark last") << "59," << partial << false << 0.0;
    // A comma is never a group separator: three decimals are too many, and
    // the parser reads one, not a thousand.
    QTest::newRow("1,000") << "1,000" << bad << true << 1.0;
    QTest::newRow("two marks") << "1.000,5" << bad << false << 0.0;
    QTest::newRow("sign") << "-5" << bad << true << -5.0;
    QTest::newRow("spaces") << " 60 " << bad << true << 60.0;
    QTest::newRow("exponent") << "1e2" << bad << false << 0.0;
    QTest::newRow("three decimals") << "59.945" << bad << true << 59.945;
    QTest::newRow("over the maximum") << "1000" << bad << true << 1000.0;
    QTest::newRow("letters") << "sixty" << bad << false << 0.0;
}

void TestInputRules::decimalEntry()
{
    QFETCH(QString, text);
    QFETCH(int, entry);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // The same answer whatever the operator's locale.
    const QLocale before;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Chinese)}) {
        QLocale::setDefault(locale);
        const QByteArray where = locale.name().toLatin1();
        QVERIFY2(int(CheckDecimalEntry(text, 999, 2)) == entry, where.constData());
        bool parsed = !ok;
        const double v = ParseDecimal(text, &parsed);
        QVERIFY2(parsed == ok, where.constData());
        QVERIFY2(qAbs(v - value) < 1e-9, qPrintable(QString::number(v) + QLatin1Char(' ') + locale.name()));
    }
    QLocale::setDefault(before);
}

void TestInputRules::tileRecordAllowed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("enable");
    QTest::addColumn<bool>("allowed");
    // Ports 0..2 carry 1080p on channel 0.
    QTest::newRow("empty tile in any mode") << int(WORKMODE_SWITCH) << 0 << true;
    QTest::newRow("two members, mosaic") << int(WORKMODE_MOSAIC) << 2 << true;
    QTest::newRow("three members, mosaic") << int(WORKMODE_MOSAIC) << 3 << true;
    QTest::newRow("three members, switcher") << int(WORKMODE_SWITCH) << 3 << false;
    QTest::newRow("a member without a signal") << int(WORKMODE_MOSAIC) << 4 << false;
    QTest::newRow("more members than a tile holds") << int(WORKMODE_MOSAIC) << 5 << false;
}

void TestInputRules::tileRecordAllowed()
{
    QFETCH(int, mode);
    QFETCH(int, enable);
    QFETCH(bool, allowed);
    const auto d =
        WithSignals(mode, {{0, 1920, 1080, false}, {1, 1920, 1080, false}, {2, 1920, 1080, false}});
    InputTileRecord tile;
    tile.Enable = enable;
    for (int i = 0; i < kTileMembers; ++i) {
        tile.SrcA[i] = i;
        tile.SrcB[i] = 0;
    }
    QCOMPARE(TileRecordAllowed(*d, tile), allowed);
}

QTEST_APPLESS_MAIN(TestInputRules)
#include "tst_inputrules.moc"
