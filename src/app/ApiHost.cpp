/*
 * Holds the automation API's parts for the application and builds them in order on Start: the
 * events over the core, the requests over the core, the route and the events, and the server over
 * both. The route given to the requests hands back the window's edit path. Stop drops them all
 * again, and a Start that cannot listen ends stopped.
 */
#include "ApiHost.h"

#include "ApiEvents.h"
#include "ApiRequests.h"
#include "Core.h"
#include "EditPath.h"
#include "ZqVersion.h"

#include <memory>

namespace zq {

namespace {

// The API changes the processor through the window's own edit path.
class EditPathRoute : public api::ChangeRoute
{
public:
    explicit EditPathRoute(EditPath &edits) : edits_(edits) {}

    EditPath &Edits() override { return edits_; }

private:
    EditPath &edits_;
};

} // namespace

ApiHost::ApiHost(Core &core, EditPath &edits, QObject *parent)
    : QObject(parent), core_(core), route_(std::make_unique<EditPathRoute>(edits))
{
}

ApiHost::~ApiHost()
{
    Stop();
}

bool ApiHost::Start(const api::ServerOptions &options, QString *error)
{
    // Stopping first makes a second Start replace the running server instead of building a second
    // one beside it.
    Stop();
    events_ = std::make_unique<api::ApiEvents>(core_);
    requests_ = std::make_unique<api::ApiRequests>(
        core_, *route_, *events_, QStringLiteral("LED-ZQ770 %1").arg(QStringLiteral(ZQ_VERSION)));
    server_ = std::make_unique<api::ApiServer>(*requests_, *events_, options);
    connect(server_.get(), &api::ApiServer::SigClientCountChanged, this, &ApiHost::SigClientCountChanged);
    if (!server_->Listen(error)) {
        Stop();
        return false;
    }
    return true;
}

void ApiHost::Stop()
{
    // The server was built on the requests and the events, and the requests on the events, so each
    // goes before what it was given.
    server_.reset();
    requests_.reset();
    events_.reset();
    // This is emitted even when nothing was serving, so a failed Start also leaves listeners at
    // zero clients.
    emit SigClientCountChanged(0);
}

QString ApiHost::Address() const
{
    return server_ ? server_->Address() : QString();
}

int ApiHost::ClientCount() const
{
    return server_ ? server_->ClientCount() : 0;
}

} // namespace zq
