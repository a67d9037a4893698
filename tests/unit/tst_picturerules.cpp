// The picture page's rules: the record each layer tab edits in each working
// mode with the bytes of its command, tab titles, colour temperature presets,
// colour scenes and the gamma value.

#include "PictureRules.h"

#include <QtTest>

#include <memory>

using namespace zq;

// Each slot checks one rule from PictureRules.h against a table of cases and reports the failing
// row; none needs an application object, as the appless main at the end shows.
class TestPictureRules : public QObject
{
    Q_OBJECT

private slots:
    void targetPerWorkingMode();
    void tabTitles();
    void colorTempPresets();
    void scenes();
    void gammaValue();
};

void TestPictureRules::targetPerWorkingMode()
{
    // The BMain values set here are what the group column expects further down: 7 for mosaic tab 3
    // and 1 for backup tab 1, while untouched layers give 0.
    auto d = std::make_unique<MachineData>();
    d->MosaicLayer.Layer[3].BMain = 7;
    d->BackupLayer.Layer[1].BMain = 1;

    // Each row gives a working mode and tab, the record PictureTargetOf must return (null when the
    // tab edits nothing), the group it must report, and what EnabledPictureTabs gives for that
    // mode: 4 in mosaic, 3 in switch, 2 in backup and -1 for modes 1 and 5. In switch mode the
    // record is always SwitchLayer.Picture[1][tab] with group 1, and a tab at or past the enabled
    // count, or a negative one, gives null.
    const struct {
        int mode;
        int tab;
        PictureCfg *record;
        int group;
        int enabled;
    } rows[] = {
        {WORKMODE_MOSAIC, 0, &d->MosaicLayer.Picture[0], 0, 4},
        {WORKMODE_MOSAIC, 3, &d->MosaicLayer.Picture[3], 7, 4},
        {WORKMODE_SWITCH, 0, &d->SwitchLayer.Picture[1][0], 1, 3},
        {WORKMODE_SWITCH, 2, &d->SwitchLayer.Picture[1][2], 1, 3},
        {WORKMODE_SWITCH, 3, nullptr, 0, 3},
        {WORKMODE_BACKUP, 1, &d->BackupLayer.Picture[1], 1, 2},
        {WORKMODE_BACKUP, 2, nullptr, 0, 2},
        {1, 0, nullptr, 0, -1},
        {5, 0, nullptr, 0, -1},
        {WORKMODE_MOSAIC, 4, nullptr, 0, 4},
        {WORKMODE_MOSAIC, -1, nullptr, 0, 4},
    };
    for (const auto &r : rows) {
        // PictureTargetOf reads the mode from SystemWork in the data, so it is set before each
        // call; EnabledPictureTabs takes the mode as an argument instead.
        d->SystemWork = r.mode;
        const PictureTarget t = PictureTargetOf(*d, r.tab);
        // Mode and tab joined by a slash, so a failed record check names the row that broke.
        const QByteArray where = QByteArray::number(r.mode) + "/" + QByteArray::number(r.tab);
        QVERIFY2(t.record == r.record, where.constData());
        QCOMPARE(EnabledPictureTabs(r.mode), r.enabled);
        // For a null target only the record is compared; mode, layer and group are not checked.
        if (!r.record)
            continue;
        QCOMPARE(int(t.mode), r.mode);
        // The reported layer equals the tab index in every mode, including switch mode, where the
        // record sits in row 1 of Picture.
        QCOMPARE(int(t.layer), r.tab);
        QCOMPARE(int(t.group), r.group);
    }
}

// In backup mode a layer's BMain picks its title: 1 gives "Backup Layer" and 0 gives "Main Layer".
// Another value such as 9, a tab past the backup layers, or another working mode falls back to
// "layer-" and the one-based tab number, so tab 2 gives "layer-3".
void TestPictureRules::tabTitles()
{
    auto d = std::make_unique<MachineData>();
    d->BackupLayer.Layer[0].BMain = 1;
    d->BackupLayer.Layer[1].BMain = 0;
    d->SystemWork = WORKMODE_BACKUP;
    QCOMPARE(PictureTabTitle(*d, 0), QStringLiteral("Backup Layer"));
    QCOMPARE(PictureTabTitle(*d, 1), QStringLiteral("Main Layer"));
    QCOMPARE(PictureTabTitle(*d, 2), QStringLiteral("layer-3"));
    d->BackupLayer.Layer[0].BMain = 9;
    QCOMPARE(PictureTabTitle(*d, 0), QStringLiteral("layer-1"));
    d->SystemWork = WORKMODE_MOSAIC;
    QCOMPARE(PictureTabTitle(*d, 1), QStringLiteral("layer-2"));
}

void TestPictureRules::colorTempPresets()
{
    // The custom triple comes back unchanged for every index that is not a preset, so it must
    // differ from all the preset triples below.
    const Rgb custom{1, 2, 3};
    const struct {
        int index;
        const char *text;
        Rgb rgb;
    } rows[] = {
        {0, "4000K", {128, 107, 81}},  {2, "6500K", {128, 128, 128}}, {5, "9300K", {107, 112, 128}},
        {7, "11500K", {99, 106, 128}}, {8, "Custom", custom},         {42, "Custom", custom},
        {-1, "Custom", custom},
    };
    // Tested indices 0, 2, 5 and 7 name presets with fixed triples. Index 8 and the out-of-range
    // 42 and -1 all read "Custom" and return the custom triple.
    for (const auto &r : rows) {
        QCOMPARE(ColorTempText(r.index), QString::fromLatin1(r.text));
        QVERIFY2(ColorTempPreset(r.index, custom) == r.rgb, r.text);
    }

    // PictureField maps slider 0 to 5 to the address of the matching byte in the record:
    // brightness, contrast, saturation, then the red, green and blue colour temperature channels.
    // Slider 6 has no field and gives null.
    PictureCfg pic;
    const struct {
        int slider;
        quint8 *field;
    } fields[] = {{0, &pic.Brightness}, {1, &pic.Contrast},   {2, &pic.Saturation},
                  {3, &pic.ColorTempR}, {4, &pic.ColorTempG}, {5, &pic.ColorTempB}};
    for (const auto &f : fields)
        QCOMPARE(PictureField(pic, f.slider), f.field);
    QCOMPARE(PictureField(pic, 6), nullptr);
}

void TestPictureRules::scenes()
{
    // Buttons 1 to 4 map to gamma modes 0 to 3, one lower each. Button 0, "Disable", maps to mode
    // 8. SceneOfGammaMode undoes each mapping, so every row is checked both ways.
    const struct {
        int button;
        const char *text;
        int gammaMode;
    } rows[] = {{0, "Disable", 8},
                {1, "Low Gray", 0},
                {2, "Suppress Red", 1},
                {3, "Enhance Blue", 2},
                {4, "Vivid", 3}};
    for (const auto &r : rows) {
        QCOMPARE(SceneText(r.button), QString::fromLatin1(r.text));
        QCOMPARE(GammaModeOfScene(r.button), r.gammaMode);
        QCOMPARE(SceneOfGammaMode(r.gammaMode), r.button);
    }
    // Button 5 is past the last scene and has no gamma mode.
    QCOMPARE(GammaModeOfScene(5), -1);
    // Any mode that is not a scene checks "Disable".
    QCOMPARE(SceneOfGammaMode(4), 0);
    // A negative mode also checks "Disable".
    QCOMPARE(SceneOfGammaMode(-7), 0);
}

void TestPictureRules::gammaValue()
{
    // GammaValueOf stores the shown gamma times ten as a byte: 2.3 gives 23 and 1.7 gives 17.
    // Below zero gives 0, and 99.0, which would be 990, is held at 255.
    const struct {
        float shown;
        int value;
    } rows[] = {{2.3f, 23}, {0.0f, 0},  {0.1f, 1},  {5.0f, 50},
                {2.9f, 29}, {1.7f, 17}, {-1.0f, 0}, {99.0f, 255}};
    for (const auto &r : rows)
        QCOMPARE(int(GammaValueOf(r.shown)), r.value);
}

QTEST_APPLESS_MAIN(TestPictureRules)
#include "tst_picturerules.moc"
