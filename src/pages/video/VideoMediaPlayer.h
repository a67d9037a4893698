#pragma once

// Plays one VideoMedia into a VideoWidget: opening, the first decoded frame
// (playing), the stream's end, errors. Signals come on the GUI thread.

#include "VideoMedia.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

struct _GstElement;

namespace zq {

class VideoWidget;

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
    ~VideoMediaPlayer() override;

    // Opens `media` (not owned; it must outlive its playing) and starts it.
    void open(VideoMedia *media);
    // Starts the current media again after stop, end or error; nothing while
    // it plays or opens, or without media.
    void play();
    void stop();

    VideoState state() const { return state_; }
    VideoMedia *currentMedia() const { return media_; }
    // The last decoded picture, and how many were decoded since open or play.
    QImage LastFrame() const { return lastFrame_; }
    int FramesDecoded() const { return framesDecoded_; }

signals:
    void playing();
    void stateChanged();
    void end();
    void error();
    // Every decoded frame (tests and benchmarks read the picture).
    void frameDecoded(const QImage &frame);

private:
    void Start();
    void Teardown();
    void SetState(VideoState state);
    void OnFrame(quint64 generation, const QImage &frame);
    void OnEndOfStream(quint64 generation);
    void OnError(quint64 generation, const QString &text);
    void OnStallCheck();

    QPointer<VideoWidget> widget_;
    VideoMedia *media_ = nullptr;
    _GstElement *pipeline_ = nullptr;
    // Bumped whenever a pipeline goes: what an old one still delivers is dropped.
    quint64 generation_ = 0;
    VideoState state_ = VideoState::Idle;
    QImage lastFrame_;
    int framesDecoded_ = 0;
    QElapsedTimer sinceFrame_;
    QTimer stallTimer_;
};

} // namespace zq
