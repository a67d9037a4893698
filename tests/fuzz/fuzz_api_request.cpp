// API message fuzzing: arbitrary text into one identified connection over a
// core whose sender is stopped. Whatever the text, the session answers once,
// and a message the parser refuses queues no frame; frames that are queued
// are of the kinds the API's requests send.

#include "ApiFixture.h"
#include "ApiProtocol.h"
#include "ApiRequests.h"
#include "ApiSession.h"
#include "ApiEvents.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace zq;
using namespace zq::api;

struct Scene {
    Scene()
        : core(test::MakeCoreWithRecord()), events(*core), route(*core),
          requests(*core, route, events, "fuzz"),
          session(
              requests, {}, RateLimit{1e9, 1e9}, [this](const QByteArray &) { ++answers; },
              [this](CloseCode, const QString &) { closed = true; })
    {
        session.Start();
        session.Receive(R"({"op":1,"d":{"api":1}})", 0);
    }
    std::unique_ptr<Core> core;
    ApiEvents events;
    DirectRoute route;
    ApiRequests requests;
    ApiSession session;
    int answers = 0;
    bool closed = false;
};

void Check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_api_request: %s\n", what);
        std::abort();
    }
}

bool SentByApi(quint16 opcode)
{
    switch (opcode) {
    case op::LayerSet:
    case op::LayerParam:
    case op::Take:
    case op::AllCfg:
    case op::Preset:
    case op::OutputWindow:
    case op::HostIp:
    case op::Inquire:
    case op::LongBatch:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_api_request";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Scene scene;

    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const ClientMessage parsed = ParseClientMessage(text);
    scene.answers = 0;
    scene.session.Receive(text, 0);
    const QVector<QueuedFrame> frames = TakeQueuedFrames(*scene.core);
    Check(!scene.closed, "an identified session was closed");
    Check(scene.answers == 1, "not answered exactly once");
    if (!parsed.problem.Ok())
        Check(frames.isEmpty(), "a refused message queued a frame");
    for (const QueuedFrame &f : frames)
        Check(SentByApi(f.opcode), "a frame no request sends");
    // Cut takes leave a timer behind; it runs here, so that no input's frames
    // reach the next one's check.
    QCoreApplication::processEvents();
    TakeQueuedFrames(*scene.core);
    return 0;
}
