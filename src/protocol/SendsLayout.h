#pragma once

// Requests of the output panel that the shared typed sends do not cover.

#include "CommandCatalogue.h"
#include "SendResult.h"

namespace zq {

class Core;

// Preset flag of SEND_OUTPUTRESOCMD: a resolution of the table, a simple
// custom timing, or an advanced one.
enum class ResolutionFlag : quint8 { Preset = 0, Simple = 1, Advanced = 2 };

// The output mode and resolution of `output`.
SendResult SendOutputResolution(Core &core, const OutputData &output, ResolutionFlag flag);
// The HDMI output settings.
SendResult SendHdmiConfig(Core &core, const HdmiCfgRecord &hdmi);

} // namespace zq
