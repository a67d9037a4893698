#pragma once

// Rules of the layout page that depend on the working mode, as pure
// functions of the processor's record: which layer record a canvas layer
// shows, how a layer is drawn, the bounds a layer is dragged in, what each
// page mode shows, and the zoom steps.

#include "MachineData.h"

#include <QRect>

namespace zq {
namespace layout {

constexpr int kCanvasLayers = 4;
constexpr int kCanvasOutputs = 4;
constexpr double kInitialZoom = 8.0;
constexpr double kZoomStep = 0.5;
constexpr double kZoomWrap = 4.0;
constexpr double kZoomMax = 25.0;

enum PageMode { PageOutput = 0, PageLayer = 1 };

// The layer record canvas layer `idx` shows in `workMode`; null when the
// mode has no such layer.
LayerCfg *LayerRecord(MachineData &m, int workMode, int idx);
const LayerCfg *LayerRecord(const MachineData &m, int workMode, int idx);

// The layer as the canvas draws it: its position, and the logo's size while
// the logo is on.
QRect LayerCanvasRect(const LayerCfg &l);

struct LayerInput {
    int inputId = 0; // 0-5 ports, 6 + n tile n
    int areaId = 0;
    bool bLR = false;
    int type = -1;
};
LayerInput LayerInputOf(const MachineData &m, const LayerCfg &l);

// Bounds of dragging layer `idx` in the current working mode; null: none.
QRect LayerLimitRect(const MachineData &m, int idx);

// What the page shows for a page mode, working mode and output mode.
struct PageModeRule {
    bool applies = false;      // other combinations change nothing
    bool layerView = false;    // the canvas shows outputs as frames only
    int maxLayerCount = -1;    // -1: unchanged
    int buttonsEnabled = 0;    // cell buttons 1..n enabled, the rest disabled
    bool hideLayers = false;   // every layer cell hidden by the page
    bool unhideLayers = false; // every layer cell no longer hidden
};
PageModeRule PageModeRuleFor(int pageMode, int workMode, int outputMode, int resoWidth, int resoHeight);

// The zoom after a click on zoom button `button` ("0" in, "1" out).
double ZoomStep(double zoom, int button);

} // namespace layout
} // namespace zq
