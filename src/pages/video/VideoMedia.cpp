#include "VideoMedia.h"

namespace zq {

namespace {

bool IntOption(const QString &option, const char *name, int &value)
{
    const QString prefix = QStringLiteral(":%1=").arg(QLatin1String(name));
    if (!option.startsWith(prefix))
        return false;
    bool ok = false;
    const int n = option.mid(prefix.size()).toInt(&ok);
    if (ok && n >= 0)
        value = n;
    return ok && n >= 0;
}

} // namespace

VideoOptions ParseVideoOptions(const QStringList &options)
{
    VideoOptions o;
    for (const QString &option : options) {
        int port = 0;
        if (IntOption(option, "network-caching", o.latencyMs))
            continue;
        if (IntOption(option, "rtp-client-port", port) && port > 0 && port <= 65532) {
            o.rtpPortFirst = port;
            continue;
        }
        o.unknown << option;
    }
    return o;
}

QString VideoPipelineDescription(const QString &url, const VideoOptions &options)
{
    // Quotes in an address would end the property; an RTSP address has none.
    QString safeUrl = url;
    safeUrl.remove(QLatin1Char('"'));
    // A preview shows the newest picture: when decoding falls behind (a busy
    // PC), the jitter buffer drops what is older than its latency instead of
    // growing without bound and showing the wall seconds late.
    QString src = QStringLiteral("rtspsrc name=src location=\"%1\" latency=%2 drop-on-latency=true")
                      .arg(safeUrl)
                      .arg(options.latencyMs);
    // RTP takes an even port and RTCP the odd one above it: four ports from
    // the one asked for always hold such a pair.
    if (options.rtpPortFirst > 0)
        src += QStringLiteral(" port-range=%1-%2").arg(options.rtpPortFirst).arg(options.rtpPortFirst + 3);
    return src +
           QStringLiteral(" ! rtph264depay ! h264parse ! avdec_h264 ! videoconvert"
                          " ! video/x-raw,format=BGRx ! appsink name=sink sync=true max-buffers=2 drop=true");
}

} // namespace zq
