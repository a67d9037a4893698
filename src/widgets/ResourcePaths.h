#pragma once

// Names of the style sheets and images compiled into the application
// (res/resources.qrc). Pages name their own images where only they use them.

namespace zq {
namespace res {

constexpr char kMainStyleSheet[] = ":/res/qss/style_Main.qss";
constexpr char kOpParamStyleSheet[] = ":/res/qss/style_OpparamSet.qss";

constexpr char kAppIcon[] = ":/ORBIQ.ico";

// Title bar buttons.
constexpr char kCloseWindow[] = ":/res/Image/+Close.png";
constexpr char kMinimizeWindow[] = ":/res/Image/Min_Window.png";
constexpr char kMaximizeWindow[] = ":/res/Image/MAX_Window.png";
constexpr char kRestoreWindow[] = ":/res/Image/Restore_window.png";

// Title bar status icons.
constexpr char kKeyboardOk[] = ":/res/Image/keyboardok.png";
constexpr char kSyncLock[] = ":/res/Image/tongbu.png";
constexpr char kNetReceive[] = ":/res/Image/netstatus-rx.png";
constexpr char kNetTransmit[] = ":/res/Image/netstatus-tx.png";
constexpr char kNetError[] = ":/res/Image/network-error.png";

// Buttons and fields.
constexpr char kPageButtonOff[] = ":/res/Image/HPageOff.png";
constexpr char kPageButtonOn[] = ":/res/Image/HPageOn.png";
constexpr char kOnOffOff[] = ":/res/Image/OnOff_off.png";
constexpr char kOnOffOn[] = ":/res/Image/OnOff_on.png";
constexpr char kRadioOff[] = ":/res/Image/RadioOff.png";
constexpr char kRadioOn[] = ":/res/Image/RadioOn.png";
constexpr char kTabOff[] = ":/res/Image/TabOff.png";
constexpr char kTabOn[] = ":/res/Image/TabOn.png";
constexpr char kZoomIn[] = ":/res/Image/ZoomIn.png";
constexpr char kZoomInHover[] = ":/res/Image/ZoomInHover.png";
constexpr char kZoomOut[] = ":/res/Image/ZoomOut.png";
constexpr char kZoomOutHover[] = ":/res/Image/ZoomOutHover.png";
constexpr char kSignalOff[] = ":/res/Image/SignalOff.png";
constexpr char kSignalOn[] = ":/res/Image/SignalOn.png";
constexpr char kComboArrow[] = ":/res/Image/ComboArrow.png";

// Slider with value field.
constexpr char kSliderChannel[] = ":/res/Image/slider_channel.png";
constexpr char kSliderChannelFilled[] = ":/res/Image/slider_channelBk.png";
constexpr char kSliderThumb[] = ":/res/Image/slider_thumb.png";

// Progress dialog.
constexpr char kProgressTrack[] = ":/res/Image/PrograssBkg.png";
constexpr char kProgressChunk[] = ":/res/Image/Chnl_BK.png";

// Drag pixmap of an input tile.
constexpr char kDragInput[] = ":/res/Image/DrageBmp.bmp";

} // namespace res
} // namespace zq
