#pragma once

// Every request the application makes of a processor or of the USB keyboard,
// named by a command type. Pages call the typed sends (TypedSends.h,
// Sends<Family>.h); the layout of each request is worked out by the pure
// builders below (one file per family, Commands<Family>.cpp), which read the
// record they are given and never write it.

#include "FrameCodec.h"
#include "MachineData.h"
#include "Opcodes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <vector>

enum SendCommandType : int {
    SEND_INQUIRECMD = 0,
    SEND_PRESETINQUIRECMD = 1,
    SEND_VERINQUIRECMD = 2,
    SEND_ALLCFGCMD = 3,
    SEND_PRESETLOADCMD = 4,
    SEND_PRESETSAVECMD = 5,
    SEND_PRESETCLEARALLCMD = 6,
    SEND_PRESETCLEARCMD = 7,
    SEND_PRESETSOURCECMD = 8,
    SEND_TESTPATTERNCMD = 9,
    SEND_TIMESYNCCMD = 10,
    SEND_INPUTACTCMD = 11,
    SEND_INPUTCROPCMD = 12,
    SEND_INPUTTILECMD = 13,
    SEND_INPUTEDIDCMD = 14,
    SEND_OUTPUTRESOCMD = 15,
    SEND_LAYERZOOMCMD = 16,
    SEND_OUTPUTWINCMD = 17,
    SEND_HDMICFGCMD = 18,
    SEND_LAYERPICCMD = 19,
    SEND_LAYERCHROMACMD = 20,
    SEND_LAYERSETCMD = 21,
    SEND_TAKECMD = 22,
    SEND_TAKETIMECMD = 23,
    SEND_LOGOCMD = 24,
    SEND_FREEZECMD = 25,
    SEND_FACTORYRESETCMD = 26,
    SEND_REBUILDPATTERNCMD = 27,
    SEND_TASKSETCMD = 28,
    SEND_TASKRUNCMD = 29,
    SEND_TASKCLEARCMD = 30,
    SEND_AUTOBACKUPCMD = 31,
    SEND_VIDEOFORMATCMD = 32,
    SEND_HOSTIPCMD = 33,
    SEND_DISCOVERCMD = 34,
    SEND_MULTITAKE1CMD = 35,
    SEND_MULTITAKE2CMD = 36,
    SEND_USBHELLOCMD = 37,

    // Batches of a project's parts; each takes the whole MachineData as record.
    SEND_LONGCROPCMD = 40,   // 18 crop frames: ports 0-5, channels 0-2
    SEND_LONGOUTPUTCMD = 41, // resolution, then output windows 0-5
    SEND_LONGLAYERCMD = 42,  // three long frames: mosaic, switch and backup layer sets
    SEND_LONGTASKCMD = 43,   // 20 tasks, two per frame
};

// Sub-commands of SEND_LAYERSETCMD (extra byte 0).
enum LayerSetSubCommand : int {
    LAYERSET_ONOFF = 0,
    LAYERSET_SOURCE = 1,
    LAYERSET_LOGO = 2,
    LAYERSET_GEOMETRY = 3,
    LAYERSET_ALPHA = 4,
    LAYERSET_ROTATION = 5,
    LAYERSET_RAW = 10,
};

namespace zq {

constexpr int kFirstCommandType = SEND_INQUIRECMD;
constexpr int kLastCommandType = SEND_USBHELLOCMD;

// Resolution id of a custom output timing.
constexpr int kCustomResolutionId = 27;
// The record kinds of the 0x0651 layer frames.
constexpr quint8 kLayerKindWhole = 0;
constexpr quint8 kLayerKindPicture = 1;
constexpr quint8 kLayerKindZoom = 2;
constexpr quint8 kLayerKindChroma = 3;

// What a command needs besides its record and extra bytes. Kept apart from the
// record so that the builders stay pure.
struct CommandInputs {
    QString discoveryLocalAddress;    // the PC's own address used for the latest discovery
    QVector<quint8> destinationGroup; // last address octets of the checked machines, in check order
    QDateTime now;                    // the PC's time for SEND_TIMESYNCCMD
};

enum class CommandRoute {
    None,      // nothing is sent (unknown type or a record/index out of range)
    Ring,      // short frame through the send ring, acknowledged
    Discovery, // broadcast at once
    Usb,       // written to the USB keyboard at once
};

struct BuiltCommand {
    CommandRoute route = CommandRoute::None;
    quint16 opcode = 0;
    std::array<quint8, kParamSize> params;
    int dataLength = kParamSize; // bytes of params handed over on the USB route
    QString refusal;             // why nothing is sent, for the log
    BuiltCommand() { params.fill(kFill); }
};

// One long 0x0402 frame of a batch: the data area and how many short frames it holds.
struct BatchFrame {
    QByteArray data; // kLongDataSize bytes
    int count = 0;
};

struct BuiltBatch {
    std::vector<BatchFrame> frames; // empty: nothing is sent
    QString refusal;
};

// Lays out command `type` for record `obj` and extra bytes `X`. Refuses (route
// None, with a reason) an unknown type, a missing record or extra bytes the
// type needs, and any index in `X` outside the record's arrays.
BuiltCommand BuildCommand(const void *obj, int type, const quint8 *X, const CommandInputs &inputs);

// Lays out batch `type` (40-43) for the whole record `data`.
BuiltBatch BuildLongCommand(const MachineData *data, int type);

// The PC-side facts the commands carry that no MachineData holds. The
// destination browser fills it; the core owns it. GUI thread only.
class CommandContext
{
public:
    void SetDiscoveryLocalAddress(const QString &address) { discoveryLocalAddress_ = address; }
    QString DiscoveryLocalAddress() const { return discoveryLocalAddress_; }
    void SetDestinationGroup(const QVector<quint8> &octets) { destinationGroup_ = octets; }
    QVector<quint8> DestinationGroup() const { return destinationGroup_; }

    // The inputs of BuildCommand as they stand now, with `now` as the time.
    CommandInputs Inputs(const QDateTime &now) const;

private:
    QString discoveryLocalAddress_;
    QVector<quint8> destinationGroup_;
};

} // namespace zq
