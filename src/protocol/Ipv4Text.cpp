/*
 * Parses dotted IPv4 text into four numbers and writes the caller's array only after all four
 * parts have parsed.
 */
#include "Ipv4Text.h"

#include <QStringList>

#include <algorithm>

namespace zq {

bool Ipv4Octets(const QString &text, quint8 out[4])
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint8 octets[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint v = parts[i].toUInt(&ok);
        // Rejects values above 255 and parts that are not numbers, such as the empty part in
        // "1..2.3".
        if (!ok || v > 255)
            return false;
        octets[i] = quint8(v);
    }
    std::copy(octets, octets + 4, out);
    return true;
}

} // namespace zq
