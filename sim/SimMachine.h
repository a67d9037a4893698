#pragma once

// The simulated processor's state and what it does with each command: pure
// (no sockets, no timers), so that every answer is a function of the state
// and the frame received.

#include "MachineData.h"

#include <QByteArray>

#include <vector>

namespace sim {

// A report frame (39 bytes) and how long after the command it goes out.
struct TimedReport {
    int delayMs = 0;
    QByteArray frame;
};

using ReportList = std::vector<TimedReport>;

class SimMachine
{
public:
    SimMachine();
    explicit SimMachine(const MachineData &initial);

    const MachineData &Data() const { return data_; }

    // Applies one received short frame (opcode and its 32 parameter bytes)
    // and returns the reports that answer it, in the order they are sent.
    ReportList Apply(quint16 opcode, const quint8 *params);

    // Heartbeat report: sync lock and HDR state.
    QByteArray HeartbeatFrame() const;

private:
    MachineData data_;
};

} // namespace sim
