#pragma once

// The automation API's messages, without sockets: what a client may send, how
// each message and each request's parameters are checked, and the texts the
// server answers with. Everything here is a pure function of its input, so
// that the parser can be tested by tables and fuzzed.
//
// Every message is a JSON object {"op": N, "d": {...}}. The server greets with
// Hello, the client answers with Identify, the server confirms with
// Identified; then the client sends Request or RequestBatch messages and the
// server answers each with RequestResponse or RequestBatchResponse carrying
// the client's id, and pushes Event messages the client subscribed to.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zq::api {

constexpr int kApiVersion = 1;

enum class Op : int {
    Hello = 0,
    Identify = 1,
    Identified = 2,
    Event = 5,
    Request = 6,
    RequestResponse = 7,
    RequestBatch = 8,
    RequestBatchResponse = 9,
};

// Status codes of responses. The connection stays up after every one of them.
enum class Status : int {
    Success = 100,

    NotIdentified = 200,     // no longer answered: a request before Identify closes (4006)
    AlreadyIdentified = 201, // a second Identify

    MalformedMessage = 300, // not JSON, not an object, no "op" or "d"
    UnknownOp = 301,
    MissingField = 302,
    WrongType = 303,
    OutOfRange = 304,
    UnknownRequest = 305,
    BatchTooLong = 306,
    UnknownField = 307,
    NotRun = 308, // a batch request after a failure, with haltOnFailure

    NoProcessor = 400, // no current processor
    WrongWorkingMode = 401,
    NotSent = 402,        // the frames could not be queued (ring full, link down)
    Busy = 403,           // an earlier act of the same kind is still under way
    NotFound = 404,       // no processor with that address
    InvalidProject = 405, // the project text cannot be read
    Refused = 406,        // the processor's rules refuse it, as the page would

    RateLimited = 500,
};

// Close codes of the WebSocket when the server ends a connection.
enum class CloseCode : int {
    AuthenticationFailed = 4001,
    UnsupportedApiVersion = 4002,
    NotIdentifiedInTime = 4003,
    OutputOverflow = 4004, // the client stopped reading, or asked for more than may wait for it
    MalformedIdentify = 4005,
    NotIdentified = 4006, // a message other than Identify before identification
    TooManyConnections = 4007,
};

// A token shorter than this is refused: a guessable one is no authentication.
constexpr int kMinTokenLength = 16;

// Event subscription bits (Identify "events"; default: all).
enum EventBit : quint32 {
    EventProcessors = 1u << 0, // on line, off line, current processor
    EventHealth = 1u << 1,
    EventReadBack = 1u << 2,
    EventPresets = 1u << 3, // preset loaded
    EventTake = 1u << 4,    // take done
    // The record's areas, one bit each (RecordChanged).
    EventRecordSystem = 1u << 8,
    EventRecordOutputs = 1u << 9,
    EventRecordLayers = 1u << 10,
    EventRecordInputs = 1u << 11,
    EventRecordPicture = 1u << 12,
    EventRecordPresets = 1u << 13,
    EventRecordTasks = 1u << 14,
};
constexpr quint32 kEventRecordAll = 0x7Fu << 8;
constexpr quint32 kEventAll = 0x1Fu | kEventRecordAll;

QString StatusName(Status status);

// A request's parameter as the catalogue describes it.
struct Param {
    enum Kind { Int, Bool, String };
    const char *name;
    Kind kind;
    qint64 min = 0; // Int: inclusive range; String: length range
    qint64 max = 0;
    bool required = true;
};

struct RequestSpec {
    const char *type;
    QVector<Param> params;
    bool changesProcessor; // sends frames (refused while the connection is read-only)
};

// Every request the API knows, in the order docs/api.md lists them.
const QVector<RequestSpec> &RequestCatalogue();
const RequestSpec *FindRequest(const QString &type);

struct Problem {
    Status status = Status::Success;
    QString comment;
    bool Ok() const { return status == Status::Success; }
};

// Checks `data` against the parameters of `spec`: every required parameter is
// there with the right type and in range, and nothing else is.
Problem CheckParams(const RequestSpec &spec, const QJsonObject &data);

// One request of a Request message or of a batch.
struct RequestMessage {
    QString type;
    QJsonValue id; // as the client sent it (string or number), echoed back
    QJsonObject data;
    Problem problem; // not Ok: the request is answered with it and never run
};

// What a client's text was.
struct ClientMessage {
    Op op = Op::Hello;
    Problem problem; // not Ok: nothing else is valid except what could be read of the id
    int api = 0;     // Identify
    QString authentication;
    quint32 events = kEventAll;
    QVector<RequestMessage> requests; // Request: one; RequestBatch: in order
    QJsonValue batchId;
    bool haltOnFailure = false;
};

constexpr int kMaxBatchRequests = 100;

// The largest magnitude a JSON number may have to be read as a whole number:
// every integer up to it is exact in a double, and it fits every integer type
// the requests use once its range is checked.
constexpr double kMaxWholeNumber = 9007199254740992.0; // 2^53

// `value` as a whole number within [min, max], read without any conversion
// that a huge, infinite or fractional number would make undefined.
enum class NumberCheck { Ok, NotWhole, OutOfRange };
NumberCheck ReadWholeNumber(const QJsonValue &value, qint64 min, qint64 max, qint64 *out);

ClientMessage ParseClientMessage(const QByteArray &text);

// Server texts.
QByteArray HelloMessage(const QString &server, const QString &challenge, const QString &salt);
QByteArray IdentifiedMessage();
QJsonObject ResponseObject(const RequestMessage &request, const Problem &status, const QJsonObject &data);
QByteArray ResponseMessage(const QJsonObject &response);
QByteArray ErrorResponseMessage(const QJsonValue &id, const QString &type, const Problem &problem);
QByteArray BatchResponseMessage(const QJsonValue &id, const QVector<QJsonObject> &results);

// A batch response written as its results come, so that its size is known at
// every step (the text BatchResponseMessage makes from the same results).
class BatchResponseWriter
{
public:
    explicit BatchResponseWriter(const QJsonValue &id);
    // The text `result` adds, for a check before Add.
    static QByteArray Piece(const QJsonObject &result);
    void Add(const QByteArray &piece);
    // The size of the message if it ended after the results added so far.
    qint64 Size() const;
    QByteArray Finish();

private:
    QByteArray text_;
    int count_ = 0;
};
QByteArray EventMessage(const QString &type, quint32 bit, const QJsonObject &data);

// Challenge-response authentication: the secret is base64(sha256(token + salt)),
// the answer base64(sha256(secret + challenge)). The token never crosses the wire.
QString AuthenticationAnswer(const QString &token, const QString &salt, const QString &challenge);
// Whether two secrets are equal, in a time that says nothing of where they differ.
bool SameSecret(const QByteArray &a, const QByteArray &b);
// Random text for salts and challenges.
QString RandomText();

} // namespace zq::api
