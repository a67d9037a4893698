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
    MachineData &record = core_.Data();
    kept_ = record;
    const SendResult r = SendReadBack(core_);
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
