#pragma once

// The one object that ties the application to its processors. The program
// makes one in main() and hands it to the window, every page, the command-line
// client and the tests through their constructors; a test makes one of its
// own. It holds MiddleHandler (machine list, send rings, sender, links) and the
// few tables that every request may need: the keyboard's lamps, the command
// context and the destination groups. Requests go through the typed sends
// (TypedSends.h, Sends<Family>.h), never by command number.

#include "CommandCatalogue.h"
#include "DestinationGroups.h"
#include "KeyLamps.h"
#include "RecordEvents.h"
#include "SendResult.h"

#include <QObject>
#include <QStringList>

#include <memory>

class MiddleHandler;
struct MachineData;
struct MachineEntry;

namespace zq {

// The protocol layer's own door to the numbered requests (CommandGate.h).
class CommandGate;

class Core : public QObject
{
    Q_OBJECT
public:
    struct Options {
        // Without the sender thread, queued frames stay in the rings, where a
        // test reads them; nothing is sent.
        bool startSender = true;
    };

    Core();
    explicit Core(Options options, QObject *parent = nullptr);
    ~Core() override;
    Core(const Core &) = delete;
    Core &operator=(const Core &) = delete;

    MiddleHandler &Handler() { return *handler_; }
    // What happened to the record; what pages and widgets listen to.
    RecordEvents &Events() { return events_; }
    KeyLampTable &KeyLamps() { return keyLamps_; }
    CommandContext &Context() { return context_; }
    DestinationGroups &Groups() { return groups_; }

    // The current processor's record, or the default record while none is current.
    MachineData &Data();
    QString CurrentIp() const;

    // The few link calls the destination browser needs: point the unicast
    // link at processor `ip`, bind the search's broadcast link to the local
    // address `localAddress` (on the search's own port), and the PC's own
    // addresses.
    bool AttachMachine(const QString &ip);
    bool BindBroadcast(const QString &localAddress);
    static QStringList LocalAddresses();
    // The processors and video boards the searches found, in order.
    int MachineCount() const;
    const MachineEntry *MachineAt(int index) const;
    // The TCP link to a video board (its upgrade): blocking connect and
    // writes; disconnecting ends a connect or write under way.
    bool ConnectTcp(const QString &address, quint16 port);
    bool SendTcp(const char *bytes, int length);
    void DisconnectTcp();

    // The addresses of the processors in destination group 1-4, in the
    // group's order; numbers of no listed processor are left out.
    QStringList GroupAddresses(int group) const;
    // A processor's MAC as the groups and the API write it ("00-1A-...").
    static QString MacText(const quint8 *mac);

    // Offline mode: the record the pages show and edit is a project's, not a
    // processor's, and nothing that changes a processor leaves the PC, by any
    // route (addressed, group or broadcast). Requests for the current
    // processor (no address given) that describe the record are held
    // (SendResult::Held, nothing queued); every other change is not made
    // (SendResult::Offline). Only the questions that keep the processors in
    // view (discovery, inquiries, the PC's address) and the keyboard go out,
    // and a read-back lands in the processor's record, never in the offline one.
    bool IsOffline() const { return offline_ != nullptr; }
    // Enters offline mode on `record` (the project `projectName`); already
    // offline, the record and its starting point are replaced.
    void WorkOffline(const QString &projectName, const MachineData &record);
    // The same with the changes not yet sent counted from `start` (the
    // processor's record, when a project replaces what it has).
    void WorkOffline(const QString &projectName, const MachineData &record, const MachineData &start);
    // Enters offline mode on a copy of the record shown now.
    void WorkOffline(const QString &projectName);
    // Leaves offline mode: the offline record becomes the current processor's
    // record (or the default one while none is current). The caller has sent it.
    void GoOnline();
    // Leaves offline mode without sending: the offline record is dropped and
    // the pages show the current processor's record again (read it back to
    // be sure of it).
    void LeaveOfflineUnsent();
    QString OfflineProject() const { return offlineProject_; }
    // The offline record as it was on entering offline mode: what the changes
    // not yet sent are counted from.
    const MachineData &OfflineStart() const;
    // Requests held since entering offline mode.
    int HeldRequests() const { return held_; }
    // The current processor's record (or the default one), also while offline.
    MachineData &ProcessorData();
    // Whether a request of `type` describes the record (held offline) or only
    // asks a processor to act (not made offline).
    static bool DescribesRecord(int type);
    // A read-back made in the background to see whether the processor still
    // has what the record says (the drift watch): while it runs, the edit
    // history is kept, since the record only follows the processor.
    void SetCheckingInBackground(bool checking) { checkingInBackground_ = checking; }
    bool IsCheckingInBackground() const { return checkingInBackground_; }
    // Whether a request of `type` only asks (discovery, inquiries): it leaves
    // also while offline.
    static bool AsksOnly(int type);
    // Going on line: while set, frames for processor `address` leave although
    // the core is still offline (the offline record on its way to it). Empty:
    // none.
    void ReleaseOfflineTo(const QString &address) { releasedTo_ = address; }

signals:
    void SigOfflineChanged(bool offline);
    // A request was held in the offline record.
    void SigHeld(int type);

private:
    // Requests by command number. Everything outside the protocol layer asks
    // through the typed sends (TypedSends.h, Sends<Family>.h), which reach
    // these through CommandGate.
    friend class CommandGate;

    // Queues command `type` (0-37) built from record `obj` and extra bytes `X`
    // for `address` (empty: the current processor).
    SendResult Send(int type, const void *obj, const quint8 *X = nullptr, const QString &address = {});
    // Queues command `type` for every processor in `members` as one group
    // change: every member's frame is built first and all of them go out back
    // to back, beside the send rings, each member acknowledging and being
    // resent on its own. Only commands of the rings can go to a group.
    SendResult SendToGroup(int type, const void *obj, const quint8 *X, const QStringList &members);
    // Queues batch `type` (40-43) of the whole record `data`.
    SendResult SendLong(int type, const MachineData *data, const QString &address = {});

    // Offline: what becomes of a request for the current processor.
    SendResult HoldOffline(int type);
    bool ReleasedOffline(const QString &to) const;

    KeyLampTable keyLamps_;
    CommandContext context_;
    DestinationGroups groups_;
    std::unique_ptr<MiddleHandler> handler_;
    RecordEvents events_;
    std::unique_ptr<MachineData> offline_;
    std::unique_ptr<MachineData> offlineStart_;
    QString offlineProject_;
    QString releasedTo_;
    bool checkingInBackground_ = false;
    int held_ = 0;
};

} // namespace zq
