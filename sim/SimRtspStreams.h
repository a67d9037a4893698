#pragma once

// The RTSP streams of the simulated video board: one server a port, each
// with the path /h264, serving a live H.264 test picture that carries the
// time it was made (SimVideoStamp.h). The servers run on a GLib main loop of
// their own thread; GStreamer is set up only when a board is asked for.

#include <QString>

#include <memory>
#include <vector>

namespace sim {

class SimRtspStreams
{
public:
    // `format` 0, 1, 2: 480, 720, 1080 lines, as the board's quality.
    SimRtspStreams(std::vector<quint16> ports, int format);
    ~SimRtspStreams();

    // Binds the ports; false with a message when one cannot be had.
    bool Start(QString &error);
    // New sessions get the picture of `format`; the running ones are closed,
    // as the board restarts its encoder.
    void SetFormat(int format);
    // Off: the streams go away (clients are closed, new ones find nothing);
    // on: they are served again.
    void SetServing(bool on);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
