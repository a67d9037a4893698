// Fuzz target for the project loader. Whatever the bytes, loading must not
// crash, must not touch a field no project element carries, and what it did
// load must come back unchanged through a save and a second load.
//
// The save and second load cost twenty times what the first load does, and
// most mutated files load into a record already seen (the mutation broke the
// XML before the first element it touched, or hit a value the loader clamps).
// Saving and loading are pure functions of the record, so each distinct record
// goes through the round trip once. The common path allocates nothing of its
// own: under AddressSanitizer every allocation lands on fresh pages.

#include "ProjectFile.h"
#include "project_fields.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <unordered_set>

namespace {

using project_fields::NoPath;
using project_fields::Value;

const MachineData &Baseline()
{
    static const MachineData baseline = [] {
        MachineData d;
        project_fields::FillLoadable(d, 1);
        d.PortCfg[4].PortNum = 0;
        return d;
    }();
    return baseline;
}

const std::vector<Value> &BaselineValues()
{
    static const std::vector<Value> values = project_fields::Values(Baseline());
    return values;
}

enum class Check { NotCarried, RoundTrip, Free };

// What each field, in walking order, must satisfy.
const std::vector<Check> &Checks()
{
    static const std::vector<Check> checks = [] {
        std::vector<Check> list;
        for (const QString &name : project_fields::FieldNames()) {
            // A port without a board keeps no crop in the file, whatever the
            // fuzzed file said about it.
            const int port = project_fields::PortOf(name);
            if (!project_fields::IsCarried(name))
                list.push_back(Check::NotCarried);
            else if (port >= 0 && Baseline().PortCfg[port].PortNum == 0)
                list.push_back(Check::Free);
            else
                list.push_back(Check::RoundTrip);
        }
        return list;
    }();
    return checks;
}

[[noreturn]] void Fail(const char *what, size_t field, const Value &got, const Value &expected)
{
    std::fprintf(stderr, "%s: %s is %lld \"%s\", expected %lld \"%s\"\n", what,
                 qUtf8Printable(project_fields::FieldNames().at(int(field))), got.number,
                 qUtf8Printable(got.text), expected.number, qUtf8Printable(expected.text));
    std::abort();
}

constexpr quint64 kFnvOffset = 14695981039346656037ull;
constexpr quint64 kFnvPrime = 1099511628211ull;

// Checks the fields no element carries against the baseline and returns a
// fingerprint of every value (64 bits: a collision only skips a round trip),
// in one walk that builds no Value.
quint64 CheckNotCarried(const MachineData &loaded)
{
    const std::vector<Value> &baseline = BaselineValues();
    const std::vector<Check> &checks = Checks();
    size_t i = 0;
    quint64 h = kFnvOffset;
    project_fields::ForEachField<NoPath>(loaded, [&](const NoPath &, const auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString>) {
            if (checks[i] == Check::NotCarried && field != baseline[i].text)
                Fail("not carried but changed", i, Value{0, field}, baseline[i]);
            h = (h ^ qHash(field)) * kFnvPrime;
        } else {
            if (checks[i] == Check::NotCarried && qint64(field) != baseline[i].number)
                Fail("not carried but changed", i, Value{qint64(field), QString()}, baseline[i]);
            h = (h ^ quint64(qint64(field))) * kFnvPrime;
        }
        ++i;
    });
    return h;
}

// True the first time a record with this fingerprint is seen. The set is
// emptied now and then so that a long run keeps its memory bounded.
bool FirstTimeSeen(quint64 fingerprint)
{
    static std::unordered_set<quint64> seen;
    constexpr size_t kMaxRemembered = size_t(1) << 22;
    if (seen.size() >= kMaxRemembered)
        seen.clear();
    return seen.insert(fingerprint).second;
}

MachineData Load(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    MachineData d = Baseline();
    LoadProject(&buffer, d);
    return d;
}

} // namespace

// An execution frees what it allocates. AddressSanitizer's default quarantine
// of 256 MB hands every allocation pages never touched before, and the page
// faults took half of each execution; 16 MB still holds what a few hundred
// executions free, so a use after free is caught all the same.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<Check> &checks = Checks();

    const MachineData loaded = Load(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!FirstTimeSeen(CheckNotCarried(loaded)))
        return 0;

    const std::vector<Value> first = project_fields::Values(loaded);
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    QString error;
    if (!SaveProject(&out, loaded, &error)) {
        std::fprintf(stderr, "save failed: %s\n", qUtf8Printable(error));
        std::abort();
    }
    const std::vector<Value> second = project_fields::Values(Load(saved));
    for (size_t i = 0; i < second.size(); ++i) {
        if (checks[i] == Check::RoundTrip && second[i] != first[i])
            Fail("changed by a save and a load", i, second[i], first[i]);
    }
    return 0;
}
