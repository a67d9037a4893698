#pragma once

// The picture family's changes: the picture page (ORQ_PicSetDlg, its layer
// tabs) and the colour management dialog read their controls and call these
// with the layer tab and the values chosen. Here the steps are built: what
// each writes, the frames that carry it, the merge key of a slider pull and
// the guard of the working mode a layer's picture belongs to.

#include "EditPath.h"
#include "MergeKey.h"

#include <QString>

namespace zq {

// The brightness level of the whole wall; the highest level is the one a
// reset of all layers sets.
constexpr int kBrightLevelMax = 17;

// The brightness level (all-configuration frame); one slider pull is one step.
bool ChangeBrightLevel(EditPath &edits, const QString &text, int level);

// Slider `slider` (PictureField's numbering: 0 brightness ... 5 blue) of
// layer tab `tab` in the current working mode; one slider pull is one step.
// False, sending nothing, when the tab edits no record in this mode.
bool ChangeLayerPicture(EditPath &edits, const QString &text, int tab, int slider, int value);

// The colour temperature preset of layer tab `tab`.
bool ChangeColorTemperature(EditPath &edits, const QString &text, int tab, int preset);

// Layer tab `tab` back to its reset values (levels 50, colour temperature
// 6500K): one step.
bool ResetLayerPicture(EditPath &edits, const QString &text, int tab);

// Every layer tab of the working mode, and the brightness level, back to
// their reset values: one step.
bool ResetAllPictures(EditPath &edits, const QString &text);

// The colour scene's gamma mode and the gamma value (all-configuration
// frame); one pull of the gamma slider is one step.
bool ChangeGammaMode(EditPath &edits, const QString &text, int gammaMode);
bool ChangeGammaValue(EditPath &edits, const QString &text, quint8 value);

} // namespace zq
