#pragma once

// The one object through which the application talks to devices. A facade:
// framing lives in FrameCodec, queuing and resending in SendRings and
// FrameSender, scanning in FrameScanner, the machines in MachineList. The
// core (Core.h) makes it; nobody else does.

#include "FrameCodec.h"
#include "MachineData.h"
#include "MachineList.h"
#include "ReplyDecoder.h"
#include "SendRings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CoreNetWorkUDP;
class CoreBroadcastUdp;
class SyncTcpClient;
class SyncUSBport;

namespace zq {
class CommandContext;
class Core;
class CoreTestAccess;
class Discovery;
class FrameSender;
class PacedSender;
class SendRings;
} // namespace zq

typedef unsigned char BYTE;

class MiddleHandler : public QObject
{
    Q_OBJECT
public:
    // The handler alive (the one of the core made last; null when none is).
    static MiddleHandler *GetInstance();

    ~MiddleHandler() override;

    // Machine list.
    MachineData *GetMachineData() { return machines_.GetMachineData(); }
    MachineData &DefaultMachineData() { return machines_.DefaultData(); }
    QString GetCurrentIp() const { return machines_.GetCurrentIp(); }
    QString GetCurrentEthIp() const { return machines_.GetCurrentEthIp(); }
    // Makes `address` current; announces it when another processor becomes current.
    void SetCurrentMachine(const QString &address);
    MachineData *FindMachineData(const QString &address, bool *isCurrent = nullptr)
    {
        return machines_.FindMachineData(address, isCurrent);
    }
    int GetMachineCount() const { return machines_.GetMachineCount(); }
    // Read-only walks over the list (the browser counts processors, for one).
    const MachineEntry *MachineAt(int index) const { return machines_.At(index); }
    const MachineEntry *FindMachine(const QString &address) const { return machines_.Find(address); }

    // Makes `ip` the processor the application drives: listed if it is not
    // yet, current, the unicast link aimed at it and bound to `localAddress`
    // (empty: the address the broadcast link uses) unless it is bound there
    // already, and `localAddress` recorded as the PC's address for the
    // requests that carry it. False when the link cannot be bound.
    bool AttachMachine(const QString &ip, const QString &localAddress = QString());

    // The operator's answer to SigAddressConflict for the processor with MAC
    // `mac` ("00-1A-2B-3C-4D-5E"): the announced address is applied, as if
    // nothing had conflicted, or dismissed. False when nothing is held for it.
    bool AcceptAnnouncedAddress(const QString &mac);
    bool DismissAnnouncedAddress(const QString &mac);

    // Frames. Each says whether the frame was queued or written.
    bool PushCommand(quint16 opcode, const quint8 *params, const QString &address, quint8 byte2 = zq::kByte2,
                     quint8 byte3 = zq::kByte3);
    bool PushLongCommand(quint16 opcode, const quint8 *data, quint8 count, const QString &address);
    // One built frame per member of a group change, sent back to back
    // (SendRings::PushGroup).
    bool PushGroupCommand(const std::vector<zq::SendRings::Outgoing> &frames);
    bool SendUsbCommand(quint16 opcode, const quint8 *data, int length);
    bool SendBroadcastCommand(quint16 opcode, const quint8 *params, quint8 byte2 = zq::kByte2,
                              quint8 byte3 = zq::kByte3);
    bool SendDiscovery(quint16 opcode, const quint8 *params);
    // True while frames wait in the rings or for their acknowledgement.
    bool HasPendingFrames() const;
    // True when the rings were flushed after a processor stayed silent.
    bool WasFlushed() const;

    // Links.
    bool BindUnicast(const QString &localAddress, quint16 port);
    bool BindBroadcast(const QString &localAddress, quint16 port);
    QString BroadcastLocalAddress() const;
    // The PC's IPv4 addresses a search may start from.
    static QStringList LocalAddresses();
    bool ConnectTcp(const QString &address, quint16 port);
    void DisconnectTcp();
    bool SendTcp(const char *bytes, int length);

    // The USB control keyboard: opening always closes first.
    bool OpenUsb(quint16 vendorId, quint16 productId);
    void CloseUsb();

    // A writer set here takes the keyboard frames instead of the USB link
    // (tests capture them this way).
    using UsbWriter = std::function<bool(const QByteArray &frame)>;
    void SetUsbWriter(UsbWriter writer) { usbWriter_ = std::move(writer); }

    void ParseNetData(const QByteArray &data, const QString &address);
    void ParseUsbData(const QByteArray &data);
    void DispatchReply(const quint8 *p, quint16 opcode, int length, const QString &address);

signals:
    // Another processor became current (its record replaces the one shown).
    void SigCurrentMachineChanged();
    // A read-back of `ip` was asked for (SEND_INQUIRECMD queued).
    void SigReadBackStarted(QString ip);
    // An acknowledgement arrived for a frame sent to `ip` after `roundTripMs`.
    void SigAcknowledged(QString ip, int roundTripMs);
    // A frame to `ip` was resent; `flushed`: the rings were given up.
    void SigResent(QString ip, bool flushed);
    void SigMachineIPEvent(QString ip, BYTE *macAddr, QString EthIp);
    void SigMachineIpNOCONNECTEvent(QString ip, BYTE *macAddr);
    void SigHpsEvent(QString ip);
    // The search found more devices than the PC's subnet has free addresses.
    void SigSubnetFull(QString subnet, int unplaced);
    // An announcement puts processor `mac` at `claimedAt`, but it is on line at
    // `knownAt` (empty: it is not, and another processor is on line at
    // `claimedAt`). Nothing was changed; the operator decides.
    void SigAddressConflict(QString knownAt, QString mac, QString claimedAt);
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
    void On_ReadUsbData(QByteArray data);
    void On_TcpReadData(QByteArray data, QString IpAddr);
    void On_InquireTimer();

private:
    friend class zq::Core;
    friend class zq::CoreTestAccess;
    // `context` (the core's) records the PC's address a machine is attached from.
    MiddleHandler(bool startSender, zq::CommandContext &context, QObject *parent = nullptr);

    void EmitRefresh(const zq::RefreshEvent &event);
    void TransmitFromSender(const QString &address, const QByteArray &frame);

    zq::CommandContext &context_;
    zq::MachineList machines_;
    std::unique_ptr<zq::Discovery> discovery_;
    std::unique_ptr<zq::SendRings> rings_;
    std::unique_ptr<CoreNetWorkUDP> unicast_;
    std::unique_ptr<CoreBroadcastUdp> broadcast_;
    std::unique_ptr<SyncTcpClient> tcp_;
    std::unique_ptr<SyncUSBport> usb_;
    std::unique_ptr<zq::FrameSender> sender_;
    // Address assignments, a few per turn of the event loop.
    std::unique_ptr<zq::PacedSender> assignments_;
    UsbWriter usbWriter_;
    QTimer inquireTimer_;
    // When each listed processor was last heard from.
    QElapsedTimer clock_;
    // The answer window of the operator's latest search (an announcement's
    // answer opens none: anyone can send an announcement).
    qint64 searchEndsMs_ = 0;
    QString unicastBoundTo_;
    quint8 scratch_[zq::kShortFrameSize] = {};
};

Q_DECLARE_METATYPE(VerInfo_Enum)
