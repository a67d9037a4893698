#include "ThreadCpuTime.h"

#include <windows.h>

namespace zq {

qint64 ThreadCpuTimeUs()
{
    FILETIME creation, exit, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME &f) {
        return (qint64(f.dwHighDateTime) << 32) | qint64(f.dwLowDateTime);
    };
    // FILETIME counts 100-nanosecond intervals.
    return (ticks(kernel) + ticks(user)) / 10;
}

} // namespace zq
