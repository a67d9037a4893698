/*
 * Declares MachineData, a tree of small records held in fixed-size C arrays sized by the constants
 * below. It also declares MachineEntry, which pairs one such record with a device's network
 * identity and its discovery flags. The settings of all three working modes are held at once, each
 * in its own layer set, whichever mode SystemWork names. Helpers at the end give the display text
 * of input interface codes.
 */
#pragma once

// The application's picture of one processor. A plain record of fixed-size
// fields: reports write it, pages read and write it in place, the project file
// saves and loads it.

#include <QString>
#include <QtGlobal>

// The mode values are 0, 2 and 4, not consecutive, so they cannot index a three-entry array
// directly.
enum SystemWorkingMode { WORKMODE_MOSAIC = 0, WORKMODE_SWITCH = 2, WORKMODE_BACKUP = 4 };
enum LANGUAGE_TYPE { LANGUAGE_ENGLISH = 0, LANGUAGE_CHINESE = 1, LANGUAGE_CHINESE_TRAD = 2 };
enum OutputMode_Enum { OUTPUTMODE_FOUR = 0, OUTPUTMODE_TWO = 1 };
// There is no value 2 in this set.
enum VerInfo_Enum { VERINFO_0 = 0, VERINFO_1 = 1, VERINFO_3 = 3 };

// kPortCount sizes every per-port array (PortCfg, InputSignal, InputCrop, InputEdid); kRowCount
// and kChannelCount are the inner [row][channel] dimensions of the input records.
constexpr int kPortCount = 6;
constexpr int kChannelCount = 3;
constexpr int kRowCount = 2;
constexpr int kTileCount = 2;
constexpr int kTileMembers = 4;
constexpr int kOutputWindowCount = 6;
constexpr int kMosaicLayerCount = 4;
// The switcher keeps two groups of three layers, so its arrays are [2][3], while the mosaic and
// backup arrays are flat.
constexpr int kSwitchGroupCount = 2;
constexpr int kSwitchLayerCount = 3;
constexpr int kBackupLayerCount = 2;
// PresetValid and PresetName are both [kPresetModeCount][kPresetCount], that is 5 by 20.
constexpr int kPresetModeCount = 5;
constexpr int kPresetCount = 20;
constexpr int kTaskCount = 20;
constexpr int kVoltageCount = 7;
constexpr int kVersionCount = 2;
constexpr int kVersionTextLength = 20;

// One output window: 16-bit position and size, plus a separate set of four 32-bit Mosaic
// coordinates.
struct OutputWindowCfg {
    quint8 OnOff = 0;
    quint8 Id = 0;
    quint16 HS = 0;
    quint16 VS = 0;
    quint16 HAct = 0;
    quint16 VAct = 0;
    quint32 MosaicHS = 0;
    quint32 MosaicVS = 0;
    quint32 MosaicHAct = 0;
    quint32 MosaicVAct = 0;
};

struct ResolutionCfg {
    qint32 ResoId = 0;
    quint16 HAct = 0;
    quint16 VAct = 0;
    quint16 Fps = 0;
    quint16 HTotal = 0;
    quint16 HSync = 0;
    quint16 HBp = 0;
    quint16 VTotal = 0;
    quint16 VSync = 0;
    quint16 VBp = 0;
};

struct HdmiCfgRecord {
    qint32 ColorSpace = 0;
    qint32 RgbRange = 0;
    qint32 ColorDepth = 0;
    quint8 HdrOnOff = 0;
    quint8 SignalType = 0;
    quint8 OutputPort = 0;
};

struct OutputData {
    OutputWindowCfg M_OPDisplayCfg[kOutputWindowCount];
    ResolutionCfg ResoCfg;
    qint32 OutputMode = 0;
    HdmiCfgRecord HdmiCfg;
};

// Position and size here are 32-bit, unlike the 16-bit fields of ZoomCfg and OutputWindowCfg.
struct LayerCfg {
    quint8 OnOff = 0;
    quint32 HS = 0;
    quint32 VS = 0;
    quint32 HAct = 0;
    quint32 VAct = 0;
    quint32 LogoWidth = 0;
    quint32 LogoHeight = 0;
    quint8 GId = 0;
    quint8 AId = 0;
    qint32 Rotation = 0;
    quint8 Alpha = 0;
    quint8 TileEnable = 0;
    quint8 TId = 0;
    quint8 LogoOnOff = 0;
    quint8 BMain = 0;
};

struct ZoomCfg {
    quint16 HS = 0;
    quint16 HAct = 0;
    quint16 VS = 0;
    quint16 VAct = 0;
    quint16 HRang = 0;
    quint16 VRang = 0;
    quint8 OnOff = 0;
};

struct ChromaCfg {
    quint8 MinR = 0;
    quint8 MaxR = 0;
    quint8 MinG = 0;
    quint8 MaxG = 0;
    quint8 MinB = 0;
    quint8 MaxB = 0;
    quint8 OnOff = 0;
    quint8 Mode = 0;
};

struct PictureCfg {
    quint8 Brightness = 0;
    quint8 Contrast = 0;
    quint8 Saturation = 0;
    qint32 ColorTempMode = 0;
    quint8 ColorTempR = 0;
    quint8 ColorTempG = 0;
    quint8 ColorTempB = 0;
};

// Layer, Zoom, Chroma and Picture have the same dimension, one element per layer of the mode.
struct MosaicLayerSet {
    LayerCfg Layer[kMosaicLayerCount];
    ZoomCfg Zoom[kMosaicLayerCount];
    ChromaCfg Chroma[kMosaicLayerCount];
    PictureCfg Picture[kMosaicLayerCount];
    quint8 DurationTime = 0;
};

struct SwitchLayerSet {
    LayerCfg Layer[kSwitchGroupCount][kSwitchLayerCount];
    ZoomCfg Zoom[kSwitchGroupCount][kSwitchLayerCount];
    ChromaCfg Chroma[kSwitchGroupCount][kSwitchLayerCount];
    PictureCfg Picture[kSwitchGroupCount][kSwitchLayerCount];
    quint8 DurationTime = 0;
};

struct BackupLayerSet {
    LayerCfg Layer[kBackupLayerCount];
    ZoomCfg Zoom[kBackupLayerCount];
    ChromaCfg Chroma[kBackupLayerCount];
    PictureCfg Picture[kBackupLayerCount];
    quint8 DurationTime = 0;
};

// ChnlId and InputType each hold one value per channel, three per port.
struct PortCfgRecord {
    quint8 PortNum = 0;
    quint8 ActId = 0;
    quint8 ChnlId[kChannelCount] = {};
    qint32 InputType[kChannelCount] = {};
    QString Name;
};

// Each array is indexed [row][channel], 2 by 3, for one port.
struct InputSignalRecord {
    quint16 SigHAct[kRowCount][kChannelCount] = {};
    quint16 SigVAct[kRowCount][kChannelCount] = {};
    quint16 SigC[kRowCount][kChannelCount] = {};
    quint16 SigD[kRowCount][kChannelCount] = {};
    quint8 Interlaced[kRowCount][kChannelCount] = {};
};

struct InputCropRecord {
    quint16 HS[kRowCount][kChannelCount] = {};
    quint16 HAct[kRowCount][kChannelCount] = {};
    quint16 VS[kRowCount][kChannelCount] = {};
    quint16 VAct[kRowCount][kChannelCount] = {};
    quint16 CropE[kRowCount][kChannelCount] = {};
    quint16 CropF[kRowCount][kChannelCount] = {};
    quint8 OnOff[kRowCount][kChannelCount] = {};
};

// Each tile lists four sources in SrcA and four in SrcB; two tiles exist in all.
struct InputTileRecord {
    qint32 Enable = 0;
    qint32 SrcA[kTileMembers] = {};
    qint32 SrcB[kTileMembers] = {};
    QString Name;
};

struct InputEdidRecord {
    quint16 EdidHAct[kChannelCount] = {};
    quint16 EdidVAct[kChannelCount] = {};
    quint16 EdidFps[kChannelCount] = {};
    quint16 EdidHBlank[kChannelCount] = {};
    quint16 EdidVBlank[kChannelCount] = {};
};

struct VersionRecord {
    quint16 VerA = 0;
    quint16 VerB = 0;
    QString Text;
};

struct LogoCfgRecord {
    quint8 Index = 0;
    qint32 Mode = 0;
    quint8 ByteA = 0;
    quint8 ByteB = 0;
    quint16 PosX = 0;
    quint16 PosY = 0;
    quint16 Width = 0;
    quint16 Height = 0;
};

struct TaskRecord {
    quint8 Id = 0;
    quint8 Year = 0;
    quint8 Month = 0;
    quint8 Day = 0;
    quint8 Hour = 0;
    quint8 Min = 0;
    quint8 Sec = 0;
    quint8 TaskOption = 0;
    quint16 TaskPried = 0;
    quint8 TaskByte10 = 0;
    quint8 TaskPresetId = 0;
};

// Defaults are mosaic mode, BrightLevel 17 and GammaMode 8; every other number starts at zero and
// every string is empty.
struct MachineData {
    qint32 SystemWork = WORKMODE_MOSAIC;
    qint32 BrightLevel = 17;
    qint32 GammaMode = 8;
    quint8 GammaValue = 0;
    qint32 GenLock = 0;
    quint8 Freeze = 0;
    quint8 AutoBackup = 0;
    OutputData M_OutputData;
    MosaicLayerSet MosaicLayer;
    SwitchLayerSet SwitchLayer;
    BackupLayerSet BackupLayer;
    quint8 PresetValid[kPresetModeCount][kPresetCount] = {};
    PortCfgRecord PortCfg[kPortCount];
    InputSignalRecord InputSignal[kPortCount];
    InputCropRecord InputCrop[kPortCount];
    InputTileRecord InputTile[kTileCount];
    InputEdidRecord InputEdid[kPortCount];
    qint16 StdVoltage[kVoltageCount] = {};
    qint16 Voltage[kVoltageCount] = {};
    VersionRecord Version[kVersionCount];
    quint16 Version3 = 0;
    LogoCfgRecord LogoCfg;
    TaskRecord Task[kTaskCount];
    quint8 TaskStatus = 0;
    quint8 BoardFlag = 0;
    // The QString members make the record non-trivially copyable, so it must be copied by
    // assignment and never by memcpy.
    QString PresetName[kPresetModeCount][kPresetCount];
};

// One device in the machine list: a processor or a processor's Ethernet video
// board (both share the MAC address and are two entries).
struct MachineEntry {
    // Raw MAC bytes; MachineList pairs a processor with its video board by comparing all six of
    // them.
    quint8 MacAddr[6] = {};
    QString IpAddr;
    // The address the device last answered from, before any renumbering into
    // the PC's subnet: a device that never confirms its new address is still
    // found there.
    QString FoundAt;
    // The flags hold 0 or 1 and are stored as bytes.
    quint8 IpChanged = 0;
    quint8 IsEthBoard = 0;
    quint8 Announced = 0;
    quint8 Notified = 0;
    // Set by MachineList::SetCurrentMachine to 1 on every entry whose IpAddr matches and 0 on all
    // others.
    quint8 IsCurrent = 0;
    MachineData Data;
};

// Type text of an input interface code: "VGA", "DVI", "HDMI", "SDI", "DP"; any
// other code gives an empty string.
QString InputTypeText(int type);

// Caption of input index `index` ("Input %d:%s %s"); the version suffix is
// "2.0" for HDMI and "1.2" for DP when `capability` is 2, empty otherwise.
QString InputCaption(int index, int type, int capability);
