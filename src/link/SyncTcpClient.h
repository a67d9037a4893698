#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

// A blocking TCP client used for the video board upgrade: raw bytes out,
// whatever arrives is emitted by a reader thread in chunks of at most 8192.
class SyncTcpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::size_t kReceiveBufferSize = 8192;
    static constexpr int kSendBufferSize = 2048;

    explicit SyncTcpClient(QObject *parent = nullptr);
    ~SyncTcpClient() override;

    virtual bool SendData(QByteArray data);

    bool ConnectServer(QString address, quint16 port);
    void Disconnect();
    bool IsRunning() const { return running_; }

signals:
    void sigRecvData(QByteArray data, QString address);

private:
    using Socket = boost::asio::ip::tcp::socket;

    void ReadLoop(std::shared_ptr<Socket> socket, QString peerAddress);
    void StopReaderLocked();

    boost::asio::io_context io_;
    std::atomic<bool> running_{false};

    // Serialises ConnectServer and Disconnect; held while the reader is joined,
    // so a receiver of sigRecvData must not connect or disconnect this link
    // from the reader thread.
    std::mutex lifecycleMutex_;
    std::unique_ptr<std::thread> reader_;
    QString peerAddress_;

    // Guards the socket pointer only. A write in progress keeps its own
    // reference, so Disconnect can shut the connection down under it (which
    // ends the write) without waiting for it.
    std::mutex socketMutex_;
    std::shared_ptr<Socket> socket_;
};
