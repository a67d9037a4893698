// GLib's headers name struct members "signals", which Qt defines as a
// keyword: they come before any Qt header.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "VideoMediaPlayer.h"

#include "LatestFrameSlot.h"
#include "VideoWidget.h"

#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zq {

// What one pipeline's threads share with its player: the newest picture, the
// end of the stream, its first error. They post one notification at a time to
// the player while it is attached (a named slot, so that nothing of theirs
// travels in the event); the player takes everything under the lock. The
// player detaches before its pipeline goes, so nothing is posted to a player
// that is gone.
struct PlayerChannel {
    std::mutex mutex;
    VideoMediaPlayer *player = nullptr;
    bool notifyPending = false;
    bool ended = false;
    QString error;   // the first error the pipeline reported
    QString failure; // why the pipeline could not be made or started
    LatestFrameSlot frames;
    // Touched on the pipeline thread only.
    GstElement *pipeline = nullptr;

    void Notify()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!player || notifyPending)
            return;
        notifyPending = true;
        QMetaObject::invokeMethod(player, &VideoMediaPlayer::OnChannelNotified, Qt::QueuedConnection);
    }
    void PutFrame(const QImage &frame)
    {
        if (frames.Put(frame))
            Notify();
    }
    void PutEnd()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        Notify();
    }
    void PutError(QString *field, const QString &text)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (field->isNull())
                *field = text;
        }
        Notify();
    }

    void Detach()
    {
        std::lock_guard<std::mutex> lock(mutex);
        player = nullptr;
    }
};

// Runs the jobs of one player's pipelines (make and start, stop and release),
// one after the other, on a thread of its own; its end waits until every job
// handed over is done.
class PipelineThread
{
public:
    ~PipelineThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void Run(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(job));
            if (!thread_.joinable())
                thread_ = std::thread([this] { Loop(); });
        }
        wake_.notify_all();
    }

    void SetBeforeRelease(std::function<void()> hook)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        beforeRelease_ = std::move(hook);
    }
    std::function<void()> BeforeRelease() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return beforeRelease_;
    }

    int Pending() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(queue_.size()) + (running_ ? 1 : 0);
    }

private:
    void Loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                running_ = false;
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    return; // stopping, and every job is done
                job = std::move(queue_.front());
                queue_.pop_front();
                running_ = true;
            }
            job();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    std::function<void()> beforeRelease_;
    std::thread thread_;
};

namespace {

using ChannelRef = std::shared_ptr<PlayerChannel>;

// What GStreamer's threads get of a channel travels to them through
// GStreamer's own locks, which the thread checker does not see; handing it
// over and taking it under this lock as well makes that order visible.
std::mutex handOver;

ChannelRef *HandOver(const ChannelRef &channel)
{
    auto *ref = new ChannelRef(channel);
    std::lock_guard<std::mutex> lock(handOver);
    return ref;
}

const ChannelRef &Received(gpointer data)
{
    std::lock_guard<std::mutex> lock(handOver);
    return *static_cast<const ChannelRef *>(data);
}

void DeleteChannelRef(gpointer data)
{
    std::lock_guard<std::mutex> lock(handOver);
    delete static_cast<ChannelRef *>(data);
}

} // namespace

// On the pipeline thread: makes the pipeline of `description`, wires its
// pictures and messages to the channel and starts it.
void VideoMediaPlayer::Launch(const std::shared_ptr<PlayerChannel> &channel, const QByteArray &description)
{
    const auto PostError = [](const ChannelRef &ch, const QString &text) {
        ch->PutError(&ch->failure, text);
    };
    QString why;
    if (!VideoInstanceReady(&why)) {
        PostError(channel, why);
        return;
    }
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &parseError);
    if (parseError) {
        const QString text = QString::fromUtf8(parseError->message);
        g_clear_error(&parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        PostError(channel, text);
        return;
    }
    channel->pipeline = pipeline;

    // Pictures and bus messages arrive on GStreamer's threads.
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink *appsink, gpointer data) -> GstFlowReturn {
        const ChannelRef &ch = Received(data);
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
                ch->PutFrame(frame);
            }
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, HandOver(channel), DeleteChannelRef);
    gst_object_unref(sink);

    GstBus *bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *, GstMessage *message, gpointer data) -> GstBusSyncReply {
            const ChannelRef &ch = Received(data);
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                ch->PutEnd();
            } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError *error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                const QString text = QString::fromUtf8(error ? error->message : "error");
                g_clear_error(&error);
                ch->PutError(&ch->error, text);
            }
            return GST_BUS_DROP;
        },
        HandOver(channel), DeleteChannelRef);
    gst_object_unref(bus);

    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        PostError(channel, QStringLiteral("the pipeline does not start"));
}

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

VideoMediaPlayer::VideoMediaPlayer(VideoWidget *widget, QObject *parent)
    : QObject(parent), widget_(widget), pipelines_(std::make_unique<PipelineThread>())
{
    stallTimer_.setInterval(500);
    connect(&stallTimer_, &QTimer::timeout, this, &VideoMediaPlayer::OnStallCheck);
}

VideoMediaPlayer::~VideoMediaPlayer()
{
    Teardown();
    pipelines_.reset();
}

int VideoMediaPlayer::PipelinesReleasing() const
{
    return pipelines_->Pending();
}

void VideoMediaPlayer::SetBeforeRelease(std::function<void()> hook)
{
    pipelines_->SetBeforeRelease(std::move(hook));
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
    const VideoOptions options = ParseVideoOptions(media_->Options());
    for (const QString &unknown : options.unknown)
        qDebug("video: option %s ignored", qPrintable(unknown));
    const QByteArray description = VideoPipelineDescription(media_->Url(), options).toUtf8();
    framesDecoded_ = 0;
    auto channel = std::make_shared<PlayerChannel>();
    channel->player = this;
    channel_ = channel;
    SetState(VideoState::Opening);
    pipelines_->Run([channel, description] { Launch(channel, description); });
    sinceFrame_.start();
    stallTimer_.start();
}

void VideoMediaPlayer::Teardown()
{
    stallTimer_.stop();
    if (!channel_)
        return;
    channel_->Detach();
    const ChannelRef channel = std::move(channel_);
    channel_.reset();
    pipelines_->Run([channel, hook = pipelines_->BeforeRelease()] {
        if (!channel->pipeline)
            return;
        if (hook)
            hook();
        // Waits for the pipeline's threads: none of its callbacks runs after this.
        gst_element_set_state(channel->pipeline, GST_STATE_NULL);
        GstBus *bus = gst_element_get_bus(channel->pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(channel->pipeline);
        channel->pipeline = nullptr;
    });
}

void VideoMediaPlayer::OnChannelNotified()
{
    // A notification of a channel that went finds the new one (or none):
    // taking what that one holds early does no harm.
    if (!channel_)
        return;
    bool ended = false;
    QString error, failure;
    {
        std::lock_guard<std::mutex> lock(channel_->mutex);
        channel_->notifyPending = false;
        std::swap(ended, channel_->ended);
        std::swap(error, channel_->error);
        std::swap(failure, channel_->failure);
    }
    OnFrameReady();
    if (!failure.isNull())
        OnFailed(failure);
    else if (!error.isNull())
        OnError(error);
    else if (ended)
        OnEndOfStream();
}

void VideoMediaPlayer::OnFrameReady()
{
    if (!channel_)
        return;
    const QImage frame = channel_->frames.Take();
    framesDecoded_ = channel_->frames.Decoded();
    if (frame.isNull())
        return;
    lastFrame_ = frame;
    sinceFrame_.start();
    if (widget_)
        widget_->SetFrame(frame);
    emit frameDecoded(frame);
    if (state_ != VideoState::Playing) {
        SetState(VideoState::Playing);
        emit playing();
    }
}

void VideoMediaPlayer::OnEndOfStream()
{
    Teardown();
    SetState(VideoState::Ended);
    emit end();
}

void VideoMediaPlayer::OnFailed(const QString &text)
{
    qWarning("video: %s", qPrintable(text));
    Teardown();
    SetState(VideoState::Error);
    emit error();
}

void VideoMediaPlayer::OnError(const QString &text)
{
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
    if (state_ == VideoState::Playing && sinceFrame_.elapsed() > kStallMs && channel_)
        OnError(QStringLiteral("no picture for %1 ms").arg(kStallMs));
}

} // namespace zq
