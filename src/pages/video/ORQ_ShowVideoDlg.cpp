#include "ORQ_ShowVideoDlg.h"

#include "ProgressWithTimeout.h"
#include "SendsVideo.h"
#include "StyleLoader.h"
#include "TitleBar.h"
#include "VideoMediaPlayer.h"
#include "VideoWidget.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

using zq::VideoMedia;
using zq::VideoMediaPlayer;
using zq::VideoState;
using zq::VideoWidget;

namespace {

constexpr int kQualityCount = 3;

struct StreamParams {
    const char *port;
    const char *rtpClientPort;
};
constexpr StreamParams kStreams[ORQ_ShowVideoDlg::kPlayerCount] = {{"654", "6545"}, {"554", "6565"}};

} // namespace

ORQ_ShowVideoDlg::ORQ_ShowVideoDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent)
    : PageBase(core, edits, parent)
{
    setObjectName("ORQ_ShowVideoDlg");
    setWindowFlags(Qt::Window);
    zq::SetUpFrameless(this);
    setAttribute(Qt::WA_StyledBackground);
    resize(1000, 480);
    zq::LoadWidgetStyle(this, QStringLiteral(":/res/qss/video.qss"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *videoRow = new QHBoxLayout;
    videoRow->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < kPlayerCount; ++i) {
        videos_[std::size_t(i)] = new VideoWidget(this);
        videos_[std::size_t(i)]->setObjectName(QStringLiteral("video%1").arg(i));
        videoRow->addWidget(videos_[std::size_t(i)]);
        auto *player = new VideoMediaPlayer(videos_[std::size_t(i)], this);
        players_[std::size_t(i)] = player;
        connect(player, &VideoMediaPlayer::playing, this, &ORQ_ShowVideoDlg::On_Playing);
        connect(player, &VideoMediaPlayer::stateChanged, this, &ORQ_ShowVideoDlg::On_stateChanged);
        connect(player, &VideoMediaPlayer::end, this, &ORQ_ShowVideoDlg::On_end);
    }
    layout->addLayout(videoRow, 10);

    auto *controlRow = new QHBoxLayout;
    connectBtn_ = new QPushButton(this);
    connectBtn_->setObjectName("connectBtn");
    connectBtn_->setMaximumSize(78, 32);
    qualityBox_ = new QComboBox(this);
    qualityBox_->setObjectName("qualityBox");
    qualityBox_->setMaximumSize(180, 32);
    for (int i = 0; i < kQualityCount; ++i)
        qualityBox_->addItem(QString());
    controlRow->addStretch(1);
    controlRow->addWidget(connectBtn_);
    controlRow->addWidget(qualityBox_);
    controlRow->addStretch(1);
    layout->addLayout(controlRow, 2);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    layout->addWidget(statusBar_);

    // The bar puts itself on top of the window's column.
    titleBar_ = new TitleBar(this);
    titleBar_->SetTitleIcon(":/ORBIQ.ico");
    titleBar_->SetButtonMode(TitleBar::RemoveMinimize);

    progress_ = new ProgressWithTimeout(this);

    playerTimer_.setSingleShot(true);
    playerTimer_.setInterval(kPlayerTimeoutMs);
    reconnectTimer_.setSingleShot(true);
    reconnectTimer_.setInterval(kReconnectMs);
    formatTimer_.setSingleShot(true);
    formatTimer_.setInterval(kFormatSettleMs);
    retryTimer_.setInterval(kRetryMs);
    connect(&retryTimer_, &QTimer::timeout, this, &ORQ_ShowVideoDlg::On_RetryTimer);
    connect(&playerTimer_, &QTimer::timeout, this, &ORQ_ShowVideoDlg::On_PlayerTimer);
    connect(&reconnectTimer_, &QTimer::timeout, this, &ORQ_ShowVideoDlg::On_Reconnect);
    connect(&formatTimer_, &QTimer::timeout, this, &ORQ_ShowVideoDlg::On_ConnectEthTimer);
    connect(connectBtn_, &QPushButton::clicked, this, &ORQ_ShowVideoDlg::OnClickedConnectBtn);
    connect(qualityBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ORQ_ShowVideoDlg::SetComboxIndexChange);
    connect(&Events(), &zq::RecordEvents::VideoFormatReported, this,
            &ORQ_ShowVideoDlg::On_SigIpBoardVideoFormat);

    Retranslate();
}

ORQ_ShowVideoDlg::~ORQ_ShowVideoDlg()
{
    // The players go before the media they play.
    for (VideoMediaPlayer *&player : players_) {
        delete player;
        player = nullptr;
    }
}

QString ORQ_ShowVideoDlg::StreamUrl(int player, const QString &boardAddress)
{
    return QStringLiteral("rtsp://") + boardAddress + QLatin1Char(':') +
           QLatin1String(kStreams[player].port) + QStringLiteral("/h264");
}

QStringList ORQ_ShowVideoDlg::StreamOptions(int player)
{
    return {QStringLiteral(":rtp-client-port=") + QLatin1String(kStreams[player].rtpClientPort),
            QStringLiteral(":network-caching=300")};
}

void ORQ_ShowVideoDlg::Retranslate()
{
    titleBar_->SetTitleText(0, tr("Show Output"));
    connectBtn_->setText(tr("Connect"));
    const QString qualities[kQualityCount] = {tr("480P 高清"), tr("720P 超清"), tr("1080P 蓝光")};
    for (int i = 0; i < kQualityCount; ++i)
        qualityBox_->setItemText(i, qualities[i]);
}

void ORQ_ShowVideoDlg::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}

void ORQ_ShowVideoDlg::SetControlsEnabled(bool enabled)
{
    connectBtn_->setEnabled(enabled);
    qualityBox_->setEnabled(enabled);
}

void ORQ_ShowVideoDlg::StartProgress(const QString &label, int periodMs)
{
    progress_->SetTimeoutMessage(label + QStringLiteral("   ") + tr("Timeout"));
    progress_->start(label, true, periodMs);
}

void ORQ_ShowVideoDlg::ConnectVideo(QString ethIp, bool wanted)
{
    if (wanted)
        videoWanted_ = true;
    if (!connectBtn_->isEnabled())
        return; // a connection is under way
    qDebug("ConnectVideoShow EthIp:%s", qPrintable(ethIp));
    if (ethIp.isEmpty())
        return;
    boardAddress_ = ethIp;
    statusBar_->showMessage(StreamUrl(0, ethIp) + QStringLiteral("   ") + StreamUrl(1, ethIp));
    for (int i = 0; i < kPlayerCount; ++i) {
        auto media = std::make_unique<VideoMedia>(StreamUrl(i, ethIp));
        for (const QString &option : StreamOptions(i))
            media->setOption(option);
        players_[std::size_t(i)]->open(media.get());
        media_[std::size_t(i)] = std::move(media); // the old media goes after its player let go of it
    }
    SetControlsEnabled(false);
    playerTimer_.start();
    if (isVisible())
        retryTimer_.start();
}

void ORQ_ShowVideoDlg::StopVideo()
{
    videoWanted_ = false;
    qDebug("StopVideo");
    reconnectTimer_.stop();
    retryTimer_.stop();
    formatTimer_.stop();
    for (int i = 0; i < kPlayerCount; ++i) {
        const VideoMedia *media = media_[std::size_t(i)].get();
        if (!media)
            continue;
        qDebug("StopVideo _media playerId:%d state:%d", i, int(media->state()));
        // Also a player still opening stops: a processor that went off line
        // must not start playing afterwards.
        if (media->state() != VideoState::Stopped)
            players_[std::size_t(i)]->stop();
    }
    // Nothing is under way any more.
    if (playerTimer_.isActive()) {
        playerTimer_.stop();
        progress_->start(QString(), false);
        SetControlsEnabled(true);
    }
}

void ORQ_ShowVideoDlg::OnClickedConnectBtn()
{
    bool started = false;
    for (int i = 0; i < kPlayerCount; ++i) {
        VideoMediaPlayer *player = players_[std::size_t(i)];
        const VideoState state = player->state();
        qDebug("OnClickedConnectBtn  r:%d", int(state));
        if ((state == VideoState::Ended || state == VideoState::Error) && media_[std::size_t(i)]) {
            player->open(media_[std::size_t(i)].get());
            started = true;
        } else if (state != VideoState::Playing && player->currentMedia()) {
            player->play();
            started = true;
        }
    }
    if (!started)
        return;
    SetControlsEnabled(false);
    playerTimer_.start();
    if (isVisible())
        StartProgress(tr("Connect"), kConnectProgressMs);
}

void ORQ_ShowVideoDlg::On_Playing()
{
    qDebug("On_Playing");
    progress_->Finish();
    playerTimer_.stop();
    SetControlsEnabled(true);
}

void ORQ_ShowVideoDlg::On_PlayerTimer()
{
    SetControlsEnabled(true);
}

void ORQ_ShowVideoDlg::On_stateChanged()
{
}

void ORQ_ShowVideoDlg::On_end()
{
    qDebug("On_end");
    reconnectTimer_.start();
}

void ORQ_ShowVideoDlg::showEvent(QShowEvent *event)
{
    PageBase::showEvent(event);
    if (videoWanted_ && !boardAddress_.isEmpty()) {
        retryTimer_.start();
        On_RetryTimer(); // what failed while the window was hidden is tried at once
    }
}

void ORQ_ShowVideoDlg::hideEvent(QHideEvent *event)
{
    retryTimer_.stop();
    PageBase::hideEvent(event);
}

void ORQ_ShowVideoDlg::On_RetryTimer()
{
    if (!isVisible() || !videoWanted_ || boardAddress_.isEmpty()) {
        retryTimer_.stop();
        return;
    }
    for (int i = 0; i < kPlayerCount; ++i) {
        VideoMediaPlayer *player = players_[std::size_t(i)];
        VideoMedia *media = media_[std::size_t(i)].get();
        // An ended stream has its own reconnection arranged.
        const VideoState state = player->state();
        const bool failed =
            state == VideoState::Error || (state == VideoState::Ended && !reconnectTimer_.isActive());
        if (!media || !failed)
            continue;
        qDebug("video: retrying %s", qPrintable(media->Url()));
        player->open(media);
    }
}

void ORQ_ShowVideoDlg::On_Reconnect()
{
    if (videoWanted_ && connectBtn_->isEnabled())
        OnClickedConnectBtn();
}

void ORQ_ShowVideoDlg::SetComboxIndexChange(int Id)
{
    if (formatFromBoard_) {
        formatFromBoard_ = false;
        return;
    }
    if (Id < 0 || Id >= kQualityCount)
        return;
    StartProgress(tr("切换画质"), kFormatProgressMs);
    SetControlsEnabled(false);
    for (VideoMediaPlayer *player : players_)
        player->stop();
    if (!zq::Sent(zq::SendVideoFormat(GetCore(), Id)))
        qDebug("video format %d not queued", Id);
    formatTimer_.start();
}

void ORQ_ShowVideoDlg::On_ConnectEthTimer()
{
    for (VideoMediaPlayer *player : players_)
        player->play();
    playerTimer_.start();
}

void ORQ_ShowVideoDlg::On_SigIpBoardVideoFormat(int format)
{
    // A format this window has no entry for would empty the box.
    if (format < 0 || format >= kQualityCount)
        return;
    if (format != qualityBox_->currentIndex())
        formatFromBoard_ = true;
    qualityBox_->setCurrentIndex(format);
}
