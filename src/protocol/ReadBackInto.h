#pragma once

// Reads the current processor back into a record of its own, leaving the
// record in memory as it is: what the operator has there (an opened project,
// say) is compared with the processor before anything replaces it.
//
// The reports of the read-back land in the current record, as every report
// does; this helper keeps a copy of that record from the start, takes the
// read-back from it when the processor ends its answer and puts the copy back.
// The result starts from the record as it was, so fields that no report
// carries (names, the chroma key mode) read as unchanged.

#include "MachineData.h"
#include "SendResult.h"

#include <QObject>
#include <QTimer>

namespace zq {

class Core;

class ReadBackInto : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 6000;

    explicit ReadBackInto(Core &core, QObject *parent = nullptr);

    // Asks the current processor for its whole state. Not queued: nothing
    // started, no SigDone.
    SendResult Start(int timeoutMs = kDefaultTimeoutMs);
    bool IsRunning() const { return record_ != nullptr; }
    // The processor's state, valid after SigDone(true).
    const MachineData &Result() const { return result_; }

signals:
    // `complete` false: the processor did not end its answer in time, or
    // another processor became current meanwhile.
    void SigDone(bool complete);

private:
    void End(bool complete);

    Core &core_;
    MachineData *record_ = nullptr; // the record being protected
    MachineData kept_;
    MachineData result_;
    QTimer timeout_;
};

} // namespace zq
