#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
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
    void ReadLoop(boost::asio::ip::tcp::socket *socket);
    void StopReader();

    boost::asio::io_context io_;
    std::unique_ptr<boost::asio::ip::tcp::socket> socket_;
    std::unique_ptr<std::thread> reader_;
    std::atomic<bool> running_{false};
    QString peerAddress_;
};
