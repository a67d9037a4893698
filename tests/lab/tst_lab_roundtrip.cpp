// Round trips through zq770ctl against zq770-sim processes in lab hosts: a
// read-back must show the processor's own state, and a project saved from one
// processor and sent to another must arrive there in every field it carries.

#include "Lab.h"

#include "MachineDataJson.h"
#include "ProjectFile.h"
#include "SimDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

namespace {

const QString kFirst = QStringLiteral("192.168.1.5");
const QString kSecond = QStringLiteral("192.168.1.6");
constexpr int kCtlTimeoutMs = 60000;
constexpr int kSimStartMs = 500;

// ---- JSON pointer paths; "*" stands for every index or key at its place ----

QJsonValue At(const QJsonValue &root, const QString &path)
{
    QJsonValue v = root;
    for (const QString &key : path.split('/', Qt::SkipEmptyParts))
        v = v.isArray() ? v.toArray().at(key.toInt()) : v.toObject().value(key);
    return v;
}

void Expand(const QJsonValue &v, const QStringList &rest, const QString &done, QStringList &out)
{
    if (rest.isEmpty()) {
        out.append(done);
        return;
    }
    const QString head = rest.first();
    const QStringList tail = rest.mid(1);
    if (head != QLatin1String("*")) {
        Expand(v.isArray() ? v.toArray().at(head.toInt()) : v.toObject().value(head), tail, done + '/' + head,
               out);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i)
            Expand(a.at(i), tail, done + '/' + QString::number(i), out);
    } else {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            Expand(it.value(), tail, done + '/' + it.key(), out);
    }
}

QStringList Expand(const QJsonValue &root, const QStringList &patterns)
{
    QStringList out;
    for (const QString &pattern : patterns)
        Expand(root, pattern.split('/', Qt::SkipEmptyParts), QString(), out);
    return out;
}

bool Matches(const QString &pattern, const QString &path)
{
    const QStringList p = pattern.split('/', Qt::SkipEmptyParts);
    const QStringList q = path.split('/', Qt::SkipEmptyParts);
    if (p.size() != q.size())
        return false;
    for (int i = 0; i < p.size(); ++i)
        if (p[i] != QLatin1String("*") && p[i] != q[i])
            return false;
    return true;
}

bool MatchesAny(const QStringList &patterns, const QString &path)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const QString &p) { return Matches(p, path); });
}

QString Text(const QJsonValue &v)
{
    if (v.isString())
        return '"' + v.toString() + '"';
    if (v.isUndefined())
        return QStringLiteral("(missing)");
    return QString::number(v.toDouble());
}

// Every leaf where the two documents differ, as "path: a != b".
void Differences(const QJsonValue &a, const QJsonValue &b, const QString &path, QStringList &out)
{
    if (a.isObject() && b.isObject()) {
        QStringList keys = a.toObject().keys() + b.toObject().keys();
        keys.removeDuplicates();
        for (const QString &k : keys)
            Differences(a.toObject().value(k), b.toObject().value(k), path + '/' + k, out);
    } else if (a.isArray() && b.isArray()) {
        const int n = qMax(a.toArray().size(), b.toArray().size());
        for (int i = 0; i < n; ++i)
            Differences(a.toArray().at(i), b.toArray().at(i), path + '/' + QString::number(i), out);
    } else if (a != b) {
        out.append(QStringLiteral("%1: %2 != %3").arg(path, Text(a), Text(b)));
    }
}

QString PathOf(const QString &difference)
{
    return difference.left(difference.indexOf(':'));
}

// ---- what a project file carries ----

// Every field of MachineData that a project file holds.
QStringList ProjectFields()
{
    QStringList f{"/SystemWork", "/BrightLevel", "/GenLock", "/GammaMode", "/GammaValue", "/Freeze"};
    for (const char *field : {"PortNum", "ActId", "ChnlId/*", "InputType/*", "Name"})
        f << QStringLiteral("/PortCfg/*/%1").arg(field);
    f << "/InputTile/*/Name";
    // Only for the ports with an input board (see BoardedCropsOnly).
    for (const char *field : {"OnOff", "HS", "VS", "HAct", "VAct"})
        f << QStringLiteral("/InputCrop/*/%1/*/*").arg(field);

    const struct {
        const char *set;
        const char *index;
    } sets[] = {{"MosaicLayer", "*"}, {"SwitchLayer", "*/*"}, {"BackupLayer", "*"}};
    const QMap<QString, QStringList> records{
        {"Layer",
         {"OnOff", "LogoOnOff", "GId", "AId", "TileEnable", "TId", "Rotation", "Alpha", "BMain", "HS", "VS",
          "HAct", "VAct"}},
        {"Zoom", {"OnOff", "HS", "VS", "HAct", "VAct", "HRang", "VRang"}},
        {"Chroma", {"OnOff", "Mode", "MinR", "MaxR", "MinG", "MaxG", "MinB", "MaxB"}},
        {"Picture",
         {"Brightness", "Contrast", "Saturation", "ColorTempMode", "ColorTempR", "ColorTempG",
          "ColorTempB"}}};
    for (const auto &s : sets) {
        f << QStringLiteral("/%1/DurationTime").arg(s.set);
        for (auto it = records.begin(); it != records.end(); ++it)
            for (const QString &field : it.value())
                f << QStringLiteral("/%1/%2/%3/%4").arg(s.set, it.key(), s.index, field);
    }

    for (const char *field :
         {"OnOff", "Id", "HS", "VS", "HAct", "VAct", "MosaicHS", "MosaicVS", "MosaicHAct", "MosaicVAct"})
        f << QStringLiteral("/M_OutputData/M_OPDisplayCfg/*/%1").arg(field);
    for (const char *field :
         {"ResoId", "HAct", "VAct", "Fps", "HTotal", "VTotal", "HSync", "VSync", "HBp", "VBp"})
        f << QStringLiteral("/M_OutputData/ResoCfg/%1").arg(field);
    f << "/M_OutputData/OutputMode";
    for (const char *field : {"ColorSpace", "ColorDepth", "RgbRange"})
        f << QStringLiteral("/M_OutputData/HdmiCfg/%1").arg(field);
    for (const char *field :
         {"Year", "Month", "Day", "Hour", "Min", "Sec", "TaskOption", "TaskPresetId", "TaskPried"})
        f << QStringLiteral("/Task/*/%1").arg(field);
    f << "/PresetName/*/*";
    return f;
}

// The processor's input hardware: written to the file, never loaded from it.
const QStringList kHardware{"/PortCfg/*/PortNum", "/PortCfg/*/ActId", "/PortCfg/*/ChnlId/*",
                            "/PortCfg/*/InputType/*"};

// Names live only in the application: no command and no report carries them.
const QStringList kNames{"/PortCfg/*/Name", "/InputTile/*/Name", "/PresetName/*/*"};

// No report carries the chroma key mode.
const QStringList kChromaMode{"/MosaicLayer/Chroma/*/Mode", "/SwitchLayer/Chroma/*/*/Mode",
                              "/BackupLayer/Chroma/*/Mode"};

// Carried by the file, but not by the commands that send a project
// (SEND_ALLCFGCMD and the four batches): the freeze state (the command's P7
// is 0 and freezing is a toggle of its own), the HDMI settings, the take
// times, and the chroma key mode (the chroma command has no byte for it).
const QStringList kNotSent = QStringList{"/Freeze",
                                         "/M_OutputData/HdmiCfg/ColorSpace",
                                         "/M_OutputData/HdmiCfg/ColorDepth",
                                         "/M_OutputData/HdmiCfg/RgbRange",
                                         "/MosaicLayer/DurationTime",
                                         "/SwitchLayer/DurationTime",
                                         "/BackupLayer/DurationTime"} +
                             kChromaMode;

// Fields that the reports derive from a record's place (a window's index, a
// switch layer's group): every processor holds the same values there.
const QStringList kByPlace{"/M_OutputData/M_OPDisplayCfg/*/Id", "/SwitchLayer/Layer/*/*/BMain"};

// A project holds the crops of the ports that have an input board only.
QStringList BoardedCropsOnly(const QStringList &paths, const QJsonObject &state)
{
    QStringList out;
    for (const QString &path : paths) {
        const QStringList parts = path.split('/', Qt::SkipEmptyParts);
        if (parts.first() == QLatin1String("InputCrop") &&
            At(state, QStringLiteral("/PortCfg/%1/PortNum").arg(parts[1])).toInt() == 0)
            continue;
        out.append(path);
    }
    return out;
}

// ---- a second state that differs from the factory state in every carried field ----

template <typename F> void EachLayer(MachineData &m, F f)
{
    for (int l = 0; l < kMosaicLayerCount; ++l)
        f(m.MosaicLayer.Layer[l], m.MosaicLayer.Zoom[l], m.MosaicLayer.Chroma[l], m.MosaicLayer.Picture[l]);
    for (int g = 0; g < kSwitchGroupCount; ++g)
        for (int l = 0; l < kSwitchLayerCount; ++l)
            f(m.SwitchLayer.Layer[g][l], m.SwitchLayer.Zoom[g][l], m.SwitchLayer.Chroma[g][l],
              m.SwitchLayer.Picture[g][l]);
    for (int l = 0; l < kBackupLayerCount; ++l)
        f(m.BackupLayer.Layer[l], m.BackupLayer.Zoom[l], m.BackupLayer.Chroma[l], m.BackupLayer.Picture[l]);
}

MachineData OtherState()
{
    MachineData m = sim::BelievableMachineData();
    m.SystemWork = WORKMODE_SWITCH;
    m.BrightLevel += 23;
    m.GammaMode += 1;
    m.GammaValue += 22;
    m.GenLock = 2;
    m.Freeze = 1;
    for (int p = 0; p < kPortCount; ++p) {
        m.PortCfg[p].Name = QStringLiteral("Stage %1").arg(p);
        InputCropRecord &c = m.InputCrop[p];
        for (int h = 0; h < kRowCount; ++h) {
            for (int s = 0; s < kChannelCount; ++s) {
                c.OnOff[h][s] = 1;
                c.HS[h][s] += 16;
                c.VS[h][s] += 8;
                c.HAct[h][s] -= 32;
                c.VAct[h][s] -= 16;
            }
        }
    }
    m.InputTile[0].Name = QStringLiteral("Wall <left>");
    m.InputTile[1].Name = QStringLiteral("Wall & right");
    EachLayer(m, [](LayerCfg &l, ZoomCfg &z, ChromaCfg &k, PictureCfg &p) {
        l.OnOff ^= 1;
        l.LogoOnOff ^= 1;
        l.GId = quint8((l.GId + 1) % kPortCount);
        l.AId += 1;
        l.TileEnable ^= 1;
        l.TId ^= 1;
        l.Rotation = (l.Rotation + 3) % 8;
        l.Alpha = quint8(l.Alpha / 2);
        l.HS += 10;
        l.VS += 20;
        l.HAct -= 30;
        l.VAct -= 40;
        z.OnOff ^= 1;
        z.HS += 4;
        z.VS += 6;
        z.HAct -= 8;
        z.VAct -= 10;
        z.HRang -= 12;
        z.VRang -= 14;
        k.OnOff ^= 1;
        k.Mode += 2;
        k.MinR += 1;
        k.MaxR -= 1;
        k.MinG -= 2;
        k.MaxG -= 2;
        k.MinB += 3;
        k.MaxB += 3;
        p.Brightness += 7;
        p.Contrast -= 9;
        p.Saturation += 11;
        p.ColorTempMode = (p.ColorTempMode + 1) % 4;
        p.ColorTempR -= 20;
        p.ColorTempG += 20;
        p.ColorTempB -= 30;
    });
    // The role of a layer in the mosaic and backup sets; in the switch set
    // BMain is the layer's group, which the reports carry as its place.
    for (LayerCfg &l : m.MosaicLayer.Layer)
        l.BMain ^= 1;
    for (LayerCfg &l : m.BackupLayer.Layer)
        l.BMain ^= 1;
    m.MosaicLayer.DurationTime += 3;
    m.SwitchLayer.DurationTime += 3;
    m.BackupLayer.DurationTime += 3;

    OutputData &o = m.M_OutputData;
    for (int i = 0; i < kOutputWindowCount; ++i) {
        OutputWindowCfg &w = o.M_OPDisplayCfg[i];
        w.OnOff ^= 1;
        w.HS += 2;
        w.VS += 4;
        w.HAct -= 8;
        w.VAct -= 16;
        w.MosaicHS += 100;
        w.MosaicVS += 200;
        w.MosaicHAct -= 300;
        w.MosaicVAct -= 400;
    }
    o.ResoCfg = ResolutionCfg{12, 1280, 720, 5000, 1650, 40, 220, 750, 6, 20};
    o.OutputMode = OUTPUTMODE_TWO;
    o.HdmiCfg.ColorSpace = 1;
    o.HdmiCfg.ColorDepth = 2;
    o.HdmiCfg.RgbRange = 1;
    for (TaskRecord &t : m.Task) {
        t.Year += 1;
        t.Month = quint8(t.Month % 12 + 1);
        t.Day += 3;
        t.Hour = quint8((t.Hour + 5) % 24);
        t.Min = quint8((t.Min + 15) % 60);
        t.Sec = quint8((t.Sec + 30) % 60);
        t.TaskOption += 1;
        t.TaskPresetId += 4;
        t.TaskPried += 60;
    }
    for (int g = 0; g < kPresetModeCount; ++g)
        for (int i = 0; i < kPresetCount; ++i)
            m.PresetName[g][i] = QStringLiteral("Show %1-%2").arg(g).arg(i);
    return m;
}

} // namespace

class TestLabRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readbackShowsTheProcessorsOwnState_data();
    void readbackShowsTheProcessorsOwnState();
    void projectSentToAnotherProcessorArrivesInEveryField();

private:
    // Runs zq770ctl here, in the PC host; its standard output.
    QByteArray Ctl(const QStringList &args);
    QJsonObject Readback(const QString &ip);
    QJsonObject Dump(const QString &ip);

    Lab lab;
    QTemporaryDir dir;
    QMap<QString, QProcess *> sims; // by address
    QMap<QString, QString> dumps;   // by address
};

void TestLabRoundTrip::initTestCase()
{
    if (!lab.IsUp())
        QSKIP("not inside a lab");
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(BuiltProgram("ZQ_CTL")), "zq770ctl is not built");

    const QString other = dir.filePath("other.OPrj");
    QString error;
    QVERIFY2(SaveProject(other, OtherState(), &error), qPrintable(error));

    const struct {
        QString host;
        QString ip;
        QStringList extra;
    } hosts[] = {{"sim1", kFirst, {}}, {"sim2", kSecond, {"--state", other}}};
    for (const auto &h : hosts) {
        dumps[h.ip] = dir.filePath(h.host + ".json");
        sims[h.ip] = lab.Start(
            h.host, BuiltProgram("ZQ_SIM"),
            QStringList{"--ip", h.ip, "--mac", "02:00:00:00:01:0" + h.host.right(1), "--dump", dumps[h.ip]} +
                h.extra);
    }
    QTest::qWait(kSimStartMs);
    for (QProcess *p : qAsConst(sims))
        QCOMPARE(p->state(), QProcess::Running);
}

QByteArray TestLabRoundTrip::Ctl(const QStringList &args)
{
    QProcess ctl;
    ctl.start(BuiltProgram("ZQ_CTL"), args + QStringList{"--timeout", "20"});
    if (!ctl.waitForFinished(kCtlTimeoutMs)) {
        ctl.kill();
        ctl.waitForFinished();
    }
    const QByteArray err = ctl.readAllStandardError();
    if (ctl.exitStatus() != QProcess::NormalExit || ctl.exitCode() != 0) {
        // Only the client's own complaints, not its debug log.
        for (const QByteArray &line : err.split('\n'))
            if (line.startsWith("zq770ctl:"))
                qWarning("%s", line.constData());
        qWarning("zq770ctl %s failed (%d)", qPrintable(args.join(' ')), ctl.exitCode());
        return {};
    }
    return ctl.readAllStandardOutput();
}

QJsonObject TestLabRoundTrip::Readback(const QString &ip)
{
    return QJsonDocument::fromJson(Ctl({"readback", "--ip", ip, "--json"})).object();
}

QJsonObject TestLabRoundTrip::Dump(const QString &ip)
{
    const QString path = dumps.value(ip);
    QFile::remove(path);
    ::kill(pid_t(sims.value(ip)->processId()), SIGUSR2);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < 3000)
        QTest::qWait(20);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void TestLabRoundTrip::readbackShowsTheProcessorsOwnState_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QStringList>("unreported");

    QTest::newRow("factory state") << kFirst << QStringList();
    // The simulator keeps the names of the project it started from; a
    // processor has none to report, and no report carries the chroma key mode.
    QTest::newRow("state from a project") << kSecond << kNames + kChromaMode;
}

void TestLabRoundTrip::readbackShowsTheProcessorsOwnState()
{
    QFETCH(QString, ip);
    QFETCH(QStringList, unreported);

    const QJsonObject read = Readback(ip);
    QVERIFY2(!read.isEmpty(), "no read-back");
    const QJsonObject own = Dump(ip);
    QVERIFY2(!own.isEmpty(), "no dump");

    QStringList differences;
    Differences(read, own, QString(), differences);
    QStringList unexpected;
    QMap<QString, QStringList> expected; // by pattern
    for (const QString &d : qAsConst(differences)) {
        const auto pattern = std::find_if(unreported.begin(), unreported.end(),
                                          [&](const QString &p) { return Matches(p, PathOf(d)); });
        if (pattern != unreported.end())
            expected[*pattern].append(d);
        else
            unexpected.append(d);
    }
    for (auto it = expected.begin(); it != expected.end(); ++it)
        qInfo("not reported, %d fields like %s", int(it.value().size()), qPrintable(it.value().first()));
    QVERIFY2(unexpected.isEmpty(), qPrintable("read-back != processor state:\n" + unexpected.join('\n')));
}

void TestLabRoundTrip::projectSentToAnotherProcessorArrivesInEveryField()
{
    const QString file = dir.filePath("first.OPrj");
    QVERIFY(!Ctl({"save-project", "--ip", kFirst, file}).isEmpty());
    MachineData loaded;
    QString error;
    QVERIFY2(LoadProject(file, loaded, &error), qPrintable(error));
    const QJsonObject project = MachineDataToJson(loaded);
    const QJsonObject first = Dump(kFirst);
    const QJsonObject before = Dump(kSecond);
    QVERIFY(!first.isEmpty() && !before.isEmpty());

    const QStringList carried = BoardedCropsOnly(Expand(first, ProjectFields()), first);
    QStringList sent;
    for (const QString &path : carried)
        if (!MatchesAny(kHardware + kNames + kNotSent, path))
            sent.append(path);

    // The file holds the first processor's state; the second one differs from
    // it in every field that is sent, so that each one is seen to arrive.
    for (const QString &path : carried) {
        if (MatchesAny(kHardware, path))
            continue; // the loader keeps the record's own hardware by design
        QVERIFY2(At(project, path) == At(first, path),
                 qPrintable(QStringLiteral("saved %1: %2, processor %3")
                                .arg(path, Text(At(project, path)), Text(At(first, path)))));
    }
    for (const QString &path : qAsConst(sent)) {
        if (MatchesAny(kByPlace, path))
            continue;
        QVERIFY2(At(before, path) != At(project, path),
                 qPrintable("the second processor already holds " + path + " = " + Text(At(before, path))));
    }

    qInfo("%d fields carried, %d of them sent", int(carried.size()), int(sent.size()));

    QVERIFY(!Ctl({"send-project", "--ip", kSecond, file}).isEmpty());
    const QJsonObject read = Readback(kSecond);
    const QJsonObject after = Dump(kSecond);
    QVERIFY(!read.isEmpty() && !after.isEmpty());

    QStringList wrong;
    for (const QString &path : qAsConst(sent))
        if (At(read, path) != At(project, path))
            wrong << QStringLiteral("%1: read back %2, project %3")
                         .arg(path, Text(At(read, path)), Text(At(project, path)));
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + " fields:\n" + wrong.join('\n')));

    // What sending a project does not carry stays on the processor as it was.
    QStringList changed;
    for (const QString &path : Expand(after, kNotSent + kNames + kHardware))
        if (At(after, path) != At(before, path))
            changed
                << QStringLiteral("%1: %2 -> %3").arg(path, Text(At(before, path)), Text(At(after, path)));
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
}

QTEST_GUILESS_MAIN(TestLabRoundTrip)
#include "tst_lab_roundtrip.moc"
