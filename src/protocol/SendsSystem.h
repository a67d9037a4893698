#pragma once

// Typed requests of the system page and its sub-pages: test patterns, factory
// reset, logos, status, reading a processor back and sending a whole project.

#include "CommandCatalogue.h"
#include "SendResult.h"

namespace zq {
class Core;

// Test pattern `number` (0 off, 1..111).
SendResult SendTestPattern(Core &core, qint32 number);
SendResult SendRebuildTestPattern(Core &core);
SendResult SendFactoryReset(Core &core);
// SEND_VERINQUIRECMD with the report kind wanted (2: the voltages).
SendResult SendVersionInquire(Core &core, quint8 kind);
// The logo command for `layer` (0-3), `view` (1 preview, 0 program) and
// `operation` (1 save, 4 load, 7 delete), from the logo record.
SendResult SendLogo(Core &core, const LogoCfgRecord &logo, quint8 layer, quint8 view, quint8 operation);
// The PC's address (when a search has found it), then the inquiry: the
// processor answers with every report.
SendResult SendReadBack(Core &core, const QString &address = QString());
// The parts of a project in the order they are sent.
enum class ProjectPart { SystemSettings, InputCrops, Outputs, Layers, Tasks };
constexpr int kProjectPartCount = 5;

// How far a project send got: the first `partsSent` parts were queued; when
// that is not all of them, `result` says why the next one was not.
struct ProjectSendReport {
    SendResult result = SendResult::Queued;
    int partsSent = 0;
};

// One part of a project, to `address` (empty: the current processor): the
// system settings as SendAllConfig, every other part as a batch of frames.
SendResult SendProjectPart(Core &core, ProjectPart part, const MachineData &data,
                           const QString &address = QString());

// A whole project: the system settings, then the crop, output, layer and task
// batches, in this order. Stops at the first part that cannot be queued.
ProjectSendReport SendProject(Core &core, const MachineData &data, const QString &address = QString());

} // namespace zq
