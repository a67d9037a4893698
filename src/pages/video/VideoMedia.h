#pragma once

// The thin video layer of the preview, over GStreamer: a media (an RTSP
// address with the player's options), a player that plays it into a video
// widget, and the states a player goes through. The states keep the numbers
// the preview's logic was written against (3 playing, 6 ended, 7 error;
// 1 opening, 5 stopped).

#include <QString>
#include <QStringList>

namespace zq {

enum class VideoState {
    Idle = 0,
    Opening = 1,
    Buffering = 2,
    Playing = 3,
    Paused = 4,
    Stopped = 5,
    Ended = 6,
    Error = 7,
};

// What the media options ask of the pipeline.
struct VideoOptions {
    int latencyMs = 300;  // ":network-caching=MS": the jitter buffer
    int rtpPortFirst = 0; // ":rtp-client-port=N": RTP and RTCP within N to N + 3; 0: any
    QStringList unknown;  // options this layer does not know (ignored, logged)
};

VideoOptions ParseVideoOptions(const QStringList &options);

// The pipeline that plays `url` with `options`, for gst_parse_launch; the
// decoded picture goes to the appsink named "sink" as BGRx.
QString VideoPipelineDescription(const QString &url, const VideoOptions &options);

class VideoMedia
{
public:
    explicit VideoMedia(const QString &url) : url_(url) {}

    QString Url() const { return url_; }
    void setOption(const QString &option) { options_ << option; }
    QStringList Options() const { return options_; }
    // The state of the player playing it (Idle until one does).
    VideoState state() const { return state_; }
    void SetState(VideoState state) { state_ = state; }

private:
    QString url_;
    QStringList options_;
    VideoState state_ = VideoState::Idle;
};

} // namespace zq
