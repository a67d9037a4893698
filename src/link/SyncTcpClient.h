#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

// A TCP client used for the video board upgrade: raw bytes out, whatever
// arrives is emitted in chunks of at most 8192 bytes.
//
// All socket work runs on the link's own thread, so no call blocks its caller
// on the network except SendData (which waits until its bytes are written):
// ConnectServer starts the connect and returns at once; the outcome arrives
// as sigStateChanged and can be read with GetState(). A connect that neither
// succeeds nor is refused ends in Failed at its deadline.
//
// Signals are emitted on the link's thread; receivers in other threads get
// them queued (Qt's automatic connection). A receiver connected directly may
// call any operation of the link.
class SyncTcpClient : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,       // never asked to connect
        Connecting, // a connect is under way
        Connected,  // the connection is up and its bytes are delivered
        Failed,     // the connect failed or timed out, or the connection broke
        Closed,     // closed by Disconnect or by the peer
    };
    Q_ENUM(State)

    static constexpr std::size_t kReceiveBufferSize = 8192;
    static constexpr int kSendBufferSize = 2048;
    static constexpr int kDefaultConnectDeadlineMs = 5000;

    explicit SyncTcpClient(QObject *parent = nullptr);
    ~SyncTcpClient() override;

    // Writes all bytes on the current connection, waiting until they are
    // written. False when not connected or when the write fails (the
    // connection is then Failed).
    virtual bool SendData(QByteArray data);

    // Closes any earlier connection and starts connecting to the address
    // literal and port; returns at once. True when the connect was started
    // (the state is then Connecting); false when it could not be (an address
    // that does not parse, a socket that cannot be opened: the state is then
    // Failed). A non-positive deadline means the default one.
    bool ConnectServer(QString address, quint16 port);
    bool ConnectServer(QString address, quint16 port, int deadlineMs);

    // Ends a connect under way or the connection (state Closed) and returns
    // once nothing more is read from it; chunks already queued to receivers
    // in other threads still arrive. Idle and Failed stay as they are.
    void Disconnect();

    State GetState() const { return state_; }
    // Blocks until a connect under way has ended (at most `timeoutMs`) and
    // says whether the link is connected. For worker threads only: the GUI
    // thread follows sigStateChanged instead.
    bool WaitUntilSettled(int timeoutMs);
    bool IsConnected() const { return state_ == State::Connected; }
    // Whether a receive is pending on a connection; a separate fact from the
    // state, which also covers the connect before any receive. A reader is
    // never seen to have ended before the state that ended it (Closed or
    // Failed) can be read.
    bool IsReaderAlive() const { return state_ == State::Connected && readerAlive_; }
    // Kept for callers that ask whether the link still reads.
    bool IsRunning() const { return IsReaderAlive(); }

signals:
    void sigRecvData(QByteArray data, QString address);
    void sigStateChanged(SyncTcpClient::State state);

private:
    using Socket = boost::asio::ip::tcp::socket;

    // Runs `work` on the link's thread and waits for it (at once when called
    // there). Starts the thread on first use.
    void RunOnLinkThread(const std::function<void()> &work);
    bool OnLinkThread() const;

    // Everything below runs on the link's thread only.
    bool BeginConnect(const QString &address, quint16 port, int deadlineMs);
    void OnDeadline(unsigned attempt, const boost::system::error_code &ec);
    void OnConnected(unsigned attempt, const boost::system::error_code &ec);
    void StartReceive(unsigned attempt);
    void OnReceived(unsigned attempt, const boost::system::error_code &ec, std::size_t received);
    void StartWrite(const QByteArray &data, const std::function<void(bool)> &done);
    // Closes the socket and makes every handler still pending for it stale.
    // The reader counts as alive until the state that follows is set.
    void CloseSocket();
    // Publishes the state first, then (for any state but Connected) the end
    // of the reader, then emits.
    void SetState(State state);

    std::mutex settleMutex_;
    std::condition_variable settled_;

    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    boost::asio::steady_timer deadline_;

    // Guards starting and stopping the link's thread.
    std::mutex threadMutex_;
    std::thread thread_;
    std::atomic<std::thread::id> threadId_{};
    // One SendData at a time: their bytes must not interleave on the wire.
    std::mutex sendMutex_;

    std::atomic<State> state_{State::Idle};
    std::atomic<bool> readerAlive_{false};

    // Link thread only. A handler belongs to the attempt it was started for;
    // each close starts a new one, so handlers of a closed socket see that
    // they are stale and do nothing.
    unsigned attempt_ = 0;
    std::unique_ptr<Socket> socket_;
    QString peerAddress_;
    std::array<char, kReceiveBufferSize> receiveBuffer_{};
};
