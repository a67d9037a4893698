/*
 * Encodes and checks the automation API's wire format. A client's text goes through
 * ParseClientMessage, which refuses repeated keys before Qt parses the text, checks the op/d
 * envelope, and then reads an Identify, a single request or a batch. Each request's type is looked
 * up in the static catalogue, and CheckParams checks its data against that entry's parameters. The
 * other functions build the server's messages (Hello, Identified, responses, batch responses
 * written piece by piece, events) and compute and compare the challenge answer.
 */
#include "ApiProtocol.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QSet>

#include <cmath>
#include <limits>
#include <vector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zq::api {

namespace {

// kMaxId also caps the type kept from a request and the authentication answer of an Identify.
constexpr int kMaxId = 256;         // characters of a string id
constexpr int kMaxAddress = 15;     // "255.255.255.255"
constexpr int kMaxProject = 200000; // characters of a project sent as text
constexpr qint64 kMaxCoordinate = 16384;

QJsonObject Envelope(Op op, const QJsonObject &d)
{
    return QJsonObject{{QStringLiteral("op"), int(op)}, {QStringLiteral("d"), d}};
}

QByteArray Text(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

Problem Fail(Status status, const QString &comment)
{
    return Problem{status, comment};
}

constexpr qint64 kMaxWhole = qint64(kMaxWholeNumber);
// The end of a batch response, after its results (see BatchResponseWriter).
constexpr char kBatchTail[] = R"(]},"op":9})";

// An id is a short string or a whole number; anything else is refused.
bool ValidId(const QJsonValue &id)
{
    // A string id may be up to kMaxId characters. Any other id must be a whole number within
    // ±kMaxWholeNumber, so 3 passes while 3.5, true or an object is refused.
    if (id.isString())
        return id.toString().size() <= kMaxId;
    qint64 unused = 0;
    return ReadWholeNumber(id, -kMaxWhole, kMaxWhole, &unused) == NumberCheck::Ok;
}

Problem ReadRequest(const QJsonValue &value, bool idRequired, RequestMessage *out)
{
    // Fields are read into out before any check can fail, so an error response can still carry the
    // request's type (cut to kMaxId characters) and its id.
    if (!value.isObject())
        return Fail(Status::MalformedMessage, QStringLiteral("a request is an object"));
    const QJsonObject o = value.toObject();
    const QJsonValue type = o.value(QStringLiteral("type"));
    if (type.isString())
        out->type = type.toString().left(kMaxId);
    const QJsonValue id = o.value(QStringLiteral("id"));
    // A present but malformed id is refused even in a batch, where ids are optional. A missing id
    // fails only when idRequired, as for a single request.
    if (!id.isUndefined()) {
        if (!ValidId(id))
            return Fail(
                Status::WrongType,
                QStringLiteral("\"id\" is a string of up to %1 characters or a whole number").arg(kMaxId));
        out->id = id;
    } else if (idRequired) {
        return Fail(Status::MissingField, QStringLiteral("\"id\" is missing"));
    }
    // The type's presence and kind are checked after the id, so a request without a usable type is
    // still answered under its id.
    if (type.isUndefined())
        return Fail(Status::MissingField, QStringLiteral("\"type\" is missing"));
    if (!type.isString())
        return Fail(Status::WrongType, QStringLiteral("\"type\" is a string"));
    const QJsonValue data = o.value(QStringLiteral("data"));
    // A null data counts as absent, so a request may send "data": null for no parameters.
    if (!data.isUndefined() && !data.isNull()) {
        if (!data.isObject())
            return Fail(Status::WrongType, QStringLiteral("\"data\" is an object"));
        out->data = data.toObject();
    }
    const RequestSpec *spec = FindRequest(out->type);
    if (!spec)
        return Fail(Status::UnknownRequest, QStringLiteral("no request named \"%1\"").arg(out->type));
    // Unknown and malformed parameters are reported by CheckParams; an empty Problem lets the
    // request run.
    return CheckParams(*spec, out->data);
}

} // namespace

// A value outside these cases gives an empty string.
QString StatusName(Status status)
{
    switch (status) {
    case Status::Success:
        return QStringLiteral("Success");
    case Status::NotIdentified:
        return QStringLiteral("NotIdentified");
    case Status::AlreadyIdentified:
        return QStringLiteral("AlreadyIdentified");
    case Status::MalformedMessage:
        return QStringLiteral("MalformedMessage");
    case Status::UnknownOp:
        return QStringLiteral("UnknownOp");
    case Status::MissingField:
        return QStringLiteral("MissingField");
    case Status::WrongType:
        return QStringLiteral("WrongType");
    case Status::OutOfRange:
        return QStringLiteral("OutOfRange");
    case Status::UnknownRequest:
        return QStringLiteral("UnknownRequest");
    case Status::BatchTooLong:
        return QStringLiteral("BatchTooLong");
    case Status::UnknownField:
        return QStringLiteral("UnknownField");
    case Status::NotRun:
        return QStringLiteral("NotRun");
    case Status::NoProcessor:
        return QStringLiteral("NoProcessor");
    case Status::WrongWorkingMode:
        return QStringLiteral("WrongWorkingMode");
    case Status::NotSent:
        return QStringLiteral("NotSent");
    case Status::Busy:
        return QStringLiteral("Busy");
    case Status::NotFound:
        return QStringLiteral("NotFound");
    case Status::InvalidProject:
        return QStringLiteral("InvalidProject");
    case Status::Refused:
        return QStringLiteral("Refused");
    case Status::RateLimited:
        return QStringLiteral("RateLimited");
    }
    return QString();
}

NumberCheck ReadWholeNumber(const QJsonValue &value, qint64 min, qint64 max, qint64 *out)
{
    // Any JSON value that is not a number, such as "5" or true, is NotWhole.
    if (!value.isDouble())
        return NumberCheck::NotWhole;
    const double d = value.toDouble();
    // Compared as doubles first: only a number known to fit is converted.
    if (!std::isfinite(d) || std::fabs(d) > kMaxWholeNumber || std::floor(d) != d)
        return NumberCheck::NotWhole;
    if (d < double(min) || d > double(max))
        return NumberCheck::OutOfRange;
    *out = qint64(d);
    return NumberCheck::Ok;
}

const QVector<RequestSpec> &RequestCatalogue()
{
    using P = Param;
    // Built once on first use and never changed, so FindRequest may hand out pointers into it for
    // the life of the program. String parameters take their min and max as character counts, and
    // numeric ones as inclusive bounds.
    static const QVector<RequestSpec> catalogue = {
        {"GetApiInfo", {}, false},
        {"GetProcessorList", {}, false},
        {"SetCurrentProcessor", {P{"address", P::String, 7, kMaxAddress}}, false},
        {"ReadBack", {}, false},
        {"GetState", {}, false},
        {"SetLayerEnabled", {P{"layer", P::Int, 1, 4}, P{"enabled", P::Bool}}, true},
        {"SetLayerGeometry",
         {P{"layer", P::Int, 1, 4}, P{"x", P::Int, 0, kMaxCoordinate}, P{"y", P::Int, 0, kMaxCoordinate},
          P{"width", P::Int, 1, kMaxCoordinate}, P{"height", P::Int, 1, kMaxCoordinate}},
         true},
        {"SetLayerInput",
         {P{"layer", P::Int, 1, 4}, P{"port", P::Int, 1, 6}, P{"channel", P::Int, 1, 3, false}},
         true},
        {"Take", {}, true},
        {"CutTake", {}, true},
        {"GroupTake", {P{"group", P::Int, 1, 4}}, true},
        {"FadeLayer", {P{"layer", P::Int, 1, 4}, P{"in", P::Bool}}, true},
        {"SetFreeze", {P{"frozen", P::Bool}}, true},
        {"LoadPreset", {P{"slot", P::Int, 1, 20}}, true},
        {"SavePreset", {P{"slot", P::Int, 1, 20}}, true},
        {"GroupLoadPreset", {P{"group", P::Int, 1, 4}, P{"slot", P::Int, 1, 20}}, true},
        {"SetOutputWindow",
         {P{"window", P::Int, 1, 6}, P{"enabled", P::Bool, 0, 0, false}, P{"x", P::Int, 0, 65535, false},
          P{"y", P::Int, 0, 65535, false}, P{"width", P::Int, 1, 65535, false},
          P{"height", P::Int, 1, 65535, false}},
         true},
        {"SetLayerPicture",
         {P{"layer", P::Int, 1, 4}, P{"brightness", P::Int, 0, 100, false},
          P{"contrast", P::Int, 0, 100, false}, P{"saturation", P::Int, 0, 100, false}},
         true},
        {"TestPatternOff", {}, true},
        {"SendProject", {P{"project", P::String, 1, kMaxProject}, P{"dryRun", P::Bool, 0, 0, false}}, true},
    };
    return catalogue;
}

const RequestSpec *FindRequest(const QString &type)
{
    // A linear search with an exact, case-sensitive match on the type name; anything not listed
    // gives null.
    for (const RequestSpec &spec : RequestCatalogue())
        if (type == QLatin1String(spec.type))
            return &spec;
    return nullptr;
}

namespace {

// True when an object of the JSON text has a key twice. Qt 5.15's parser
// loses the earlier value of a repeated key when that value is an object or
// an array, never freeing it: a client could grow the server with every
// message, before it has even identified. Such messages never reach it. A key
// written with an escape is counted as repeating, since its spelling says
// nothing of what it decodes to (no key of the API needs one). Not a
// validator: whatever else is wrong is for the parser to say.
bool RepeatsAKey(const QByteArray &text)
{
    struct Container {
        bool object;
        QSet<QByteArray> keys;
    };
    // One entry per open object or array. Only objects record keys, and each object has its own
    // key set, so the same key in sibling or nested objects is allowed.
    std::vector<Container> open;
    bool expectKey = false;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            open.push_back({c == '{', {}});
            // Right after '{' the next string is a key; after '[' it is a value.
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            // A stray closing bracket on an empty stack is ignored, and reporting it is left to
            // the parser.
            if (!open.empty())
                open.pop_back();
            expectKey = false;
        } else if (c == ',') {
            // A comma inside an object announces the next key; inside an array it does not.
            expectKey = !open.empty() && open.back().object;
        } else if (c == '"') {
            const int start = ++i;
            bool escaped = false;
            // The scan skips the character after each backslash, so an escaped quote does not end
            // the string. An unterminated string runs to the end of the text.
            for (; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            }
            // In {"a":1,"a":{}} the second "a" is found in the object's set and the text is
            // refused. In {"a":{"a":1}} the inner "a" goes into a new set and passes.
            if (expectKey && !open.empty()) {
                if (escaped)
                    return true;
                const QByteArray key = text.mid(start, i - start);
                if (open.back().keys.contains(key))
                    return true;
                open.back().keys.insert(key);
            }
            // After any string, the next string is a value until a comma or brace says otherwise;
            // colons are not looked at.
            expectKey = false;
        }
    }
    return false;
}

} // namespace

Problem CheckParams(const RequestSpec &spec, const QJsonObject &data)
{
    // Unknown keys are refused before any known one is checked, so {"layer":9,"x2":1} for
    // SetLayerEnabled reports UnknownField, not OutOfRange.
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool known = false;
        for (const Param &p : spec.params)
            known = known || it.key() == QLatin1String(p.name);
        if (!known)
            return Fail(Status::UnknownField, QStringLiteral("%1 takes no \"%2\"").arg(spec.type, it.key()));
    }
    // Parameters are then checked in catalogue order and the first failure is returned, so one
    // problem at most is reported per request.
    for (const Param &p : spec.params) {
        const QJsonValue v = data.value(QLatin1String(p.name));
        if (v.isUndefined()) {
            if (p.required)
                return Fail(Status::MissingField, QStringLiteral("\"%1\" is missing").arg(p.name));
            continue;
        }
        switch (p.kind) {
        case Param::Bool:
            if (!v.isBool())
                return Fail(Status::WrongType, QStringLiteral("\"%1\" is true or false").arg(p.name));
            break;
        case Param::Int: {
            qint64 n = 0;
            switch (ReadWholeNumber(v, p.min, p.max, &n)) {
            case NumberCheck::NotWhole:
                return Fail(Status::WrongType, QStringLiteral("\"%1\" is a whole number").arg(p.name));
            case NumberCheck::OutOfRange:
                // For example, "slot": 25 for LoadPreset gives OutOfRange with the comment "slot"
                // is 1 to 20.
                return Fail(Status::OutOfRange,
                            QStringLiteral("\"%1\" is %2 to %3").arg(p.name).arg(p.min).arg(p.max));
            case NumberCheck::Ok:
                break;
            }
            break;
        }
        case Param::String: {
            if (!v.isString())
                return Fail(Status::WrongType, QStringLiteral("\"%1\" is a string").arg(p.name));
            const int n = v.toString().size();
            // Length counts UTF-16 code units of the QString, so for SetCurrentProcessor any
            // address of 7 to 15 characters passes this check, whatever its content.
            if (n < p.min || n > p.max)
                return Fail(
                    Status::OutOfRange,
                    QStringLiteral("\"%1\" has %2 to %3 characters").arg(p.name).arg(p.min).arg(p.max));
            break;
        }
        }
    }
    return {};
}

ClientMessage ParseClientMessage(const QByteArray &text)
{
    ClientMessage m;
    if (RepeatsAKey(text)) {
        m.problem = Fail(Status::MalformedMessage,
                         QStringLiteral("an object repeats a key, or writes one with an escape"));
        return m;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // A valid JSON array at the top level is also refused, with its own comment.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        m.problem = Fail(Status::MalformedMessage, error.error != QJsonParseError::NoError
                                                       ? error.errorString()
                                                       : QStringLiteral("a message is an object"));
        return m;
    }
    const QJsonObject o = doc.object();
    const QJsonValue opValue = o.value(QStringLiteral("op"));
    const QJsonValue dValue = o.value(QStringLiteral("d"));
    // An Identify is known by its op alone, so that a malformed one is told
    // from a message that is no Identify at all.
    if (opValue.isDouble() && opValue.toDouble() == int(Op::Identify))
        m.op = Op::Identify;
    if (!opValue.isDouble() || !dValue.isObject()) {
        m.problem =
            Fail(Status::MalformedMessage, QStringLiteral("a message is {\"op\": number, \"d\": object}"));
        return m;
    }
    const QJsonObject d = dValue.toObject();
    const double op = opValue.toDouble();
    if (m.op == Op::Identify) {
        qint64 api = 0;
        // The version must be a whole number in int range. A missing api reads as NotWhole and is
        // reported as MissingField; a string api is reported as WrongType.
        switch (ReadWholeNumber(d.value(QStringLiteral("api")), std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max(), &api)) {
        case NumberCheck::NotWhole:
            m.problem = Fail(d.contains(QStringLiteral("api")) ? Status::WrongType : Status::MissingField,
                             QStringLiteral("\"api\" is the version number"));
            return m;
        case NumberCheck::OutOfRange:
            m.problem = Fail(Status::OutOfRange, QStringLiteral("\"api\" is the version number"));
            return m;
        case NumberCheck::Ok:
            break;
        }
        m.api = int(api);
        const QJsonValue auth = d.value(QStringLiteral("authentication"));
        if (!auth.isUndefined()) {
            // An authentication longer than kMaxId characters gets the same WrongType status as a
            // non-string.
            if (!auth.isString() || auth.toString().size() > kMaxId) {
                m.problem = Fail(Status::WrongType, QStringLiteral("\"authentication\" is a string"));
                return m;
            }
            m.authentication = auth.toString();
        }
        const QJsonValue events = d.value(QStringLiteral("events"));
        if (!events.isUndefined()) {
            qint64 mask = 0;
            // events must be a whole number from 0 to 0xFFFFFFFF. Bits outside kEventAll are
            // dropped rather than refused.
            if (ReadWholeNumber(events, 0, 0xFFFFFFFF, &mask) != NumberCheck::Ok) {
                m.problem = Fail(Status::WrongType, QStringLiteral("\"events\" is a bit mask"));
                return m;
            }
            m.events = quint32(mask) & kEventAll;
        }
        return m;
    }
    if (op == int(Op::Request)) {
        m.op = Op::Request;
        RequestMessage r;
        // A single request must have an id. Its check result is also the message's problem, so a
        // bad request fails the whole message.
        r.problem = ReadRequest(d, true, &r);
        m.problem = r.problem;
        m.requests.append(r);
        return m;
    }
    if (op == int(Op::RequestBatch)) {
        m.op = Op::RequestBatch;
        const QJsonValue id = d.value(QStringLiteral("id"));
        // The batch's own id is required, even though the ids of its requests are not.
        if (id.isUndefined() || !ValidId(id)) {
            m.problem = Fail(id.isUndefined() ? Status::MissingField : Status::WrongType,
                             QStringLiteral("a batch has an \"id\""));
            return m;
        }
        m.batchId = id;
        const QJsonValue halt = d.value(QStringLiteral("haltOnFailure"));
        if (!halt.isUndefined() && !halt.isBool()) {
            m.problem = Fail(Status::WrongType, QStringLiteral("\"haltOnFailure\" is true or false"));
            return m;
        }
        // haltOnFailure is false when absent.
        m.haltOnFailure = halt.toBool(false);
        const QJsonValue list = d.value(QStringLiteral("requests"));
        if (!list.isArray()) {
            m.problem = Fail(list.isUndefined() ? Status::MissingField : Status::WrongType,
                             QStringLiteral("\"requests\" is an array"));
            return m;
        }
        const QJsonArray requests = list.toArray();
        // A batch over kMaxBatchRequests is refused whole, before any of its requests is read.
        if (requests.size() > kMaxBatchRequests) {
            m.problem = Fail(Status::BatchTooLong,
                             QStringLiteral("a batch holds at most %1 requests").arg(kMaxBatchRequests));
            return m;
        }
        // Each request is checked on its own: the batch answers each with its
        // own status, and a malformed one never stops the check of the others.
        for (const QJsonValue &v : requests) {
            RequestMessage r;
            r.problem = ReadRequest(v, false, &r);
            m.requests.append(r);
        }
        return m;
    }
    // Any other op, including a server-side op such as Hello, is UnknownOp.
    m.problem = Fail(Status::UnknownOp, QStringLiteral("op %1 is not one a client sends").arg(op));
    return m;
}

QByteArray HelloMessage(const QString &server, const QString &challenge, const QString &salt)
{
    QJsonObject d{{QStringLiteral("api"), kApiVersion}, {QStringLiteral("server"), server}};
    // The authentication object is included only when a challenge is given, and the salt travels
    // beside it.
    if (!challenge.isEmpty())
        d.insert(QStringLiteral("authentication"),
                 QJsonObject{{QStringLiteral("challenge"), challenge}, {QStringLiteral("salt"), salt}});
    return Text(Envelope(Op::Hello, d));
}

QByteArray IdentifiedMessage()
{
    return Text(Envelope(Op::Identified, QJsonObject{{QStringLiteral("api"), kApiVersion}}));
}

QJsonObject ResponseObject(const RequestMessage &request, const Problem &status, const QJsonObject &data)
{
    // An empty comment is replaced by the status's name.
    QJsonObject r{{QStringLiteral("type"), request.type},
                  {QStringLiteral("status"),
                   QJsonObject{{QStringLiteral("ok"), status.Ok()},
                               {QStringLiteral("code"), int(status.status)},
                               {QStringLiteral("comment"),
                                status.comment.isEmpty() ? StatusName(status.status) : status.comment}}}};
    // An undefined or null id is left out, so an error about a message without an id carries no id
    // key.
    if (!request.id.isUndefined() && !request.id.isNull())
        r.insert(QStringLiteral("id"), request.id);
    if (!data.isEmpty())
        r.insert(QStringLiteral("data"), data);
    return r;
}

QByteArray ResponseMessage(const QJsonObject &response)
{
    return Text(Envelope(Op::RequestResponse, response));
}

QByteArray ErrorResponseMessage(const QJsonValue &id, const QString &type, const Problem &problem)
{
    RequestMessage r;
    r.id = id;
    r.type = type;
    // Lets a caller answer with a status alone, without a parsed request.
    return ResponseMessage(ResponseObject(r, problem, {}));
}

QByteArray BatchResponseMessage(const QJsonValue &id, const QVector<QJsonObject> &results)
{
    BatchResponseWriter writer(id);
    for (const QJsonObject &r : results)
        writer.Add(BatchResponseWriter::Piece(r));
    return writer.Finish();
}

BatchResponseWriter::BatchResponseWriter(const QJsonValue &id)
{
    // The envelope's keys in the order QJsonDocument writes them ("d" before
    // "op", "id" before "results"), the id as it writes it.
    const QByteArray idText = QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact);
    text_ = R"({"d":{"id":)" + idText.mid(1, idText.size() - 2) + R"(,"results":[)";
}

QByteArray BatchResponseWriter::Piece(const QJsonObject &result)
{
    return Text(result);
}

void BatchResponseWriter::Add(const QByteArray &piece)
{
    // A comma goes before every piece but the first.
    if (count_++ > 0)
        text_ += ',';
    text_ += piece;
}

qint64 BatchResponseWriter::Size() const
{
    // sizeof counts the tail's terminating zero, hence the minus 1. The result is the length the
    // text would have if it were finished now.
    return text_.size() + qint64(sizeof kBatchTail) - 1;
}

QByteArray BatchResponseWriter::Finish()
{
    text_ += kBatchTail;
    return text_;
}

QByteArray EventMessage(const QString &type, quint32 bit, const QJsonObject &data)
{
    // The subscription bit travels as the event's intent.
    return Text(Envelope(Op::Event, QJsonObject{{QStringLiteral("type"), type},
                                                {QStringLiteral("intent"), qint64(bit)},
                                                {QStringLiteral("data"), data}}));
}

QString AuthenticationAnswer(const QString &token, const QString &salt, const QString &challenge)
{
    // Two rounds of SHA-256: the token and salt hash to a base64 secret, which is hashed with the
    // challenge and base64-encoded again, giving a 44-character answer.
    const QByteArray secret =
        QCryptographicHash::hash((token + salt).toUtf8(), QCryptographicHash::Sha256).toBase64();
    return QString::fromLatin1(
        QCryptographicHash::hash(secret + challenge.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

bool SameSecret(const QByteArray &a, const QByteArray &b)
{
    // Every byte of the longer one is looked at, whatever differs where.
    const int n = std::max(a.size(), b.size());
    // A length difference alone makes diff non-zero, and the shorter value reads as zero past its
    // end. So "ab" and "ab" followed by a zero byte still differ.
    unsigned diff = unsigned(a.size() ^ b.size());
    for (int i = 0; i < n; ++i) {
        const unsigned x = i < a.size() ? quint8(a[i]) : 0u;
        const unsigned y = i < b.size() ? quint8(b[i]) : 0u;
        diff |= x ^ y;
    }
    return diff == 0;
}

QString RandomText()
{
    // 32 bytes from the system generator, base64-encoded to 44 characters.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator *g = QRandomGenerator::system();
    for (char &b : bytes)
        b = char(g->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace zq::api
