#pragma once

// Requests of the network video family.

#include "SendResult.h"

namespace zq {

class Core;

// The stream quality of the current processor's video board: 0 480P, 1 720P,
// 2 1080P. Refused for any other value.
SendResult SendVideoFormat(Core &core, int format);

} // namespace zq
