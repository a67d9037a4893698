#pragma once

// The rules of the picture page, free of widgets: which picture record a
// layer tab edits in each working mode, the colour temperature presets, the
// colour scenes and the gamma value.

#include "MachineData.h"

#include <QString>

namespace zq {

constexpr int kPictureTabCount = 4;
constexpr int kColorTempPresetCount = 9;
constexpr int kColorTempCustom = 8;
constexpr int kColorTempDefault = 2; // 6500K
constexpr quint8 kPictureResetLevel = 50;

// The record tab `tab` edits and the three bytes its command carries.
struct PictureTarget {
    PictureCfg *record = nullptr; // null: this tab edits nothing in this mode
    quint8 mode = 0;
    quint8 layer = 0;
    quint8 group = 0;
};
PictureTarget PictureTargetOf(MachineData &data, int tab);
// The same for working mode `mode` whatever the record's mode is now (an
// undo step keeps the mode it was made in).
PictureTarget PictureTargetOf(MachineData &data, int tab, int mode);
const PictureCfg *PictureRecordOf(const MachineData &data, int tab);

// Tabs enabled in a working mode (4, 3 or 2); -1 in any other mode: the tabs
// keep their state.
int EnabledPictureTabs(int workMode);

// Title of tab `tab`: "layer-%1", or in backup mode "Main Layer" / "Backup
// Layer" by the layer's BMain.
QString PictureTabTitle(const MachineData &data, int tab);

struct Rgb {
    int r = 128;
    int g = 128;
    int b = 128;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};
// The eight fixed presets ("4000K" ... "11500K"); index 8 and anything
// outside the table give `custom`.
Rgb ColorTempPreset(int index, const Rgb &custom);
QString ColorTempText(int index);

// The picture byte a tab slider stores for value v of slider `slider`
// (0 brightness ... 5 blue): quint8 field of the record it sets.
quint8 *PictureField(PictureCfg &pic, int slider);

// Colour scene button n (0 "Disable" ... 4 "Vivid"): its GammaMode; -1 for
// any other n.
int GammaModeOfScene(int button);
// The button a GammaMode checks: 1..4 for the scenes, 0 for any other value.
int SceneOfGammaMode(int gammaMode);
QString SceneText(int button);

// GammaValue of a gamma shown as v (0.0 .. 5.0): tenths, rounded.
quint8 GammaValueOf(float shown);

} // namespace zq
