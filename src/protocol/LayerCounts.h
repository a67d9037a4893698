#pragma once

// How many layers each working mode composes: 4 in mosaic, 3 in the
// switcher, 2 in backup; 0 for a value that is no working mode.

namespace zq {

int LayerCountOf(int mode);

} // namespace zq
