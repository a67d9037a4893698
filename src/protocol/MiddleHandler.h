#pragma once

// The one object through which the application talks to devices. A facade:
// framing lives in FrameCodec, queuing and resending in SendRings and
// FrameSender, scanning in FrameScanner, the machines in MachineList.

#include "Discovery.h"
#include "FrameCodec.h"
#include "FrameSender.h"
#include "MachineData.h"
#include "MachineList.h"
#include "ReplyDecoder.h"
#include "SendRings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CoreNetWorkUDP;
class CoreBroadcastUdp;
class SyncTcpClient;
class SyncUSBport;

typedef unsigned char BYTE;

class MiddleHandler : public QObject
{
    Q_OBJECT
public:
    static MiddleHandler *GetInstance();

    explicit MiddleHandler(QObject *parent = nullptr);
    ~MiddleHandler() override;

    // Machine list.
    MachineData *GetMachineData() { return machines_.GetMachineData(); }
    MachineData &DefaultMachineData() { return machines_.DefaultData(); }
    QString GetCurrentIp() const { return machines_.GetCurrentIp(); }
    QString GetCurrentEthIp() const { return machines_.GetCurrentEthIp(); }
    void SetCurrentMachine(const QString &address) { machines_.SetCurrentMachine(address); }
    MachineData *FindMachineData(const QString &address, bool *isCurrent = nullptr)
    {
        return machines_.FindMachineData(address, isCurrent);
    }
    int GetMachineCount() const { return machines_.GetMachineCount(); }
    zq::MachineList &Machines() { return machines_; }

    // Frames.
    void PushCommand(quint16 opcode, const quint8 *params, const QString &address, quint8 byte2 = zq::kByte2,
                     quint8 byte3 = zq::kByte3);
    void PushLongCommand(quint16 opcode, const quint8 *data, quint8 count, const QString &address);
    bool SendUsbCommand(quint16 opcode, const quint8 *data, int length);
    void SendBroadcastCommand(quint16 opcode, const quint8 *params, quint8 byte2 = zq::kByte2,
                              quint8 byte3 = zq::kByte3);
    void SendDiscovery(quint16 opcode, const quint8 *params);

    // Links.
    bool BindUnicast(const QString &localAddress, quint16 port);
    bool BindBroadcast(const QString &localAddress, quint16 port);
    bool ConnectTcp(const QString &address, quint16 port);
    void DisconnectTcp();
    bool SendTcp(const char *bytes, int length);
    CoreNetWorkUDP *UnicastLink() const { return unicast_.get(); }
    CoreBroadcastUdp *BroadcastLink() const { return broadcast_.get(); }
    SyncTcpClient *TcpLink() const { return tcp_.get(); }
    SyncUSBport *UsbLink() const { return usb_.get(); }

    // The USB control keyboard: opening always closes first.
    bool OpenUsb(quint16 vendorId, quint16 productId);
    void CloseUsb();

    // A writer set here takes the keyboard frames instead of the USB link
    // (tests capture them this way).
    using UsbWriter = std::function<bool(const QByteArray &frame)>;
    void SetUsbWriter(UsbWriter writer) { usbWriter_ = std::move(writer); }

    zq::SendRings &Rings() { return rings_; }
    zq::FrameSender &Sender() { return *sender_; }

    void ParseNetData(const QByteArray &data, const QString &address);
    void ParseUsbData(const QByteArray &data);
    void DispatchReply(const quint8 *p, quint16 opcode, int length, const QString &address);

signals:
    void SigMachineIPEvent(QString ip, BYTE *macAddr, QString EthIp);
    void SigMachineIpNOCONNECTEvent(QString ip, BYTE *macAddr);
    void SigHpsEvent(QString ip);
    void SigUIRefreshRequstCmdEnd();
    void SigUIRefreshAllCfg();
    void SigUIRefreshFreeze();
    void SigUiRefreshPresetValid();
    void SigUiRefreshPresetOPResult(int id);
    void SigUIRefreshOutputCfg();
    void SigUIRefreshInputCfg();
    void SigUIRefreshInputSignal(int GId, int PortId);
    void SigUIRefreshInputCrop(int Gid, int Pid);
    void SigUIRefreshInputEdid(int Gid, int Pid);
    void SigUIRefreshInputTile();
    void SigUIRefreshOutputReso();
    void SigUIRefreshOutputWindow(int idx);
    void SigUIRefreshOutputHdmiSetting(int idx);
    void SigUIRefreshLayerData(int idx);
    void SigUIRefreshPictureData(int idx);
    void SigUIRefreshLayerZoomData(int idx);
    void SigUIRefreshLayerChromaKey(int idx);
    void SigUIRefreshTakeData();
    void SigUiRefreshTakeStatus(int Status);
    void SigUIRefreshMachineVer(VerInfo_Enum VerType);
    void SigUIRefreshMachineElectric();
    void SigUIRefreshLogoData(int idx);
    void SigUIRefreshTestPattern(int Status1, int Status2);
    void SigUIRefreshResetFactory(int Status);
    void SigUIRefreshTaskData();
    void SigUIRefreshSyncLock(int Status);
    void SigUIRefreshHDRStatus(int Status);
    void SigUsbNormalToPc(QByteArray data);
    void SigIpBoardVideoFormat(int format);

public slots:
    void On_ReadData(QByteArray data, QString IpAddr);
    void On_ReadUsbData(QByteArray data);
    void On_TcpReadData(QByteArray data, QString IpAddr);
    void On_InquireTimer();

private:
    void EmitRefresh(const zq::RefreshEvent &event);
    void TransmitFromSender(const QString &address, const QByteArray &frame);

    zq::MachineList machines_;
    std::unique_ptr<zq::Discovery> discovery_;
    zq::SendRings rings_;
    std::unique_ptr<CoreNetWorkUDP> unicast_;
    std::unique_ptr<CoreBroadcastUdp> broadcast_;
    std::unique_ptr<SyncTcpClient> tcp_;
    std::unique_ptr<SyncUSBport> usb_;
    std::unique_ptr<zq::FrameSender> sender_;
    UsbWriter usbWriter_;
    QTimer inquireTimer_;
    quint8 scratch_[zq::kShortFrameSize] = {};
};

Q_DECLARE_METATYPE(VerInfo_Enum)
