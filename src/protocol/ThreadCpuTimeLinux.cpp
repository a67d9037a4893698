#include "ThreadCpuTime.h"

#include <ctime>

namespace zq {

qint64 ThreadCpuTimeUs()
{
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0;
    return qint64(t.tv_sec) * 1000000 + qint64(t.tv_nsec) / 1000;
}

} // namespace zq
