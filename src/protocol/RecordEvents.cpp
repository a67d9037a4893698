/*
 * Relays each MiddleHandler signal to the RecordEvents signal of the same meaning, one
 * signal-to-signal connection per pair, with every argument passed through unchanged. Listeners
 * connect only to RecordEvents and never to the handler, so they keep working whichever part of
 * the code raised the event.
 */
#include "RecordEvents.h"

#include "MiddleHandler.h"

namespace zq {

RecordEvents::RecordEvents(QObject *parent) : QObject(parent)
{
}

// Call this once per handler. The connections are not made unique, so a second call would deliver
// every event twice. When both objects live in one thread, Qt's default connection relays each
// signal directly, in the order the handler raised them.
void RecordEvents::Follow(MiddleHandler &handler)
{
    MiddleHandler *h = &handler;
    // ReadBackInto listens for this and abandons a running read-back, so that another processor's
    // record is never restored over the new one.
    connect(h, &MiddleHandler::SigCurrentMachineChanged, this, &RecordEvents::CurrentProcessorChanged);
    connect(h, &MiddleHandler::SigReadBackStarted, this, &RecordEvents::ReadBackStarted);
    // The end-of-request refresh is what ReadBackInto waits for. On it, ReadBackInto takes the
    // read-back from the record and then puts the kept copy back.
    connect(h, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, &RecordEvents::ReadBackEnded);
    connect(h, &MiddleHandler::SigUIRefreshAllCfg, this, &RecordEvents::AllSettingsChanged);
    connect(h, &MiddleHandler::SigAcknowledged, this, &RecordEvents::Acknowledged);
    connect(h, &MiddleHandler::SigResent, this, &RecordEvents::Resent);
    // The MAC is relayed as the same pointer the handler emitted, and the bytes it points to are
    // not copied.
    connect(h, &MiddleHandler::SigMachineIPEvent, this, &RecordEvents::ProcessorFound);
    connect(h, &MiddleHandler::SigMachineIpNOCONNECTEvent, this, &RecordEvents::ProcessorFoundUnreachable);
    connect(h, &MiddleHandler::SigHpsEvent, this, &RecordEvents::ProcessorAnnounced);
    connect(h, &MiddleHandler::SigSubnetFull, this, &RecordEvents::SubnetFull);
    // A conflict only asks the operator to decide. The answer goes back through MiddleHandler's
    // AcceptAnnouncedAddress or DismissAnnouncedAddress, keyed by the MAC.
    connect(h, &MiddleHandler::SigAddressConflict, this, &RecordEvents::AddressConflict);
    connect(h, &MiddleHandler::SigUIRefreshFreeze, this, &RecordEvents::FreezeChanged);
    connect(h, &MiddleHandler::SigUiRefreshPresetValid, this, &RecordEvents::PresetsChanged);
    connect(h, &MiddleHandler::SigUiRefreshPresetOPResult, this, &RecordEvents::PresetOperationReported);
    connect(h, &MiddleHandler::SigUIRefreshOutputCfg, this, &RecordEvents::OutputsChanged);
    connect(h, &MiddleHandler::SigUIRefreshInputCfg, this, &RecordEvents::InputsChanged);
    connect(h, &MiddleHandler::SigUIRefreshInputSignal, this, &RecordEvents::InputSignalChanged);
    connect(h, &MiddleHandler::SigUIRefreshInputCrop, this, &RecordEvents::InputCropChanged);
    connect(h, &MiddleHandler::SigUIRefreshInputEdid, this, &RecordEvents::InputEdidChanged);
    connect(h, &MiddleHandler::SigUIRefreshInputTile, this, &RecordEvents::InputTilesChanged);
    connect(h, &MiddleHandler::SigUIRefreshOutputReso, this, &RecordEvents::OutputResolutionChanged);
    connect(h, &MiddleHandler::SigUIRefreshOutputWindow, this, &RecordEvents::OutputWindowChanged);
    connect(h, &MiddleHandler::SigUIRefreshOutputHdmiSetting, this, &RecordEvents::OutputHdmiChanged);
    connect(h, &MiddleHandler::SigUIRefreshLayerData, this, &RecordEvents::LayerChanged);
    connect(h, &MiddleHandler::SigUIRefreshPictureData, this, &RecordEvents::PictureChanged);
    connect(h, &MiddleHandler::SigUIRefreshLayerZoomData, this, &RecordEvents::LayerZoomChanged);
    connect(h, &MiddleHandler::SigUIRefreshLayerChromaKey, this, &RecordEvents::ChromaKeyChanged);
    connect(h, &MiddleHandler::SigUIRefreshTakeData, this, &RecordEvents::TakeSettingsChanged);
    connect(h, &MiddleHandler::SigUiRefreshTakeStatus, this, &RecordEvents::TakeStatusReported);
    connect(h, &MiddleHandler::SigUIRefreshMachineVer, this, &RecordEvents::VersionReported);
    connect(h, &MiddleHandler::SigUIRefreshMachineElectric, this, &RecordEvents::VoltagesReported);
    connect(h, &MiddleHandler::SigUIRefreshLogoData, this, &RecordEvents::LogoChanged);
    connect(h, &MiddleHandler::SigUIRefreshTestPattern, this, &RecordEvents::TestPatternReported);
    connect(h, &MiddleHandler::SigUIRefreshResetFactory, this, &RecordEvents::FactoryResetReported);
    connect(h, &MiddleHandler::SigUIRefreshTaskData, this, &RecordEvents::TasksChanged);
    connect(h, &MiddleHandler::SigUIRefreshSyncLock, this, &RecordEvents::SyncLockReported);
    connect(h, &MiddleHandler::SigUIRefreshHDRStatus, this, &RecordEvents::HdrStatusReported);
    // The raw keyboard report bytes travel by value, so each listener gets its own QByteArray.
    connect(h, &MiddleHandler::SigUsbNormalToPc, this, &RecordEvents::KeyboardReported);
    connect(h, &MiddleHandler::SigIpBoardVideoFormat, this, &RecordEvents::VideoFormatReported);
}

} // namespace zq
