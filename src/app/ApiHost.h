#pragma once

// The automation API inside the application: served on loopback while the
// operator has it switched on, and every change it asks for goes through the
// window's edit path, so that it is undoable (or clears the history) exactly
// as the same click is, and "Sent: …" shows in the status bar.

#include "ApiServer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace zq {
class Core;
class EditPath;
namespace api {
class ApiRequests;
class ChangeRoute;
class ApiEvents;
} // namespace api

class ApiHost : public QObject
{
    Q_OBJECT
public:
    ApiHost(Core &core, EditPath &edits, QObject *parent = nullptr);
    ~ApiHost() override;

    // Serves on `options` (the application keeps to loopback). False, with
    // the reason, when the options have no token and do not say that none is
    // wanted, or the port cannot be bound.
    bool Start(const api::ServerOptions &options, QString *error);
    void Stop();
    bool IsServing() const { return server_ != nullptr; }
    QString Address() const;
    int ClientCount() const;

signals:
    void SigClientCountChanged(int count);

private:
    Core &core_;
    std::unique_ptr<api::ChangeRoute> route_;
    std::unique_ptr<api::ApiEvents> events_;
    std::unique_ptr<api::ApiRequests> requests_;
    std::unique_ptr<api::ApiServer> server_;
};

} // namespace zq
