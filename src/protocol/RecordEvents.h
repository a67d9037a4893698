#pragma once

// What happened to the record, announced by name: the one thing pages and
// widgets listen to. Whoever changed the record (a processor's report, a
// read-back, another processor becoming current, a project) the views redraw
// from the record when one of these says so; signals carry indexes, never
// pointers into the record. The core makes one and follows MiddleHandler's
// signals with it, so every report arrives here in the order it was raised.

#include "MachineData.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class MiddleHandler;
// The MAC address bytes as MiddleHandler's search reports carry them.
typedef unsigned char BYTE;

namespace zq {

class RecordEvents : public QObject
{
    Q_OBJECT
public:
    explicit RecordEvents(QObject *parent = nullptr);

    // Announces every signal of `handler` as the event of the same meaning.
    void Follow(MiddleHandler &handler);

signals:
    // Another processor became current: its record replaces the one shown.
    void CurrentProcessorChanged();
    // A read-back of `ip` was asked for.
    void ReadBackStarted(QString ip);
    // A processor finished answering a read-back (its end-of-request report).
    void ReadBackEnded();
    // The whole record may have changed (the all-settings report, a project).
    void AllSettingsChanged();
    // A frame to `ip` was acknowledged after `roundTripMs`.
    void Acknowledged(QString ip, int roundTripMs);
    // A frame to `ip` was resent; `flushed`: the rings gave up.
    void Resent(QString ip, bool flushed);
    // A search found a processor (and its Ethernet board's address).
    void ProcessorFound(QString ip, BYTE *macAddr, QString EthIp);
    // A search found a processor outside the PC's network.
    void ProcessorFoundUnreachable(QString ip, BYTE *macAddr);
    // A processor announced itself.
    void ProcessorAnnounced(QString ip);
    // A search found `unplaced` processors that no free address of `subnet`
    // is left for.
    void SubnetFull(QString subnet, int unplaced);
    // An announcement that would move processor `mac` (on line at `knownAt`,
    // or another processor on line at `claimedAt`) was held for the operator.
    void AddressConflict(QString knownAt, QString mac, QString claimedAt);
    void FreezeChanged();
    void PresetsChanged();
    void PresetOperationReported(int id);
    void OutputsChanged();
    void InputsChanged();
    void InputSignalChanged(int GId, int PortId);
    void InputCropChanged(int Gid, int Pid);
    void InputEdidChanged(int Gid, int Pid);
    void InputTilesChanged();
    void OutputResolutionChanged();
    void OutputWindowChanged(int idx);
    void OutputHdmiChanged(int idx);
    void LayerChanged(int idx);
    void PictureChanged(int idx);
    void LayerZoomChanged(int idx);
    void ChromaKeyChanged(int idx);
    void TakeSettingsChanged();
    void TakeStatusReported(int Status);
    void VersionReported(VerInfo_Enum VerType);
    void VoltagesReported();
    void LogoChanged(int idx);
    void TestPatternReported(int Status1, int Status2);
    void FactoryResetReported(int Status);
    void TasksChanged();
    void SyncLockReported(int Status);
    void HdrStatusReported(int Status);
    // A key report from the USB keyboard.
    void KeyboardReported(QByteArray data);
    // The Ethernet board's video format.
    void VideoFormatReported(int format);
};

} // namespace zq
