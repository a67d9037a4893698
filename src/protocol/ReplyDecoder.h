#pragma once

// Decoding of the processors' reports into a MachineData record. Pure: the
// decoder writes the record and says which refresh the pages need; the
// facade turns that into its signals.

#include "MachineData.h"

#include <QVarLengthArray>

namespace zq {

enum class Refresh {
    RequestEnd,
    AllCfg,
    Freeze,
    PresetValid,
    PresetOpResult, // a
    InputCfg,
    InputSignal, // a = port, b = channel
    InputCrop,   // a = port, b = channel
    InputEdid,   // a = port, b = channel
    InputTile,
    OutputReso,
    OutputWindow,      // a = window
    OutputHdmiSetting, // a = 0
    LayerData,         // a = layer
    PictureData,       // a = layer
    LayerZoomData,     // a = layer
    LayerChromaKey,    // a = layer
    TakeData,
    TakeStatus,      // a
    MachineVer,      // a = version kind 0, 1 or 3
    MachineElectric, //
    LogoData,        // a
    TestPattern,     // a, b
    ResetFactory,    // a
    TaskData,
    SyncLock,          // a
    HdrStatus,         // a
    IpBoardVideoFormat // a
};

struct RefreshEvent {
    Refresh kind;
    int a = 0;
    int b = 0;
};

struct DecodeResult {
    QVarLengthArray<RefreshEvent, 4> refreshes; // only for the current machine
    bool heartbeat = false;                     // emit SigHpsEvent for the source
};

// Decodes one report. `data` is the record of the machine that sent it (null
// when the address is unknown); `isCurrent` says whether the pages show that
// machine; `defaults` supplies the fallback port and preset names. Acknowledge
// and discovery opcodes are not handled here.
DecodeResult DecodeReport(const quint8 *p, quint16 opcode, MachineData *data, bool isCurrent,
                          const MachineData &defaults);

} // namespace zq
