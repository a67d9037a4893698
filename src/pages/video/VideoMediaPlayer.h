#pragma once

// Plays one VideoMedia into a VideoWidget: opening, the first decoded frame
// (playing), the stream's end, errors. Signals come on the GUI thread.
//
// The GUI thread never waits for GStreamer: pipelines are made, started, set
// to NULL and released on a thread of the player's own, in that order,
// because the first one loads GStreamer's plugins and an RTSP source whose
// board stopped answering can take long to let go. Decoded pictures reach the GUI thread through one
// latest-frame slot, so a busy window skips pictures instead of queueing them.

#include "VideoMedia.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace zq {

class PipelineThread;
class VideoWidget;
struct PlayerChannel;

// Sets GStreamer up once per process; false (with the reason) when it or an
// element the preview needs is missing.
bool VideoInstanceReady(QString *why = nullptr);

class VideoMediaPlayer : public QObject
{
    Q_OBJECT
public:
    // A stream that plays and then delivers nothing for this long has ended
    // (a board that went away often says nothing at all).
    static constexpr int kStallMs = 4000;

    explicit VideoMediaPlayer(VideoWidget *widget, QObject *parent = nullptr);
    // Waits until every pipeline this player had is released.
    ~VideoMediaPlayer() override;

    // Opens `media` (not owned; it must outlive its playing) and starts it.
    void open(VideoMedia *media);
    // Starts the current media again after stop, end or error; nothing while
    // it plays or opens, or without media.
    void play();
    void stop();

    VideoState state() const { return state_; }
    VideoMedia *currentMedia() const { return media_; }
    // The last decoded picture the GUI thread took, and how many pictures
    // were decoded since open or play (taken or skipped).
    QImage LastFrame() const { return lastFrame_; }
    int FramesDecoded() const { return framesDecoded_; }
    // Pipelines handed over to be made or released and not yet done with.
    int PipelinesReleasing() const;
    // Runs on the releasing thread before each pipeline is set to NULL (tests
    // stand in for an element that takes long to let go). Set before the
    // first open.
    void SetBeforeRelease(std::function<void()> hook);

signals:
    void playing();
    void stateChanged();
    void end();
    void error();
    // Every picture the GUI thread takes (tests and benchmarks read it).
    void frameDecoded(const QImage &frame);

private slots:
    // The current pipeline's threads have something: pictures, its end, an
    // error. Posted by the channel (a friend) as a queued call.
    void OnChannelNotified();

private:
    friend struct PlayerChannel;

    void Start();
    void Teardown();
    void SetState(VideoState state);
    void OnFrameReady();
    void OnEndOfStream();
    void OnError(const QString &text);
    // The pipeline could not be made or started.
    void OnFailed(const QString &text);
    static void Launch(const std::shared_ptr<PlayerChannel> &channel, const QByteArray &description);
    void OnStallCheck();

    QPointer<VideoWidget> widget_;
    VideoMedia *media_ = nullptr;
    // What the current pipeline's threads share with this player; replaced
    // whenever a pipeline goes, so that what an old one still delivers is
    // dropped.
    std::shared_ptr<PlayerChannel> channel_;
    std::unique_ptr<PipelineThread> pipelines_;
    VideoState state_ = VideoState::Idle;
    QImage lastFrame_;
    int framesDecoded_ = 0;
    QElapsedTimer sinceFrame_;
    QTimer stallTimer_;
};

} // namespace zq
