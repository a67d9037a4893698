// Fuzz target for the project loader. Whatever the bytes, loading must not
// crash, must not touch a field no project element carries, and what it did
// load must come back unchanged through a save and a second load.

#include "ProjectFile.h"
#include "project_fields.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<Value> baseline = project_fields::Values(Baseline());
    const std::vector<Check> &checks = Checks();

    const MachineData loaded = Load(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const std::vector<Value> first = project_fields::Values(loaded);
    for (size_t i = 0; i < first.size(); ++i) {
        if (checks[i] == Check::NotCarried && first[i] != baseline[i])
            Fail("not carried but changed", i, first[i], baseline[i]);
    }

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
