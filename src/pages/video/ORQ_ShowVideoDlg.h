#pragma once

// "Show Output": the two RTSP streams of the current processor's video
// board side by side, Connect, the stream quality, and reconnection after a
// stream ends while the video is wanted. A frameless top-level window that
// lives for the whole run; the main window shows and hides it.

#include "PageBase.h"
#include "VideoMedia.h"

#include <QTimer>

#include <array>
#include <memory>

class ProgressWithTimeout;
class QComboBox;
class QPushButton;
class QStatusBar;
class TitleBar;

namespace zq {
class VideoMediaPlayer;
class VideoWidget;
} // namespace zq

class ORQ_ShowVideoDlg : public zq::PageBase
{
    Q_OBJECT
public:
    static constexpr int kPlayerCount = 2;
    static constexpr int kPlayerTimeoutMs = 30000;
    static constexpr int kReconnectMs = 15000;
    static constexpr int kFormatSettleMs = 2000;
    static constexpr int kConnectProgressMs = 300; // 100 ticks: 30 s
    static constexpr int kFormatProgressMs = 200;  // 100 ticks: 20 s
    // While the window is shown and the video wanted, a stream that failed
    // to open is tried again this often.
    static constexpr int kRetryMs = 5000;

    // A top-level window whatever `parent` is (the main window makes it without one).
    ORQ_ShowVideoDlg(zq::Core &core, zq::EditPath &edits, QWidget *parent = nullptr);
    ~ORQ_ShowVideoDlg() override;

    // The main window's requests: the destination browser found the current
    // processor's video board (`wanted` true), or the processor went off line.
    void ConnectVideo(QString ethIp, bool wanted);
    void StopVideo();

    // Player 0 plays port 654, player 1 port 554 of the board.
    static QString StreamUrl(int player, const QString &boardAddress);
    static QStringList StreamOptions(int player);

    QString BoardAddress() const { return boardAddress_; }
    bool IsVideoWanted() const { return videoWanted_; }
    zq::VideoMediaPlayer *Player(int index) const { return players_[std::size_t(index)]; }
    zq::VideoWidget *Video(int index) const { return videos_[std::size_t(index)]; }
    QPushButton *ConnectButton() const { return connectBtn_; }
    QComboBox *QualityBox() const { return qualityBox_; }
    ProgressWithTimeout *Progress() const { return progress_; }
    QTimer &PlayerTimer() { return playerTimer_; }
    QTimer &ReconnectTimer() { return reconnectTimer_; }
    QTimer &FormatTimer() { return formatTimer_; }
    QTimer &RetryTimer() { return retryTimer_; }

public slots:
    void OnClickedConnectBtn();
    void On_ConnectEthTimer();
    void On_PlayerTimer();
    void On_Reconnect();
    void SetComboxIndexChange(int Id);
    void On_SigIpBoardVideoFormat(int format);
    void On_Playing();
    void On_stateChanged();
    void On_end();
    void On_RetryTimer();

protected:
    void Retranslate() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The area and its border come from the style sheet.
    void paintEvent(QPaintEvent *event) override;

private:
    void SetControlsEnabled(bool enabled);
    void StartProgress(const QString &label, int periodMs);

    TitleBar *titleBar_ = nullptr;
    std::array<zq::VideoWidget *, kPlayerCount> videos_{};
    std::array<zq::VideoMediaPlayer *, kPlayerCount> players_{};
    std::array<std::unique_ptr<zq::VideoMedia>, kPlayerCount> media_;
    QPushButton *connectBtn_ = nullptr;
    QComboBox *qualityBox_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    ProgressWithTimeout *progress_ = nullptr;
    QString boardAddress_;
    bool videoWanted_ = false;
    bool formatFromBoard_ = false;
    QTimer playerTimer_;
    QTimer reconnectTimer_;
    QTimer formatTimer_;
    QTimer retryTimer_;
};
