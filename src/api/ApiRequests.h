#pragma once

// What each API request does. Checked requests (ApiProtocol) come in; the
// record is read or changed and the frames are queued through the core's
// typed sends, by way of a ChangeRoute: headless, the change goes straight to
// the record; in the application, through the edit path, so that it is
// undoable (or clears the history) as the same click would be.

#include "ApiProtocol.h"
#include "SendResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

struct MachineData;

namespace zq {
class Core;
}

namespace zq::api {

class ApiEvents;

class ChangeRoute
{
public:
    virtual ~ChangeRoute() = default;
    // An undoable change of the current record: `apply` writes the new
    // values, `revert` the old ones, `send` queues the frames that carry them.
    // `mode` is the working mode the change belongs to (-1: any). When the
    // frames cannot be queued the record is left as it was.
    virtual SendResult Change(const QString &text, const std::function<void(MachineData &)> &apply,
                              const std::function<void(MachineData &)> &revert,
                              const std::function<SendResult(Core &)> &send, int mode) = 0;
    // An act that is no undo step: `onSent` runs only when `send` queued.
    virtual SendResult Act(const QString &text, const std::function<SendResult()> &send,
                           const std::function<void()> &onSent, bool irreversible) = 0;
};

// The change goes straight into the current record (zq770ctl serve).
class DirectRoute : public ChangeRoute
{
public:
    explicit DirectRoute(Core &core) : core_(core) {}
    SendResult Change(const QString &text, const std::function<void(MachineData &)> &apply,
                      const std::function<void(MachineData &)> &revert,
                      const std::function<SendResult(Core &)> &send, int mode) override;
    SendResult Act(const QString &text, const std::function<SendResult()> &send,
                   const std::function<void()> &onSent, bool irreversible) override;

private:
    Core &core_;
};

struct RequestResult {
    Problem status;
    QJsonObject data;
};

class ApiRequests : public QObject
{
    Q_OBJECT
public:
    // The pause between a cut take and the return of the fade time.
    static constexpr int kCutRestoreMs = 200;

    ApiRequests(Core &core, ChangeRoute &route, ApiEvents &events, const QString &serverName,
                QObject *parent = nullptr);

    // Runs a request that passed CheckParams.
    RequestResult Run(const RequestMessage &request);

    const QString &ServerName() const { return serverName_; }

private:
    RequestResult ProcessorList();
    RequestResult SetCurrent(const QString &address);
    RequestResult Layer(const QString &type, const QJsonObject &d);
    RequestResult Fade(int layer, bool fadeIn);
    RequestResult Take(bool cut);
    RequestResult Preset(bool load, int slot);
    // A take (`take`) or the load of preset `slot` by every processor of
    // destination group `group` (1-4), all their frames leaving back to back.
    RequestResult Group(bool take, int group, int slot);
    RequestResult OutputWindow(const QJsonObject &d);
    RequestResult Picture(const QJsonObject &d);
    RequestResult Project(const QJsonObject &d);

    Core &core_;
    ChangeRoute &route_;
    ApiEvents &events_;
    QString serverName_;
    bool cutPending_ = false;
};

// Text of a send result for a response's comment.
Problem FromSendResult(SendResult result);

} // namespace zq::api
