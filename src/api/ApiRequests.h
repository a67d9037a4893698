#pragma once

// What each API request does. Checked requests (ApiProtocol) come in; a
// request that changes a processor is the show layer's operation for the
// same intention (take, layer input, output window, preset load ...), on the
// edit path a ChangeRoute gives: the same rules, guards and refusals as the
// page's click, and the same frames.

#include "ApiProtocol.h"
#include "SendResult.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct MachineData;

namespace zq {
class Core;
class EditPath;
} // namespace zq

namespace zq::api {

class ApiEvents;

// The edit path the API's changes take: in the application, the window's own,
// so that a request is undoable (or clears the history) as the same click
// would be; headless (zq770ctl serve), one of the route's own.
class ChangeRoute
{
public:
    virtual ~ChangeRoute() = default;
    virtual EditPath &Edits() = 0;
};

// An edit path of its own, whose history nobody undoes (zq770ctl serve).
class DirectRoute : public ChangeRoute
{
public:
    explicit DirectRoute(Core &core);
    ~DirectRoute() override;
    EditPath &Edits() override { return *edits_; }

private:
    std::unique_ptr<EditPath> edits_;
};

struct RequestResult {
    Problem status;
    QJsonObject data;
};

class ApiRequests : public QObject
{
    Q_OBJECT
public:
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
};

// Text of a send result for a response's comment.
Problem FromSendResult(SendResult result);

} // namespace zq::api
