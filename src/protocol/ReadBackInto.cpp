#include "ReadBackInto.h"

#include "Core.h"
#include "MiddleHandler.h"
#include "SendsSystem.h"

namespace zq {

ReadBackInto::ReadBackInto(Core &core, QObject *parent) : QObject(parent), core_(core)
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { End(false); });
    zq::RecordEvents &h = core_.Events();
    connect(&h, &RecordEvents::ReadBackEnded, this, [this] {
        if (IsRunning())
            End(true);
    });
    // Another processor's record is not ours to put back.
    connect(&h, &RecordEvents::CurrentProcessorChanged, this, [this] {
        if (IsRunning()) {
            record_ = nullptr;
            timeout_.stop();
            emit SigDone(false);
        }
    });
}

SendResult ReadBackInto::Start(int timeoutMs)
{
    if (IsRunning())
        End(false);
    // The processor's record, also while offline: the offline record is the
    // project being compared, and the read-back must never land in it.
    MachineData &record = core_.ProcessorData();
    kept_ = record;
    const QString address = core_.CurrentIp();
    if (address.isEmpty())
        return SendResult::NoProcessor;
    const SendResult r = SendReadBack(core_, address);
    if (!Sent(r))
        return r;
    record_ = &record;
    timeout_.start(timeoutMs);
    return r;
}

void ReadBackInto::End(bool complete)
{
    timeout_.stop();
    MachineData *record = record_;
    record_ = nullptr;
    if (!record)
        return;
    if (complete)
        result_ = *record;
    *record = kept_;
    emit SigDone(complete);
}

} // namespace zq
