#include "SyncTcpClient.h"

#include "LinkLog.h"
#include "PlatformSocket.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/write.hpp>

#include <exception>
#include <vector>

using boost::asio::ip::tcp;

SyncTcpClient::SyncTcpClient(QObject *parent) : QObject(parent)
{
}

SyncTcpClient::~SyncTcpClient()
{
    Disconnect();
}

bool SyncTcpClient::ConnectServer(QString address, quint16 port)
{
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    peerAddress_ = address;
    // The earlier reader ends once its connection is shut down; joining it
    // here lets the new connection get a reader of its own.
    StopReaderLocked();

    try {
        boost::system::error_code ec;
        const auto ip = boost::asio::ip::make_address(address.toUtf8().toStdString(), ec);
        if (ec) {
            zq::LogLinkError(ec, "make_address");
            StopReaderLocked();
            return false;
        }
        const tcp::endpoint endpoint(ip, port);
        auto socket = std::make_shared<Socket>(io_);
        socket->open(endpoint.protocol(), ec);
        if (ec) {
            zq::LogLinkError(ec, "open");
            StopReaderLocked();
            return false;
        }
        zq::KeepSocketFromChildren(*socket);
        socket->set_option(boost::asio::socket_base::send_buffer_size(kSendBufferSize), ec);
        if (ec) {
            qDebug("Set sendbuffsize failed");
        }
        socket->connect(endpoint, ec);
        if (ec) {
            zq::LogLinkError(ec, "connect");
            return false;
        }

        {
            std::lock_guard<std::mutex> lock(socketMutex_);
            socket_ = socket;
        }
        running_ = true;
        reader_ = std::make_unique<std::thread>(&SyncTcpClient::ReadLoop, this, socket, peerAddress_);
        return true;
    } catch (const std::exception &e) {
        zq::LogLinkException(e.what());
        StopReaderLocked();
        return false;
    }
}

bool SyncTcpClient::SendData(QByteArray data)
{
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(socketMutex_);
        socket = socket_;
    }
    if (!socket || !socket->is_open()) {
        running_ = false;
        return false;
    }
    // Once the reader has seen the peer close or fail, the connection is
    // broken; the first write into it can still be accepted by the system and
    // would report a lost upgrade piece as sent.
    if (!running_) {
        return false;
    }
    try {
        boost::system::error_code ec;
        boost::asio::write(*socket,
                           boost::asio::buffer(data.constData(), static_cast<std::size_t>(data.size())), ec);
        if (ec) {
            zq::LogLinkError(ec, "write");
            running_ = false;
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        zq::LogLinkException(e.what());
        running_ = false;
        return false;
    }
}

void SyncTcpClient::Disconnect()
{
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    StopReaderLocked();
}

void SyncTcpClient::StopReaderLocked()
{
    running_ = false;
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(socketMutex_);
        socket = std::move(socket_);
    }
    // Shutting down wakes the blocked read; the descriptor is released when
    // the last user of the socket lets go of it, after the reader has ended.
    if (socket) {
        boost::system::error_code ignored;
        socket->shutdown(tcp::socket::shutdown_both, ignored);
    }
    if (reader_ && reader_->joinable()) {
        reader_->join();
    }
    reader_.reset();
}

void SyncTcpClient::ReadLoop(std::shared_ptr<Socket> socket, QString peerAddress)
{
    std::vector<char> buffer(kReceiveBufferSize);
    try {
        while (running_) {
            if (!socket->is_open()) {
                break;
            }
            boost::system::error_code ec;
            const std::size_t received = socket->read_some(boost::asio::buffer(buffer), ec);
            if (ec) {
                break;
            }
            emit sigRecvData(QByteArray(buffer.data(), static_cast<int>(received)), peerAddress);
        }
    } catch (const std::exception &e) {
        zq::LogLinkException(e.what());
    }
    running_ = false;
}
