#include "SyncTcpClient.h"

#include "LinkLog.h"
#include "PlatformSocket.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <exception>
#include <future>

using boost::asio::ip::tcp;
using boost::system::error_code;

SyncTcpClient::SyncTcpClient(QObject *parent)
    : QObject(parent), work_(boost::asio::make_work_guard(io_)), deadline_(io_)
{
    // The state travels to receivers in other threads as a queued argument.
    qRegisterMetaType<SyncTcpClient::State>("SyncTcpClient::State");
}

SyncTcpClient::~SyncTcpClient()
{
    Disconnect();
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (thread_.joinable()) {
        work_.reset();
        io_.stop();
        thread_.join();
    }
}

bool SyncTcpClient::OnLinkThread() const
{
    return std::this_thread::get_id() == threadId_.load();
}

void SyncTcpClient::RunOnLinkThread(const std::function<void()> &work)
{
    if (OnLinkThread()) {
        work();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(threadMutex_);
        if (!thread_.joinable()) {
            thread_ = std::thread([this] {
                for (;;) {
                    try {
                        io_.run();
                        return;
                    } catch (const std::exception &e) {
                        // Handlers catch their own; this keeps the link alive
                        // should anything escape one.
                        zq::LogLinkException(e.what());
                    }
                }
            });
            threadId_ = thread_.get_id();
        }
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    boost::asio::post(io_, [&] {
        work();
        done.set_value();
    });
    finished.wait();
}

bool SyncTcpClient::ConnectServer(QString address, quint16 port)
{
    return ConnectServer(address, port, kDefaultConnectDeadlineMs);
}

bool SyncTcpClient::ConnectServer(QString address, quint16 port, int deadlineMs)
{
    bool started = false;
    RunOnLinkThread([&] { started = BeginConnect(address, port, deadlineMs); });
    return started;
}

void SyncTcpClient::Disconnect()
{
    {
        std::lock_guard<std::mutex> lock(threadMutex_);
        if (!thread_.joinable()) {
            return; // never connected: nothing to close
        }
    }
    RunOnLinkThread([this] {
        const State before = state_;
        CloseSocket();
        if (before == State::Connecting || before == State::Connected) {
            SetState(State::Closed);
        }
    });
}

bool SyncTcpClient::SendData(QByteArray data)
{
    if (state_ != State::Connected) {
        return false;
    }
    if (OnLinkThread()) {
        // A receiver connected directly: the link's thread cannot wait for
        // its own handlers, so the bytes are written here and now.
        if (!socket_ || state_ != State::Connected) {
            return false;
        }
        error_code ec;
        boost::asio::write(*socket_,
                           boost::asio::buffer(data.constData(), static_cast<std::size_t>(data.size())), ec);
        if (ec) {
            zq::LogLinkError(ec, "write");
            CloseSocket();
            SetState(State::Failed);
            return false;
        }
        return true;
    }

    std::lock_guard<std::mutex> sendLock(sendMutex_);
    std::promise<bool> written;
    std::future<bool> result = written.get_future();
    boost::asio::post(
        io_, [this, data, &written] { StartWrite(data, [&written](bool ok) { written.set_value(ok); }); });
    return result.get();
}

bool SyncTcpClient::BeginConnect(const QString &address, quint16 port, int deadlineMs)
{
    // The earlier connection ends here; nothing of it is emitted afterwards.
    CloseSocket();
    peerAddress_ = address;
    try {
        error_code ec;
        const auto ip = boost::asio::ip::make_address(address.toUtf8().toStdString(), ec);
        if (ec) {
            zq::LogLinkError(ec, "make_address");
            SetState(State::Failed);
            return false;
        }
        const tcp::endpoint endpoint(ip, port);
        auto socket = std::make_unique<Socket>(io_);
        socket->open(endpoint.protocol(), ec);
        if (ec) {
            zq::LogLinkError(ec, "open");
            SetState(State::Failed);
            return false;
        }
        zq::KeepSocketFromChildren(*socket);
        socket->set_option(boost::asio::socket_base::send_buffer_size(kSendBufferSize), ec);
        if (ec) {
            qDebug("Set sendbuffsize failed");
        }
        socket_ = std::move(socket);

        const unsigned attempt = attempt_;
        SetState(State::Connecting);
        deadline_.expires_after(
            std::chrono::milliseconds(deadlineMs > 0 ? deadlineMs : kDefaultConnectDeadlineMs));
        deadline_.async_wait([this, attempt](const error_code &e) { OnDeadline(attempt, e); });
        socket_->async_connect(endpoint, [this, attempt](const error_code &e) { OnConnected(attempt, e); });
        return true;
    } catch (const std::exception &e) {
        zq::LogLinkException(e.what());
        CloseSocket();
        SetState(State::Failed);
        return false;
    }
}

void SyncTcpClient::OnDeadline(unsigned attempt, const error_code &ec)
{
    // A cancelled timer, a stale attempt, or a connect that completed just
    // as the timer ran out: nothing to do.
    if (ec || attempt != attempt_ || state_ != State::Connecting) {
        return;
    }
    zq::LogLinkError(boost::asio::error::timed_out, "connect");
    CloseSocket();
    SetState(State::Failed);
}

void SyncTcpClient::OnConnected(unsigned attempt, const error_code &ec)
{
    if (attempt != attempt_) {
        return;
    }
    deadline_.cancel();
    if (ec) {
        zq::LogLinkError(ec, "connect");
        CloseSocket();
        SetState(State::Failed);
        return;
    }
    // The reader is alive before anyone can see the link connected.
    StartReceive(attempt);
    SetState(State::Connected);
}

void SyncTcpClient::StartReceive(unsigned attempt)
{
    readerAlive_ = true;
    socket_->async_read_some(
        boost::asio::buffer(receiveBuffer_),
        [this, attempt](const error_code &ec, std::size_t received) { OnReceived(attempt, ec, received); });
}

void SyncTcpClient::OnReceived(unsigned attempt, const error_code &ec, std::size_t received)
{
    if (attempt != attempt_) {
        return;
    }
    if (ec) {
        // The peer closing is the normal end of an upgrade; anything else is
        // a broken connection. Either way nothing more can be written: a
        // write into it could still be accepted by the system and report a
        // lost upgrade piece as sent.
        const bool peerClosed = ec == boost::asio::error::eof;
        if (!peerClosed) {
            zq::LogLinkError(ec, "receive");
        }
        CloseSocket();
        SetState(peerClosed ? State::Closed : State::Failed);
        return;
    }
    try {
        emit sigRecvData(QByteArray(receiveBuffer_.data(), static_cast<int>(received)), peerAddress_);
    } catch (const std::exception &e) {
        zq::LogLinkException(e.what());
    }
    // A receiver connected directly may have closed or reconnected the link.
    if (attempt != attempt_) {
        return;
    }
    StartReceive(attempt);
}

void SyncTcpClient::StartWrite(const QByteArray &data, const std::function<void(bool)> &done)
{
    if (!socket_ || state_ != State::Connected) {
        done(false);
        return;
    }
    // The bytes must live until the write has finished with them.
    auto bytes = std::make_shared<QByteArray>(data);
    const unsigned attempt = attempt_;
    boost::asio::async_write(*socket_,
                             boost::asio::buffer(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                             [this, attempt, bytes, done](const error_code &ec, std::size_t) {
                                 if (!ec) {
                                     done(true);
                                     return;
                                 }
                                 if (attempt == attempt_) {
                                     zq::LogLinkError(ec, "write");
                                     CloseSocket();
                                     SetState(State::Failed);
                                 }
                                 done(false);
                             });
}

void SyncTcpClient::CloseSocket()
{
    ++attempt_;
    deadline_.cancel();
    if (socket_) {
        error_code ignored;
        socket_->shutdown(tcp::socket::shutdown_both, ignored);
        socket_->close(ignored);
        socket_.reset();
    }
}

void SyncTcpClient::SetState(State state)
{
    State before;
    {
        std::lock_guard<std::mutex> lock(settleMutex_);
        before = state_.exchange(state);
        if (state != State::Connected) {
            readerAlive_ = false;
        }
    }
    settled_.notify_all();
    if (before != state)
        emit sigStateChanged(state);
}

bool SyncTcpClient::WaitUntilSettled(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(settleMutex_);
    settled_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [this] { return state_ != State::Connecting; });
    return state_ == State::Connected;
}
