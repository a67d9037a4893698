#pragma once

// The merge keys of the operator's gestures, all in one place. Steps that
// share a key merge into one undo step while the gesture is open (see
// EditPath). A gesture on one of several things (a layer's alpha, one byte of
// a layer's colour keyer) takes its own key: the base plus an index.
//
// The bases lie far enough apart that no base plus index reaches another:
// two different gestures never merge. Keep it so when adding one.

namespace zq {

enum class MergeKey : int {
    OutputDrag = 0x4F50,     // an output dragged on the canvas, reported at the release
    BrightLevel = 6000,      // the picture page's brightness level slider
    PictureSlider = 6010,    // + 10 x layer tab + slider of the tab
    Gamma = 6100,            // the colour management's gamma slider
    LayerAlpha = 0x4C4100,   // + layer
    FadeDuration = 0x4C4400, // + working mode
    ChromaByte = 0x4C4B00,   // + 8 x layer + byte of the keyer
};

// The key of `base`'s gesture on the thing numbered `index`.
constexpr int MergeKeyOf(MergeKey base, int index = 0)
{
    return static_cast<int>(base) + index;
}

} // namespace zq
