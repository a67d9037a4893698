#pragma once

// The state a simulated processor starts with (and returns to on a factory
// reset): a believable machine with inputs of every kind, four outputs in one
// mosaic, layers in all three working modes, a few presets and tasks.

#include "MachineData.h"

namespace sim {

MachineData BelievableMachineData();

} // namespace sim
