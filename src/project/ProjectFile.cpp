/*
 * Saves and loads a processor's MachineData record as an XML project file, and copies changed
 * values between records, all through one template walk, WalkProject, which names every value the
 * file carries. The walk calls Group, Number, Flag, SavedOnly and Text on a visitor. ProjectWriter
 * writes each value as an element, ProjectReader stores the numbers that pass the range check, and
 * ChangeTaker copies differing values by member offset. Load reads into a copy, so a value out of
 * range leaves the record as it was, and it then puts back the input-board fields the processor
 * reports. The remaining functions find the settings file and the startup project, and read or
 * write the recorded project path.
 */
#include "ProjectFile.h"

#include "ProgramDirectory.h"
#include "RecordRanges.h"
#include "XmlConfigFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>

namespace {

// Appends the decimal index to the name: ("TASK", 3) gives "TASK3".
QString Indexed(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

// Element text as a decimal number. Text that is no number at all reads as 0,
// as it always has; a number is returned as it stands, however large, so that
// the range check can refuse it rather than cut it to fit.
enum class Parsed { Number, NotANumber, TooLarge };

// Examples: " +42 " trims to "+42" and gives Number 42; "", "-" and "12a" give NotANumber with 0;
// a 20-digit value does not fit a qint64, so toLongLong fails and the result is TooLarge.
Parsed ParseNumber(const QString &text, qint64 *value)
{
    const QString t = text.trimmed();
    // A single leading sign is allowed and skipped by the digit check.
    int digitsFrom = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    // At least one character must follow the sign, so a lone "+" is no number.
    bool digits = t.size() > digitsFrom;
    for (int i = digitsFrom; digits && i < t.size(); ++i)
        digits = t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9');
    if (!digits) {
        *value = 0;
        return Parsed::NotANumber;
    }
    bool ok = false;
    *value = t.toLongLong(&ok, 10);
    return ok ? Parsed::Number : Parsed::TooLarge;
}

// Turns the walk into XML: each Group becomes a nested element and each value becomes a text
// element holding its decimal or literal text.
class ProjectWriter
{
public:
    explicit ProjectWriter(XmlConfigFile &file) : m_file(file) {}

    template <class Body> void Group(const QString &name, Body body)
    {
        m_file.BeginElement(name);
        body();
        m_file.EndElement();
    }

    // A quint8 field is written as its decimal value, not as a character.
    template <class T> void Number(const QString &name, const T &field)
    {
        static_assert(std::is_integral<T>::value, "numeric field");
        m_file.WriteTextElement(name, QString::number(field));
    }

    void Flag(const QString &name, const quint8 &field) { Number(name, field); }
    // SavedOnly values are written like any number; the reader and ChangeTaker ignore them.
    template <class T> void SavedOnly(const QString &name, const T &field) { Number(name, field); }
    void Text(const QString &name, const QString &field) { m_file.WriteTextElement(name, field); }

private:
    XmlConfigFile &m_file;
};

// Fills a record from the file; only values found and accepted are stored, so anything the file
// lacks keeps the value the record already held. m_path keeps the open group names for error
// messages.
class ProjectReader
{
public:
    explicit ProjectReader(XmlConfigFile &file) : m_file(file) {}

    template <class Body> void Group(const QString &name, Body body)
    {
        // A missing group skips its whole body, so every field under it keeps its earlier value.
        if (!m_file.FindElement(name))
            return;
        m_path.push_back(name);
        body();
        m_path.pop_back();
    }

    template <class T> void Number(const QString &name, T &field)
    {
        static_assert(std::is_integral<T>::value, "numeric field");
        qint64 value = 0;
        // The field is left untouched when the element is missing or its value was refused.
        if (ReadNumber(name, &value))
            field = static_cast<T>(value);
    }

    // Any nonzero number becomes 1: "5" stores 1, and text that is no number stores 0.
    void Flag(const QString &name, quint8 &field)
    {
        qint64 value = 0;
        if (ReadNumber(name, &value))
            field = value != 0 ? 1 : 0;
    }

    // Reading leaves these fields alone; Load later overwrites them from the processor's own
    // record.
    template <class T> void SavedOnly(const QString &, T &) {}

    void Text(const QString &name, QString &field) { m_file.ReadElementText(name, &field); }

    // The first value out of its field's range, named with where it stands;
    // empty when every value fitted.
    const QString &RangeError() const { return m_rangeError; }

private:
    // A value that a processor would not take is never stored: it would be
    // cut to the field's width on the way out.
    bool ReadNumber(const QString &name, qint64 *value)
    {
        // A missing element returns false, so the caller leaves its field unchanged.
        QString text;
        if (!m_file.ReadElementText(name, &text))
            return false;
        const Parsed parsed = ParseNumber(text, value);
        // Text that is no number skips the range check and is stored as 0.
        if (parsed == Parsed::NotANumber)
            return true;
        QString error;
        // The path of open groups, e.g. "SWITCHLAYERCFG/SWITCHLAYER1" while walking the second
        // switch group.
        const QString where = m_path.join(QLatin1Char('/'));
        if (parsed == Parsed::TooLarge) {
            // Produces e.g. "OUTPUTCFG/OUTPUT0/OUTPUTHS: 99999999999999999999 is out of range".
            error =
                QStringLiteral("%1: %2 is out of range").arg(where + QLatin1Char('/') + name, text.trimmed());
        } else if (zq::CheckValue(name, *value, &error, where)) {
            return true;
        }
        // Only the first refusal is kept; the walk goes on, but Load discards the whole copy when
        // any refusal occurred.
        if (m_rangeError.isEmpty())
            m_rangeError = error;
        // false keeps the refused value out of the field.
        return false;
    }

    XmlConfigFile &m_file;
    QStringList m_path;
    QString m_rangeError;
};

// The one description of the file, walked by the writer and by the reader, so
// that both agree on names, order, nesting and widths. `D` is MachineData or
// const MachineData.

template <class V, class Layer, class Zoom, class Chroma, class Picture>
void WalkLayer(V &v, Layer &layer, Zoom &zoom, Chroma &chroma, Picture &picture, const QString &suffix)
{
    // Flat layer sets pass an empty suffix ("LAYERONOFF"); switch layers pass their index, so
    // layer 2 reads "LAYERONOFF2".
    const auto name = [&suffix](const char *base) { return QLatin1String(base) + suffix; };
    v.Number(name("LAYERONOFF"), layer.OnOff);
    v.Number(name("LAYERLOGOONOFF"), layer.LogoOnOff);
    v.Number(name("LAYERGID"), layer.GId);
    v.Number(name("LAYERAID"), layer.AId);
    v.Number(name("LAYERTILEENABLE"), layer.TileEnable);
    v.Number(name("LAYERTID"), layer.TId);
    v.Number(name("LAYERROTATION"), layer.Rotation);
    v.Number(name("LAYERALPHA"), layer.Alpha);
    v.Number(name("LAYERBMAIN"), layer.BMain);
    v.Number(name("LAYERHS"), layer.HS);
    v.Number(name("LAYERVS"), layer.VS);
    v.Number(name("LAYERHACT"), layer.HAct);
    v.Number(name("LAYERVACT"), layer.VAct);
    // The zoom switch is the only Flag in a layer, so any nonzero value in the file loads as 1.
    v.Flag(name("ZOOMONOFF"), zoom.OnOff);
    v.Number(name("ZOOMHS"), zoom.HS);
    v.Number(name("ZOOMVS"), zoom.VS);
    v.Number(name("ZOOMHACT"), zoom.HAct);
    v.Number(name("ZOOMVACT"), zoom.VAct);
    v.Number(name("ZOOMHRANG"), zoom.HRang);
    v.Number(name("ZOOMVRANG"), zoom.VRang);
    v.Number(name("CHROMAONOFF"), chroma.OnOff);
    v.Number(name("CHROMAMODE"), chroma.Mode);
    v.Number(name("CHROMAMINR"), chroma.MinR);
    v.Number(name("CHROMAMAXR"), chroma.MaxR);
    v.Number(name("CHROMAMING"), chroma.MinG);
    v.Number(name("CHROMAMAXG"), chroma.MaxG);
    v.Number(name("CHROMAMINB"), chroma.MinB);
    v.Number(name("CHROMAMAXB"), chroma.MaxB);
    v.Number(name("BRIGHTNESS"), picture.Brightness);
    v.Number(name("CONTRAST"), picture.Contrast);
    v.Number(name("SATURATION"), picture.Saturation);
    v.Number(name("COLORTEMPMODE"), picture.ColorTempMode);
    v.Number(name("COLORTEMPR"), picture.ColorTempR);
    v.Number(name("COLORTEMPG"), picture.ColorTempG);
    v.Number(name("COLORTEMPB"), picture.ColorTempB);
}

// One DURATIONTIME, then `count` groups named layer plus index, each holding unsuffixed layer
// values; used for the mosaic and backup sets.
template <class V, class Set>
void WalkFlatLayerSet(V &v, Set &set, const char *container, const char *layer, int count)
{
    v.Group(QLatin1String(container), [&] {
        v.Number(QStringLiteral("DURATIONTIME"), set.DurationTime);
        for (int n = 0; n < count; ++n) {
            v.Group(Indexed(layer, n), [&] {
                WalkLayer(v, set.Layer[n], set.Zoom[n], set.Chroma[n], set.Picture[n], QString());
            });
        }
    });
}

// Every visitor runs this same walk, so a value added here is saved, loaded and taken by
// TakeChangedValues at once.
template <class V, class D> void WalkProject(V &v, D &d)
{
    v.Group(QStringLiteral("ALLCONFG"), [&] {
        v.Number(QStringLiteral("BRIGHTLEVEL"), d.BrightLevel);
        v.Number(QStringLiteral("SYSTEMWORK"), d.SystemWork);
        v.Number(QStringLiteral("GENLOCK"), d.GenLock);
        v.Number(QStringLiteral("GAMMAMODE"), d.GammaMode);
        v.Number(QStringLiteral("GAMMAVALUE"), d.GammaValue);
        v.Number(QStringLiteral("FREEZE"), d.Freeze);
    });

    for (int p = 0; p < kPortCount; ++p) {
        auto &port = d.PortCfg[p];
        v.Group(Indexed("INPUTPORTCFG", p), [&] {
            v.Number(QStringLiteral("PORTNUM"), port.PortNum);
            // The active id, channel ids and input types describe the processor's hardware:
            // written to the file, never read back or taken.
            v.SavedOnly(QStringLiteral("ACTID"), port.ActId);
            v.Text(QStringLiteral("INPUTRENAME"), port.Name);
            for (int s = 0; s < kChannelCount; ++s) {
                v.SavedOnly(Indexed("CHNLID", s), port.ChnlId[s]);
                v.SavedOnly(Indexed("INPUTTYPE", s), port.InputType[s]);
            }
        });
    }

    for (int t = 0; t < kTileCount; ++t) {
        v.Group(Indexed("INPUTTILECFG", t),
                [&] { v.Text(QStringLiteral("INPUTRENAME"), d.InputTile[t].Name); });
    }

    // A slot without an input board has no crop; when loading, the count
    // just read from the file decides, as it decided when the file was saved.
    for (int p = 0; p < kPortCount; ++p) {
        // For ChangeTaker the walk runs over `after`, so its port count decides which crops are
        // compared and taken.
        if (d.PortCfg[p].PortNum == 0)
            continue;
        auto &crop = d.InputCrop[p];
        v.Group(Indexed("INPUTCROPCFG", p), [&] {
            // Each crop is a grid of kRowCount rows by kChannelCount channels; names carry the
            // channel index inside a group per row.
            for (int h = 0; h < kRowCount; ++h) {
                v.Group(Indexed("INPUTCROP", h), [&] {
                    for (int s = 0; s < kChannelCount; ++s) {
                        v.Flag(Indexed("INPTUCROPONOFF", s), crop.OnOff[h][s]);
                        v.Number(Indexed("CROPHS", s), crop.HS[h][s]);
                        v.Number(Indexed("CROPVS", s), crop.VS[h][s]);
                        v.Number(Indexed("CROPHACT", s), crop.HAct[h][s]);
                        v.Number(Indexed("CROPVACT", s), crop.VAct[h][s]);
                    }
                });
            }
        });
    }

    // Mosaic layers use the flat layout shared with the backup set below.
    WalkFlatLayerSet(v, d.MosaicLayer, "MOSAICLAYERCFG", "MOSAICLAYER", kMosaicLayerCount);

    auto &sw = d.SwitchLayer;
    // Unlike the flat sets, each switch group holds all its layers in one element, told apart by
    // the index suffix instead of a group per layer.
    v.Group(QStringLiteral("SWITCHLAYERCFG"), [&] {
        v.Number(QStringLiteral("DURATIONTIME"), sw.DurationTime);
        for (int m = 0; m < kSwitchGroupCount; ++m) {
            v.Group(Indexed("SWITCHLAYER", m), [&] {
                for (int k = 0; k < kSwitchLayerCount; ++k) {
                    WalkLayer(v, sw.Layer[m][k], sw.Zoom[m][k], sw.Chroma[m][k], sw.Picture[m][k],
                              QString::number(k));
                }
            });
        }
    });

    WalkFlatLayerSet(v, d.BackupLayer, "BACKUPLAYERCFG", "BACKUPLAYER", kBackupLayerCount);

    auto &out = d.M_OutputData;
    v.Group(QStringLiteral("OUTPUTCFG"), [&] {
        for (int n = 0; n < kOutputWindowCount; ++n) {
            auto &w = out.M_OPDisplayCfg[n];
            // The names pair up crosswise with the fields in the middle of both
            // quadruples; files in the field have always been written this way.
            v.Group(Indexed("OUTPUT", n), [&] {
                v.Number(QStringLiteral("OUTPUTONOFF"), w.OnOff);
                v.Number(QStringLiteral("OUTPUTID"), w.Id);
                v.Number(QStringLiteral("OUTPUTMOSAICHS"), w.MosaicHS);
                v.Number(QStringLiteral("OUTPUTMOSAICVS"), w.MosaicHAct);
                v.Number(QStringLiteral("OUTPUTMOSAICHACT"), w.MosaicVS);
                v.Number(QStringLiteral("OUTPUTMOSAICVACT"), w.MosaicVAct);
                v.Number(QStringLiteral("OUTPUTHS"), w.HS);
                v.Number(QStringLiteral("OUTPUTVS"), w.HAct);
                v.Number(QStringLiteral("OUTPUTHACT"), w.VS);
                v.Number(QStringLiteral("OUTPUTVACT"), w.VAct);
            });
        }
        // OUTPUTMODE belongs to the output data, not to ResoCfg, yet it is stored inside RESOCFG.
        auto &reso = out.ResoCfg;
        v.Group(QStringLiteral("RESOCFG"), [&] {
            v.Number(QStringLiteral("RESOID"), reso.ResoId);
            v.Number(QStringLiteral("HACT"), reso.HAct);
            v.Number(QStringLiteral("VACT"), reso.VAct);
            v.Number(QStringLiteral("FPS"), reso.Fps);
            v.Number(QStringLiteral("HTOTL"), reso.HTotal);
            v.Number(QStringLiteral("VTOTL"), reso.VTotal);
            v.Number(QStringLiteral("HSYNC"), reso.HSync);
            v.Number(QStringLiteral("VSYNC"), reso.VSync);
            v.Number(QStringLiteral("HBP"), reso.HBp);
            v.Number(QStringLiteral("VBP"), reso.VBp);
            v.Number(QStringLiteral("OUTPUTMODE"), out.OutputMode);
        });
        v.Group(QStringLiteral("HDMISETTINGCFG"), [&] {
            v.Number(QStringLiteral("COLORSPACE"), out.HdmiCfg.ColorSpace);
            v.Number(QStringLiteral("COLORDEPTH"), out.HdmiCfg.ColorDepth);
            v.Number(QStringLiteral("RGBRANGE"), out.HdmiCfg.RgbRange);
        });
    });

    v.Group(QStringLiteral("TASKCONFIG"), [&] {
        for (int j = 0; j < kTaskCount; ++j) {
            auto &task = d.Task[j];
            v.Group(Indexed("TASK", j), [&] {
                v.Number(QStringLiteral("YEAR"), task.Year);
                v.Number(QStringLiteral("MONTH"), task.Month);
                v.Number(QStringLiteral("DAY"), task.Day);
                v.Number(QStringLiteral("HOUR"), task.Hour);
                v.Number(QStringLiteral("MIN"), task.Min);
                v.Number(QStringLiteral("SEC"), task.Sec);
                v.Number(QStringLiteral("TASKOPTION"), task.TaskOption);
                v.Number(QStringLiteral("TASKPRESETID"), task.TaskPresetId);
                v.Number(QStringLiteral("TASKPRIED"), task.TaskPried);
            });
        }
    });

    // Names read "PRESET_NAME0-3" for mode 0, preset 3, all in one flat group.
    v.Group(QStringLiteral("PRESET_NAME"), [&] {
        for (int g = 0; g < kPresetModeCount; ++g) {
            for (int i = 0; i < kPresetCount; ++i) {
                v.Text(QStringLiteral("PRESET_NAME%1-%2").arg(g).arg(i), d.PresetName[g][i]);
            }
        }
    });
}

// Walks `after` and, for every value the file carries that differs from the
// same value of `before`, sets it in `into`. The three are records of one
// type, so a member lies at the same distance from the start of each; the walk
// of one record thereby reaches the same member of the other two.
class ChangeTaker
{
public:
    // Holds references only; the three records must outlive the walk.
    ChangeTaker(MachineData &into, const MachineData &before, const MachineData &after)
        : m_into(into), m_before(before), m_after(after)
    {
    }

    // Group names are ignored and only the body runs, since offsets, not names, locate the values.
    template <class Body> void Group(const QString &, Body body) { body(); }

    template <class T> void Number(const QString &, const T &field) { Take(field); }
    void Flag(const QString &, const quint8 &field) { Take(field); }
    // Skipping SavedOnly means input hardware values are never copied into `into`.
    template <class T> void SavedOnly(const QString &, const T &) {}
    void Text(const QString &, const QString &field) { Take(field); }

private:
    // Example: a field 40 bytes from the start of `after` is compared with the member 40 bytes
    // into `before` and written 40 bytes into `into`. operator== lets the same code handle
    // integers and QString.
    template <class T> void Take(const T &field)
    {
        const std::ptrdiff_t at =
            reinterpret_cast<const char *>(&field) - reinterpret_cast<const char *>(&m_after);
        const T &before = *reinterpret_cast<const T *>(reinterpret_cast<const char *>(&m_before) + at);
        // Values equal in `before` and `after` keep whatever `into` holds, even where `into`
        // differs from both.
        if (!(before == field))
            *reinterpret_cast<T *>(reinterpret_cast<char *>(&m_into) + at) = field;
    }

    MachineData &m_into;
    const MachineData &m_before;
    const MachineData &m_after;
};

// Always returns false so callers can return it directly; the reason is stored only when `error`
// is non-null.
bool Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Write errors surface only at EndDocument, after the whole walk has been written.
bool Save(XmlConfigFile &file, const MachineData &data, QString *error)
{
    file.BeginDocument(QLatin1String(kProjectRootElement));
    ProjectWriter writer(file);
    WalkProject(writer, data);
    if (!file.EndDocument())
        return Fail(error, file.ErrorString());
    return true;
}

// Working on a copy means a range error returns before `data` is touched, and values absent from
// the file keep the current ones.
bool Load(XmlConfigFile &file, MachineData &data, QString *error)
{
    MachineData work = data;
    ProjectReader reader(file);
    WalkProject(reader, work);
    if (!reader.RangeError().isEmpty())
        return Fail(error, reader.RangeError());
    // Each port's count, active id, channel ids and input types are copied back from the current
    // record, whatever the file said.
    for (int p = 0; p < kPortCount; ++p) {
        // What the processor reports about its input boards outranks a file.
        PortCfgRecord &port = work.PortCfg[p];
        const PortCfgRecord &current = data.PortCfg[p];
        port.PortNum = current.PortNum;
        port.ActId = current.ActId;
        std::copy(std::begin(current.ChnlId), std::end(current.ChnlId), std::begin(port.ChnlId));
        std::copy(std::begin(current.InputType), std::end(current.InputType), std::begin(port.InputType));
    }
    // `data` is replaced before the rest of the file is checked, so a ReadToEnd failure returns
    // false with `data` already holding the loaded values.
    data = work;
    if (!file.ReadToEnd())
        return Fail(error, file.ErrorString());
    return true;
}

} // namespace

// Failure to open the path is reported with the file's error text before anything is written.
bool SaveProject(const QString &path, const MachineData &data, QString *error)
{
    XmlConfigFile file;
    if (!file.OpenForWrite(path))
        return Fail(error, file.ErrorString());
    return Save(file, data, error);
}

bool SaveProject(QIODevice *device, const MachineData &data, QString *error)
{
    XmlConfigFile file;
    file.OpenForWrite(device);
    return Save(file, data, error);
}

// An unopenable path fails without touching `data`.
bool LoadProject(const QString &path, MachineData &data, QString *error)
{
    XmlConfigFile file;
    if (!file.OpenForRead(path))
        return Fail(error, file.ErrorString());
    return Load(file, data, error);
}

bool LoadProject(QIODevice *device, MachineData &data, QString *error)
{
    XmlConfigFile file;
    if (!file.OpenForRead(device))
        return Fail(error, file.ErrorString());
    return Load(file, data, error);
}

// `after` is const here, so the walk is instantiated with const MachineData and only reads it.
void TakeChangedValues(MachineData &into, const MachineData &before, const MachineData &after)
{
    ChangeTaker taker(into, before, after);
    WalkProject(taker, after);
}

QString SettingsFilePath()
{
    // The settings file sits in the configuration directory under a fixed name.
    return QDir(ConfigDirectory()).filePath(QLatin1String(kSettingsFileName));
}

QString FallbackProjectPath()
{
    // The fallback project sits beside the program under a fixed name.
    return QDir(ProgramDirectory()).filePath(QLatin1String(kFallbackProjectName));
}

// Prefers the recorded path, then the fallback, each only if the file exists; empty when neither
// exists, e.g. when the recorded project was deleted and no fallback was installed.
QString StartupProjectPath(const QString &recorded, const QString &fallback)
{
    if (!recorded.isEmpty() && QFileInfo::exists(recorded))
        return recorded;
    return !fallback.isEmpty() && QFileInfo::exists(fallback) ? fallback : QString();
}

// Returns an empty string when the settings file cannot be opened.
QString ReadLastProjectPath(const QString &settingsPath)
{
    XmlConfigFile file;
    QString path;
    if (file.OpenForRead(settingsPath))
        file.ReadElementText(QLatin1String(kProjectPathElement), &path);
    return path;
}

// The settings file holds just the project path element; Close reports any write error.
bool WriteLastProjectPath(const QString &settingsPath, const QString &projectPath, QString *error)
{
    XmlConfigFile file;
    if (!file.OpenForWrite(settingsPath))
        return Fail(error, file.ErrorString());
    file.WriteTextElement(QLatin1String(kProjectPathElement), projectPath);
    if (!file.Close())
        return Fail(error, file.ErrorString());
    return true;
}
