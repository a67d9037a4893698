// GLib's headers name struct members "signals", which Qt defines as a
// keyword: they come before any Qt header.
#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>
#include <gst/video/video.h>

#include "SimRtspStreams.h"

#include "SimLog.h"
#include "SimVideoStamp.h"

#include <QDateTime>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace sim {

namespace {

struct Size {
    int width;
    int height;
};

Size SizeOf(int format)
{
    switch (format) {
    case 1:
        return {1280, 720};
    case 2:
        return {1920, 1080};
    default:
        return {854, 480};
    }
}

QByteArray Launch(int stream, quint16 port, int format)
{
    const Size s = SizeOf(format);
    // I420 before the encoder and main profile after it: the caps every
    // decoder of the real board's stream can take.
    return QStringLiteral(
               "( videotestsrc is-live=true pattern=%1 ! video/x-raw,width=%2,height=%3,framerate=25/1 "
               "! textoverlay text=\"ZQ770 output :%4\" valignment=center halignment=center "
               "font-desc=\"Sans 24\" "
               "! clockoverlay time-format=\"%H:%M:%S\" valignment=bottom halignment=right font-desc=\"Sans "
               "18\" "
               "! videoconvert ! video/x-raw,format=I420 ! identity name=stamp "
               "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 bitrate=%5 "
               "! video/x-h264,profile=main ! rtph264pay name=pay0 pt=96 config-interval=1 )")
        .arg(stream == 0 ? "smpte" : "ball")
        .arg(s.width)
        .arg(s.height)
        .arg(port)
        .arg(s.height <= 480   ? 1500
             : s.height <= 720 ? 3000
                               : 5000)
        .toUtf8();
}

GstPadProbeReturn StampFrame(GstPad *pad, GstPadProbeInfo *info, gpointer)
{
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!buffer || !caps)
        return GST_PAD_PROBE_OK;
    GstVideoInfo video;
    const bool known = gst_video_info_from_caps(&video, caps);
    gst_caps_unref(caps);
    if (!known)
        return GST_PAD_PROBE_OK;
    buffer = gst_buffer_make_writable(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        PaintStamp(map.data + GST_VIDEO_INFO_PLANE_OFFSET(&video, 0), GST_VIDEO_INFO_PLANE_STRIDE(&video, 0),
                   GST_VIDEO_INFO_WIDTH(&video), GST_VIDEO_INFO_HEIGHT(&video),
                   quint32(QDateTime::currentMSecsSinceEpoch()));
        // Grey under the stamp, so that it reads the same in any colour space.
        for (int plane = 1; plane < 3; ++plane) {
            quint8 *chroma = map.data + GST_VIDEO_INFO_PLANE_OFFSET(&video, plane);
            const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&video, plane);
            for (int y = 0; y < kStampBlock / 2; ++y)
                std::memset(chroma + y * stride, 128, kStampWidth / 2);
        }
        gst_buffer_unmap(buffer, &map);
    }
    return GST_PAD_PROBE_OK;
}

void OnMediaConfigure(GstRTSPMediaFactory *, GstRTSPMedia *media, gpointer)
{
    GstElement *element = gst_rtsp_media_get_element(media);
    if (GstElement *stamp = gst_bin_get_by_name(GST_BIN(element), "stamp")) {
        GstPad *pad = gst_element_get_static_pad(stamp, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, StampFrame, nullptr, nullptr);
        gst_object_unref(pad);
        gst_object_unref(stamp);
    }
    gst_object_unref(element);
}

GstRTSPFilterResult CloseClient(GstRTSPServer *, GstRTSPClient *, gpointer)
{
    return GST_RTSP_FILTER_REMOVE;
}

} // namespace

struct SimRtspStreams::Impl {
    std::vector<quint16> ports;
    int format = 0;
    bool serving = true;
    GMainContext *context = nullptr;
    GMainLoop *loop = nullptr;
    std::vector<GstRTSPServer *> servers;
    std::thread thread;

    // Runs `f` on the servers' thread and waits for it.
    void Invoke(std::function<void()> f)
    {
        std::mutex m;
        std::condition_variable done;
        bool finished = false;
        struct Call {
            std::function<void()> *f;
            std::mutex *m;
            std::condition_variable *done;
            bool *finished;
        } call{&f, &m, &done, &finished};
        // The call reaches the servers' thread through GLib's locks, which the
        // thread checker does not see; passing this lock on both sides shows it
        // that everything written before the call is seen by it.
        static std::mutex handOver;
        {
            std::lock_guard<std::mutex> pass(handOver);
        }
        g_main_context_invoke(
            context,
            [](gpointer data) -> gboolean {
                {
                    std::lock_guard<std::mutex> pass(handOver);
                }
                auto *c = static_cast<Call *>(data);
                (*c->f)();
                std::lock_guard<std::mutex> lock(*c->m);
                *c->finished = true;
                c->done->notify_all();
                return G_SOURCE_REMOVE;
            },
            &call);
        std::unique_lock<std::mutex> lock(m);
        done.wait(lock, [&finished] { return finished; });
    }

    // On the servers' thread.
    void Mount()
    {
        for (std::size_t i = 0; i < servers.size(); ++i) {
            GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
            gst_rtsp_media_factory_set_launch(factory, Launch(int(i), ports[i], format).constData());
            gst_rtsp_media_factory_set_shared(factory, TRUE);
            g_signal_connect(factory, "media-configure", G_CALLBACK(OnMediaConfigure), nullptr);
            GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(servers[i]);
            gst_rtsp_mount_points_add_factory(mounts, "/h264", factory);
            g_object_unref(mounts);
        }
    }

    void Unmount()
    {
        for (GstRTSPServer *server : servers) {
            GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(server);
            gst_rtsp_mount_points_remove_factory(mounts, "/h264");
            g_object_unref(mounts);
            gst_rtsp_server_client_filter(server, CloseClient, nullptr);
        }
    }
};

SimRtspStreams::SimRtspStreams(std::vector<quint16> ports, int format) : impl_(std::make_unique<Impl>())
{
    impl_->ports = std::move(ports);
    impl_->format = format;
}

SimRtspStreams::~SimRtspStreams()
{
    if (!impl_->loop)
        return;
    if (impl_->thread.joinable()) {
        impl_->Invoke([this] { impl_->Unmount(); });
        g_main_loop_quit(impl_->loop);
        impl_->thread.join();
    }
    for (GstRTSPServer *server : impl_->servers)
        g_object_unref(server);
    g_main_loop_unref(impl_->loop);
    g_main_context_unref(impl_->context);
}

bool SimRtspStreams::Start(QString &error)
{
    GError *gerror = nullptr;
    if (!gst_init_check(nullptr, nullptr, &gerror)) {
        error = QStringLiteral("GStreamer: %1").arg(gerror ? gerror->message : "cannot start");
        g_clear_error(&gerror);
        return false;
    }
    for (const char *needed : {"videotestsrc", "x264enc", "rtph264pay", "clockoverlay", "textoverlay"}) {
        GstElementFactory *f = gst_element_factory_find(needed);
        if (!f) {
            error =
                QStringLiteral("GStreamer element %1 missing (tools/install-deps installs it)").arg(needed);
            return false;
        }
        gst_object_unref(f);
    }
    impl_->context = g_main_context_new();
    impl_->loop = g_main_loop_new(impl_->context, FALSE);
    for (quint16 port : impl_->ports) {
        GstRTSPServer *server = gst_rtsp_server_new();
        gst_rtsp_server_set_address(server, "0.0.0.0");
        gst_rtsp_server_set_service(server, QByteArray::number(port).constData());
        // Every client on this thread: closing a client (a new format, the
        // streams switched off) happens here, and a client served by a thread
        // of its own could be reading its connection while it closes; its
        // watch then polls a closed connection without end.
        GstRTSPThreadPool *pool = gst_rtsp_server_get_thread_pool(server);
        gst_rtsp_thread_pool_set_max_threads(pool, 0);
        g_object_unref(pool);
        impl_->servers.push_back(server);
        if (gst_rtsp_server_attach(server, impl_->context) == 0) {
            error = QStringLiteral("cannot serve RTSP on port %1").arg(port);
            return false;
        }
    }
    impl_->Mount();
    impl_->thread = std::thread([this] { g_main_loop_run(impl_->loop); });
    qCDebug(lcSim, "video board streams served, format %d", impl_->format);
    return true;
}

void SimRtspStreams::SetFormat(int format)
{
    if (!impl_->loop || format == impl_->format)
        return;
    impl_->Invoke([this, format] {
        impl_->format = format;
        if (impl_->serving) {
            impl_->Unmount();
            impl_->Mount();
        }
    });
    qCDebug(lcSim, "video board format %d", format);
}

void SimRtspStreams::SetServing(bool on)
{
    if (!impl_->loop)
        return;
    impl_->Invoke([this, on] {
        if (on == impl_->serving)
            return;
        impl_->serving = on;
        if (on)
            impl_->Mount();
        else
            impl_->Unmount();
    });
    qCDebug(lcSim, "video board streams %s", on ? "on" : "off");
}

} // namespace sim
