// The preview's speed against the simulated video board (run by bench/video
// inside a lab): from ConnectVideo to the first decoded frame of the left
// stream, median of N fresh windows; then the age of each decoded frame (the
// board stamps the time into the picture), median over a few seconds.
//   zq_bench_video BOARD_ADDRESS [RUNS]

#include "Core.h"
#include "EditPath.h"
#include "ORQ_ShowVideoDlg.h"
#include "SimVideoStamp.h"
#include "VideoMediaPlayer.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 Median(std::vector<qint64> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zq_bench_video BOARD_ADDRESS [RUNS]\n");
        return 2;
    }
    const QString board = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QString why;
    if (!zq::VideoInstanceReady(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    zq::Core core(zq::Core::Options{/*startSender=*/false});
    zq::EditPath edits(core);

    std::vector<qint64> connectMs;
    for (int run = 1; run <= runs; ++run) {
        ORQ_ShowVideoDlg video(core, edits);
        video.show();
        QElapsedTimer clock;
        qint64 first = -1;
        QEventLoop loop;
        QObject::connect(video.Player(0), &zq::VideoMediaPlayer::frameDecoded, &loop, [&] {
            if (first < 0)
                first = clock.elapsed();
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        clock.start();
        video.ConnectVideo(board, true);
        loop.exec();
        std::printf("run %d: connect_to_first_frame_ms %lld\n", run, (long long)first);
        std::fflush(stdout);
        if (first >= 0)
            connectMs.push_back(first);
        video.StopVideo();
        Wait(1000);
    }

    // A player as the window plays it, for a few seconds of frames.
    std::vector<qint64> ages;
    int unreadable = 0;
    {
        ORQ_ShowVideoDlg video(core, edits);
        video.show();
        QObject::connect(video.Player(0), &zq::VideoMediaPlayer::frameDecoded, &video,
                         [&](const QImage &frame) {
                             const qint64 now = QDateTime::currentMSecsSinceEpoch();
                             quint32 stamp = 0;
                             if (sim::ReadStamp([&frame](int x, int y) { return qGray(frame.pixel(x, y)); },
                                                frame.width(), frame.height(), stamp))
                                 ages.push_back(sim::StampAgeMs(stamp, now));
                             else
                                 ++unreadable;
                         });
        video.ConnectVideo(board, true);
        Wait(2000); // past the start
        ages.clear();
        Wait(8000);
        video.StopVideo();
    }
    std::printf("frames_stamped: %zu\nframes_unreadable: %d\n", ages.size(), unreadable);
    if (!ages.empty()) {
        std::vector<qint64> sorted = ages;
        std::sort(sorted.begin(), sorted.end());
        std::printf("glass_to_glass_min_ms: %lld\nglass_to_glass_max_ms: %lld\n", (long long)sorted.front(),
                    (long long)sorted.back());
    }
    std::printf("connect_to_playing_ms: %lld\n", (long long)Median(connectMs));
    std::printf("glass_to_glass_ms: %lld\n", (long long)Median(ages));
    return connectMs.empty() || ages.empty() ? 1 : 0;
}
