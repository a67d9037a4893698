#include "ApiHost.h"

#include "ApiEvents.h"
#include "ApiRequests.h"
#include "Core.h"
#include "EditPath.h"
#include "ZqVersion.h"

#include <memory>

namespace zq {

namespace {

// A change the API asks for, as a step of the edit path.
class EditPathRoute : public api::ChangeRoute
{
public:
    explicit EditPathRoute(EditPath &edits) : edits_(edits) {}

    SendResult Change(const QString &text, const std::function<void(MachineData &)> &apply,
                      const std::function<void(MachineData &)> &revert,
                      const std::function<SendResult(Core &)> &send, int mode) override
    {
        Core &core = edits_.GetCore();
        auto last = std::make_shared<SendResult>(SendResult::Queued);
        auto redo = [&core, apply, send, last] {
            apply(core.Data());
            *last = send(core);
            return *last;
        };
        auto undo = [&core, revert, send] {
            revert(core.Data());
            return send(core);
        };
        edits_.Do(text, redo, undo, EditPath::kNoMerge,
                  mode >= 0 ? EditPath::InWorkingMode(mode) : StepGuard());
        return *last;
    }

    SendResult Act(const QString &text, const std::function<SendResult()> &send,
                   const std::function<void()> &onSent, bool irreversible) override
    {
        return edits_.Act(text, send, onSent, irreversible ? ActKind::Irreversible : ActKind::KeepsHistory);
    }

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
    server_.reset();
    requests_.reset();
    events_.reset();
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
