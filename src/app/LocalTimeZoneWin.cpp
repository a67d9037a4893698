#include "LocalTimeZone.h"

namespace zq {

void PinLocalTimeZone()
{
    // The Windows C runtime reads the zone once; nothing to do.
}

} // namespace zq
