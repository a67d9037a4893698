// GLib's headers name struct members "signals", which Qt defines as a
// keyword: they come before any Qt header.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "VideoMediaPlayer.h"

#include "VideoWidget.h"

#include <QMetaObject>
#include <QPointer>

namespace zq {

namespace {

struct SinkContext {
    QPointer<VideoMediaPlayer> player;
    quint64 generation;
};

} // namespace

bool VideoInstanceReady(QString *why)
{
    static const QString problem = [] {
        GError *error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            const QString text = QString::fromUtf8(error ? error->message : "GStreamer cannot start");
            g_clear_error(&error);
            return text;
        }
        for (const char *needed :
             {"rtspsrc", "rtph264depay", "h264parse", "avdec_h264", "videoconvert", "appsink"}) {
            GstElementFactory *f = gst_element_factory_find(needed);
            if (!f)
                return QStringLiteral("GStreamer element %1 is missing").arg(QLatin1String(needed));
            gst_object_unref(f);
        }
        return QString();
    }();
    if (why)
        *why = problem;
    return problem.isEmpty();
}

VideoMediaPlayer::VideoMediaPlayer(VideoWidget *widget, QObject *parent) : QObject(parent), widget_(widget)
{
    stallTimer_.setInterval(500);
    connect(&stallTimer_, &QTimer::timeout, this, &VideoMediaPlayer::OnStallCheck);
}

VideoMediaPlayer::~VideoMediaPlayer()
{
    Teardown();
}

void VideoMediaPlayer::open(VideoMedia *media)
{
    Teardown();
    media_ = media;
    Start();
}

void VideoMediaPlayer::play()
{
    if (!media_ || state_ == VideoState::Playing || state_ == VideoState::Opening ||
        state_ == VideoState::Buffering)
        return;
    Teardown();
    Start();
}

void VideoMediaPlayer::stop()
{
    if (state_ == VideoState::Idle || state_ == VideoState::Stopped)
        return;
    Teardown();
    SetState(VideoState::Stopped);
}

void VideoMediaPlayer::SetState(VideoState state)
{
    if (state == state_)
        return;
    state_ = state;
    if (media_)
        media_->SetState(state);
    emit stateChanged();
}

void VideoMediaPlayer::Start()
{
    QString why;
    if (!VideoInstanceReady(&why)) {
        qWarning("video: %s", qPrintable(why));
        SetState(VideoState::Error);
        emit error();
        return;
    }
    const VideoOptions options = ParseVideoOptions(media_->Options());
    for (const QString &unknown : options.unknown)
        qDebug("video: option %s ignored", qPrintable(unknown));
    const QByteArray description = VideoPipelineDescription(media_->Url(), options).toUtf8();
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &parseError);
    if (parseError) {
        qWarning("video: %s", parseError->message);
        g_clear_error(&parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        SetState(VideoState::Error);
        emit error();
        return;
    }
    pipeline_ = pipeline;
    const quint64 generation = ++generation_;
    framesDecoded_ = 0;

    // Frames and bus messages arrive on GStreamer's threads; each crosses to
    // this object's thread as a queued call, dropped if this object is gone.
    QPointer<VideoMediaPlayer> self(this);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
    auto *context = new SinkContext{self, generation};
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink *appsink, gpointer data) -> GstFlowReturn {
        auto *ctx = static_cast<SinkContext *>(data);
        GstSample *sample = gst_app_sink_pull_sample(appsink);
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstStructure *s = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
        int width = 0, height = 0;
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        GstMapInfo map;
        if (buffer && width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const int stride = int(map.size) / height;
            if (stride >= width * 4) {
                const QImage frame =
                    QImage(map.data, width, height, stride, QImage::Format_RGB32).copy(); // owns its pixels
                const quint64 generation = ctx->generation;
                QPointer<VideoMediaPlayer> player = ctx->player;
                if (player) {
                    QMetaObject::invokeMethod(
                        player.data(),
                        [player, generation, frame] {
                            if (player)
                                player->OnFrame(generation, frame);
                        },
                        Qt::QueuedConnection);
                }
            }
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, context,
                               [](gpointer data) { delete static_cast<SinkContext *>(data); });
    gst_object_unref(sink);

    GstBus *bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *, GstMessage *message, gpointer data) -> GstBusSyncReply {
            auto *ctx = static_cast<SinkContext *>(data);
            QPointer<VideoMediaPlayer> player = ctx->player;
            const quint64 generation = ctx->generation;
            if (!player)
                return GST_BUS_DROP;
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                QMetaObject::invokeMethod(
                    player.data(),
                    [player, generation] {
                        if (player)
                            player->OnEndOfStream(generation);
                    },
                    Qt::QueuedConnection);
            } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError *error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                const QString text = QString::fromUtf8(error ? error->message : "error");
                g_clear_error(&error);
                QMetaObject::invokeMethod(
                    player.data(),
                    [player, generation, text] {
                        if (player)
                            player->OnError(generation, text);
                    },
                    Qt::QueuedConnection);
            }
            return GST_BUS_DROP;
        },
        new SinkContext{self, generation}, [](gpointer data) { delete static_cast<SinkContext *>(data); });
    gst_object_unref(bus);

    SetState(VideoState::Opening);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        Teardown();
        SetState(VideoState::Error);
        emit error();
        return;
    }
    sinceFrame_.start();
    stallTimer_.start();
}

void VideoMediaPlayer::Teardown()
{
    stallTimer_.stop();
    ++generation_;
    if (!pipeline_)
        return;
    // Waits for GStreamer's threads: no callback runs after this.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    GstBus *bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
}

void VideoMediaPlayer::OnFrame(quint64 generation, const QImage &frame)
{
    if (generation != generation_)
        return;
    lastFrame_ = frame;
    ++framesDecoded_;
    sinceFrame_.start();
    if (widget_)
        widget_->SetFrame(frame);
    emit frameDecoded(frame);
    if (state_ != VideoState::Playing) {
        SetState(VideoState::Playing);
        emit playing();
    }
}

void VideoMediaPlayer::OnEndOfStream(quint64 generation)
{
    if (generation != generation_)
        return;
    Teardown();
    SetState(VideoState::Ended);
    emit end();
}

void VideoMediaPlayer::OnError(quint64 generation, const QString &text)
{
    if (generation != generation_)
        return;
    qDebug("video: %s: %s", media_ ? qPrintable(media_->Url()) : "", qPrintable(text));
    const bool wasPlaying = state_ == VideoState::Playing;
    Teardown();
    // A stream lost while playing ended; one that never played failed.
    if (wasPlaying) {
        SetState(VideoState::Ended);
        emit end();
    } else {
        SetState(VideoState::Error);
        emit error();
    }
}

void VideoMediaPlayer::OnStallCheck()
{
    if (state_ == VideoState::Playing && sinceFrame_.elapsed() > kStallMs)
        OnError(generation_, QStringLiteral("no picture for %1 ms").arg(kStallMs));
}

} // namespace zq
