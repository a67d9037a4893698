/*
 * Maps a picture-page layer tab to the record it edits and the mode, layer and group bytes its
 * command carries, chosen by working mode. It also holds the fixed tables behind the colour
 * temperature presets and the colour scene buttons, and turns the gamma slider's shown value into
 * the stored byte. Every table lookup checks its index first, so an index outside a table falls
 * back to the custom value, an empty text, "Custom" or -1.
 */
#include "PictureRules.h"

#include <QCoreApplication>

#include <cmath>

namespace zq {

namespace {

struct PresetRow {
    const char *text;
    Rgb rgb;
};

// Sized by kColorTempCustom, so the custom index itself is one past the last row and every lookup
// of it takes the fallback branch. The texts are only marked for translation under the tab
// dialog's context and are translated when read.
const PresetRow kPresets[kColorTempCustom] = {
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "4000K"), {128, 107, 81}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "5000K"), {128, 114, 103}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "6500K"), {128, 128, 128}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "7500K"), {119, 120, 128}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "8200K"), {114, 116, 128}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "9300K"), {107, 112, 128}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "10000K"), {104, 109, 128}},
    {QT_TRANSLATE_NOOP("LayerPicSetTabDlg", "11500K"), {99, 106, 128}},
};

struct SceneRow {
    const char *text;
    int gammaMode;
};

// Button numbers are the row order here. SceneOfGammaMode's search never matches the first row,
// "Disable"; that button is reached only as the fallback.
const SceneRow kScenes[] = {
    {QT_TRANSLATE_NOOP("ColorManagementDlg", "Disable"), 8},
    {QT_TRANSLATE_NOOP("ColorManagementDlg", "Low Gray"), 0},
    {QT_TRANSLATE_NOOP("ColorManagementDlg", "Suppress Red"), 1},
    {QT_TRANSLATE_NOOP("ColorManagementDlg", "Enhance Blue"), 2},
    {QT_TRANSLATE_NOOP("ColorManagementDlg", "Vivid"), 3},
};
constexpr int kSceneCount = int(sizeof kScenes / sizeof kScenes[0]);

} // namespace

PictureTarget PictureTargetOf(MachineData &data, int tab)
{
    return PictureTargetOf(data, tab, data.SystemWork);
}

// A tab outside 0..kPictureTabCount-1 returns a target with a null record and all bytes 0. Any
// other tab gets its mode and layer bytes even when the mode has no record for it, so callers must
// test record before writing through it.
PictureTarget PictureTargetOf(MachineData &data, int tab, int mode)
{
    PictureTarget t;
    if (tab < 0 || tab >= kPictureTabCount)
        return t;
    t.mode = quint8(mode);
    t.layer = quint8(tab);
    switch (mode) {
    case WORKMODE_MOSAIC:
        t.record = &data.MosaicLayer.Picture[tab];
        t.group = data.MosaicLayer.Layer[tab].BMain;
        break;
    case WORKMODE_SWITCH:
        // The picture of a switcher layer is set on the second group.
        if (tab < kSwitchLayerCount) {
            t.record = &data.SwitchLayer.Picture[1][tab];
            t.group = 1;
        }
        break;
    // In backup mode, tabs past kBackupLayerCount keep a null record; the group byte is the
    // layer's BMain as the record holds it at this moment.
    case WORKMODE_BACKUP:
        if (tab < kBackupLayerCount) {
            t.record = &data.BackupLayer.Picture[tab];
            t.group = data.BackupLayer.Layer[tab].BMain;
        }
        break;
    // Any other working mode leaves the record null, which callers read as a tab that edits
    // nothing.
    default:
        break;
    }
    return t;
}

const PictureCfg *PictureRecordOf(const MachineData &data, int tab)
{
    return PictureTargetOf(const_cast<MachineData &>(data), tab).record;
}

int EnabledPictureTabs(int workMode)
{
    switch (workMode) {
    case WORKMODE_MOSAIC:
        return kMosaicLayerCount;
    case WORKMODE_SWITCH:
        return kSwitchLayerCount;
    case WORKMODE_BACKUP:
        return kBackupLayerCount;
    default:
        return -1;
    }
}

// Only backup mode with a BMain of 0 or 1 gets a named title; any other BMain, mode or tab falls
// through to the numbered title, e.g. tab 0 gives "layer-1".
QString PictureTabTitle(const MachineData &data, int tab)
{
    if (data.SystemWork == WORKMODE_BACKUP && tab >= 0 && tab < kBackupLayerCount) {
        const quint8 main = data.BackupLayer.Layer[tab].BMain;
        if (main == 0)
            return QCoreApplication::translate("ORQ_PicSetDlg", "Main Layer");
        if (main == 1)
            return QCoreApplication::translate("ORQ_PicSetDlg", "Backup Layer");
    }
    return QCoreApplication::translate("ORQ_PicSetDlg", "layer-%1").arg(tab + 1);
}

Rgb ColorTempPreset(int index, const Rgb &custom)
{
    if (index >= 0 && index < kColorTempCustom)
        return kPresets[index].rgb;
    return custom;
}

// Uses the same context string as the table's translate markers, so the lookup finds the marked
// entries.
QString ColorTempText(int index)
{
    if (index >= 0 && index < kColorTempCustom)
        return QCoreApplication::translate("LayerPicSetTabDlg", kPresets[index].text);
    return QCoreApplication::translate("LayerPicSetTabDlg", "Custom");
}

quint8 *PictureField(PictureCfg &pic, int slider)
{
    switch (slider) {
    case 0:
        return &pic.Brightness;
    case 1:
        return &pic.Contrast;
    case 2:
        return &pic.Saturation;
    case 3:
        return &pic.ColorTempR;
    case 4:
        return &pic.ColorTempG;
    case 5:
        return &pic.ColorTempB;
    default:
        return nullptr;
    }
}

int GammaModeOfScene(int button)
{
    if (button < 0 || button >= kSceneCount)
        return -1;
    return kScenes[button].gammaMode;
}

// The search starts at 1, so a GammaMode matching none of the four scenes, including the "Disable"
// row's own value, checks button 0.
int SceneOfGammaMode(int gammaMode)
{
    for (int i = 1; i < kSceneCount; ++i) {
        if (kScenes[i].gammaMode == gammaMode)
            return i;
    }
    return 0;
}

QString SceneText(int button)
{
    if (button < 0 || button >= kSceneCount)
        return QString();
    return QCoreApplication::translate("ColorManagementDlg", kScenes[button].text);
}

// NaN, infinity, zero and negatives give 0; otherwise the value is taken in tenths, rounded half
// away from zero and capped at 255: 2.2 gives 22, 2.25 gives 23, and 30.0 gives 300, capped to
// 255.
quint8 GammaValueOf(float shown)
{
    if (!std::isfinite(shown) || shown <= 0)
        return 0;
    const long v = std::lround(double(shown) * 10);
    return quint8(v > 255 ? 255 : v);
}

} // namespace zq
