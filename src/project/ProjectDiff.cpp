#include "ProjectDiff.h"

#include "ProjectFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

namespace {

const char kContext[] = "ProjectDiff";

QString Tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

struct Leaf {
    QString key; // element names below the root joined by '/', the leaf last
    int nameAt;  // where the leaf's own name starts in `key`
    QString text;
};

// The leaves of a project as the project file holds them. Serialising through
// the file's own writer keeps this comparison to exactly what a project carries.
// Paths are kept joined: they are split only for the few values that differ.
QVector<Leaf> LeavesOf(const MachineData &data)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    SaveProject(&buffer, data);
    QVector<Leaf> leaves;
    leaves.reserve(4096);
    QString key;
    QVector<int> starts; // where each open element's name starts in `key`
    int depth = 0;
    bool open = false; // the innermost element has no child yet
    QString text;
    QXmlStreamReader reader(buffer.data());
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The root is not part of any path.
            if (depth++ > 0) {
                starts.push_back(key.size());
                if (!key.isEmpty())
                    key += QLatin1Char('/');
                key += reader.name();
            }
            open = true;
            text.clear();
        } else if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isEndElement()) {
            if (--depth > 0) {
                const int start = starts.takeLast();
                if (open) {
                    const int nameAt = start == 0 ? 0 : start + 1;
                    leaves.push_back({key, nameAt, text});
                }
                key.truncate(start);
            }
            open = false;
            text.clear();
        }
    }
    return leaves;
}

// "MOSAICLAYER1" -> ("MOSAICLAYER", 1); no trailing number gives -1.
QPair<QString, int> SplitIndex(const QString &name)
{
    int i = name.size();
    while (i > 0 && name.at(i - 1).isDigit())
        --i;
    if (i == name.size())
        return {name, -1};
    return {name.left(i), name.mid(i).toInt()};
}

struct FieldLabel {
    const char *label;
    DiffArea area;
};

// Every leaf element of a project, by its name without the trailing index.
const QHash<QString, FieldLabel> &Labels()
{
    static const QHash<QString, FieldLabel> labels{
        {"BRIGHTLEVEL", {QT_TRANSLATE_NOOP("ProjectDiff", "Brightness Level"), DiffArea::Picture}},
        {"SYSTEMWORK", {QT_TRANSLATE_NOOP("ProjectDiff", "Working Mode"), DiffArea::System}},
        {"GENLOCK", {QT_TRANSLATE_NOOP("ProjectDiff", "Sync Lock"), DiffArea::System}},
        {"GAMMAMODE", {QT_TRANSLATE_NOOP("ProjectDiff", "Gamma Mode"), DiffArea::Picture}},
        {"GAMMAVALUE", {QT_TRANSLATE_NOOP("ProjectDiff", "Gamma"), DiffArea::Picture}},
        {"FREEZE", {QT_TRANSLATE_NOOP("ProjectDiff", "Freeze"), DiffArea::System}},
        {"INPUTRENAME", {QT_TRANSLATE_NOOP("ProjectDiff", "Name"), DiffArea::Inputs}},
        {"INPTUCROPONOFF", {QT_TRANSLATE_NOOP("ProjectDiff", "Crop"), DiffArea::Inputs}},
        {"CROPHS", {QT_TRANSLATE_NOOP("ProjectDiff", "Crop Hpos"), DiffArea::Inputs}},
        {"CROPVS", {QT_TRANSLATE_NOOP("ProjectDiff", "Crop Vpos"), DiffArea::Inputs}},
        {"CROPHACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Crop Width"), DiffArea::Inputs}},
        {"CROPVACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Crop Height"), DiffArea::Inputs}},
        {"DURATIONTIME", {QT_TRANSLATE_NOOP("ProjectDiff", "Take Time"), DiffArea::Layers}},
        {"LAYERONOFF", {QT_TRANSLATE_NOOP("ProjectDiff", "On"), DiffArea::Layers}},
        {"LAYERLOGOONOFF", {QT_TRANSLATE_NOOP("ProjectDiff", "Logo"), DiffArea::Layers}},
        {"LAYERGID", {QT_TRANSLATE_NOOP("ProjectDiff", "Input"), DiffArea::Layers}},
        {"LAYERAID", {QT_TRANSLATE_NOOP("ProjectDiff", "Channel"), DiffArea::Layers}},
        {"LAYERTILEENABLE", {QT_TRANSLATE_NOOP("ProjectDiff", "Tile"), DiffArea::Layers}},
        {"LAYERTID", {QT_TRANSLATE_NOOP("ProjectDiff", "Tile Number"), DiffArea::Layers}},
        {"LAYERROTATION", {QT_TRANSLATE_NOOP("ProjectDiff", "Rotation"), DiffArea::Layers}},
        {"LAYERALPHA", {QT_TRANSLATE_NOOP("ProjectDiff", "Alpha"), DiffArea::Layers}},
        {"LAYERBMAIN", {QT_TRANSLATE_NOOP("ProjectDiff", "Main"), DiffArea::Layers}},
        {"LAYERHS", {QT_TRANSLATE_NOOP("ProjectDiff", "Hpos"), DiffArea::Layers}},
        {"LAYERVS", {QT_TRANSLATE_NOOP("ProjectDiff", "Vpos"), DiffArea::Layers}},
        {"LAYERHACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Width"), DiffArea::Layers}},
        {"LAYERVACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Height"), DiffArea::Layers}},
        {"ZOOMONOFF", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom"), DiffArea::Layers}},
        {"ZOOMHS", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom Hpos"), DiffArea::Layers}},
        {"ZOOMVS", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom Vpos"), DiffArea::Layers}},
        {"ZOOMHACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom Width"), DiffArea::Layers}},
        {"ZOOMVACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom Height"), DiffArea::Layers}},
        {"ZOOMHRANG", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom H Range"), DiffArea::Layers}},
        {"ZOOMVRANG", {QT_TRANSLATE_NOOP("ProjectDiff", "Zoom V Range"), DiffArea::Layers}},
        {"CHROMAONOFF", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key"), DiffArea::Layers}},
        {"CHROMAMODE", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Mode"), DiffArea::Layers}},
        {"CHROMAMINR", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Min R"), DiffArea::Layers}},
        {"CHROMAMAXR", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Max R"), DiffArea::Layers}},
        {"CHROMAMING", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Min G"), DiffArea::Layers}},
        {"CHROMAMAXG", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Max G"), DiffArea::Layers}},
        {"CHROMAMINB", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Min B"), DiffArea::Layers}},
        {"CHROMAMAXB", {QT_TRANSLATE_NOOP("ProjectDiff", "Chroma Key Max B"), DiffArea::Layers}},
        {"BRIGHTNESS", {QT_TRANSLATE_NOOP("ProjectDiff", "Brightness"), DiffArea::Picture}},
        {"CONTRAST", {QT_TRANSLATE_NOOP("ProjectDiff", "Contrast"), DiffArea::Picture}},
        {"SATURATION", {QT_TRANSLATE_NOOP("ProjectDiff", "Saturation"), DiffArea::Picture}},
        {"COLORTEMPMODE", {QT_TRANSLATE_NOOP("ProjectDiff", "Colour Temperature"), DiffArea::Picture}},
        {"COLORTEMPR", {QT_TRANSLATE_NOOP("ProjectDiff", "Colour Temperature R"), DiffArea::Picture}},
        {"COLORTEMPG", {QT_TRANSLATE_NOOP("ProjectDiff", "Colour Temperature G"), DiffArea::Picture}},
        {"COLORTEMPB", {QT_TRANSLATE_NOOP("ProjectDiff", "Colour Temperature B"), DiffArea::Picture}},
        {"OUTPUTONOFF", {QT_TRANSLATE_NOOP("ProjectDiff", "On"), DiffArea::Outputs}},
        {"OUTPUTID", {QT_TRANSLATE_NOOP("ProjectDiff", "Number"), DiffArea::Outputs}},
        // The file pairs these names crosswise with the fields (see WalkProject):
        // the labels follow the fields.
        {"OUTPUTMOSAICHS", {QT_TRANSLATE_NOOP("ProjectDiff", "Mosaic Hpos"), DiffArea::Outputs}},
        {"OUTPUTMOSAICVS", {QT_TRANSLATE_NOOP("ProjectDiff", "Mosaic Width"), DiffArea::Outputs}},
        {"OUTPUTMOSAICHACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Mosaic Vpos"), DiffArea::Outputs}},
        {"OUTPUTMOSAICVACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Mosaic Height"), DiffArea::Outputs}},
        {"OUTPUTHS", {QT_TRANSLATE_NOOP("ProjectDiff", "Hpos"), DiffArea::Outputs}},
        {"OUTPUTVS", {QT_TRANSLATE_NOOP("ProjectDiff", "Width"), DiffArea::Outputs}},
        {"OUTPUTHACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Vpos"), DiffArea::Outputs}},
        {"OUTPUTVACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Height"), DiffArea::Outputs}},
        {"RESOID", {QT_TRANSLATE_NOOP("ProjectDiff", "Resolution"), DiffArea::Outputs}},
        {"HACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Width"), DiffArea::Outputs}},
        {"VACT", {QT_TRANSLATE_NOOP("ProjectDiff", "Height"), DiffArea::Outputs}},
        {"FPS", {QT_TRANSLATE_NOOP("ProjectDiff", "Frame Rate"), DiffArea::Outputs}},
        {"HTOTL", {QT_TRANSLATE_NOOP("ProjectDiff", "H Total"), DiffArea::Outputs}},
        {"VTOTL", {QT_TRANSLATE_NOOP("ProjectDiff", "V Total"), DiffArea::Outputs}},
        {"HSYNC", {QT_TRANSLATE_NOOP("ProjectDiff", "H Sync"), DiffArea::Outputs}},
        {"VSYNC", {QT_TRANSLATE_NOOP("ProjectDiff", "V Sync"), DiffArea::Outputs}},
        {"HBP", {QT_TRANSLATE_NOOP("ProjectDiff", "H Back Porch"), DiffArea::Outputs}},
        {"VBP", {QT_TRANSLATE_NOOP("ProjectDiff", "V Back Porch"), DiffArea::Outputs}},
        {"OUTPUTMODE", {QT_TRANSLATE_NOOP("ProjectDiff", "Output Mode"), DiffArea::Outputs}},
        {"COLORSPACE", {QT_TRANSLATE_NOOP("ProjectDiff", "Colour Space"), DiffArea::Outputs}},
        {"COLORDEPTH", {QT_TRANSLATE_NOOP("ProjectDiff", "Colour Depth"), DiffArea::Outputs}},
        {"RGBRANGE", {QT_TRANSLATE_NOOP("ProjectDiff", "RGB Range"), DiffArea::Outputs}},
        {"YEAR", {QT_TRANSLATE_NOOP("ProjectDiff", "Year"), DiffArea::Tasks}},
        {"MONTH", {QT_TRANSLATE_NOOP("ProjectDiff", "Month"), DiffArea::Tasks}},
        {"DAY", {QT_TRANSLATE_NOOP("ProjectDiff", "Day"), DiffArea::Tasks}},
        {"HOUR", {QT_TRANSLATE_NOOP("ProjectDiff", "Hour"), DiffArea::Tasks}},
        {"MIN", {QT_TRANSLATE_NOOP("ProjectDiff", "Minute"), DiffArea::Tasks}},
        {"SEC", {QT_TRANSLATE_NOOP("ProjectDiff", "Second"), DiffArea::Tasks}},
        {"TASKOPTION", {QT_TRANSLATE_NOOP("ProjectDiff", "Option"), DiffArea::Tasks}},
        {"TASKPRESETID", {QT_TRANSLATE_NOOP("ProjectDiff", "Preset"), DiffArea::Tasks}},
        {"TASKPRIED", {QT_TRANSLATE_NOOP("ProjectDiff", "Period"), DiffArea::Tasks}},
        {"PRESET_NAME", {QT_TRANSLATE_NOOP("ProjectDiff", "Name"), DiffArea::Presets}},
    };
    return labels;
}

// Fields that belong to the processor's input hardware: loading keeps them, and
// no send carries them from a project.
bool IsHardware(const QString &base)
{
    return base == QLatin1String("PORTNUM") || base == QLatin1String("ACTID") ||
           base == QLatin1String("CHNLID") || base == QLatin1String("INPUTTYPE");
}

// Carried by the file but by none of the commands that send a project.
bool IsUnsent(const QString &base)
{
    static const QStringList unsent{"INPUTRENAME", "PRESET_NAME", "FREEZE",       "COLORSPACE",
                                    "COLORDEPTH",  "RGBRANGE",    "DURATIONTIME", "CHROMAMODE"};
    return unsent.contains(base);
}

QString LeafBase(const QString &leaf)
{
    if (leaf.startsWith(QLatin1String("PRESET_NAME")))
        return QStringLiteral("PRESET_NAME");
    return SplitIndex(leaf).first;
}

// Where a leaf sits, in words: "Layer 2", "Switch Group 1 Layer 3", "Output 4".
QString Place(const QStringList &path)
{
    const QString top = path.first();
    const QString leaf = path.last();
    const auto index = [](const QString &name) { return SplitIndex(name).second + 1; };
    if (top == QLatin1String("MOSAICLAYERCFG"))
        return path.size() > 2 ? Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Layer %1")).arg(index(path[1]))
                               : Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Mosaic Mode"));
    if (top == QLatin1String("SWITCHLAYERCFG"))
        return path.size() > 2 ? Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Switch Group %1 Layer %2"))
                                     .arg(index(path[1]))
                                     .arg(index(leaf))
                               : Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Switcher Mode"));
    if (top == QLatin1String("BACKUPLAYERCFG"))
        return path.size() > 2 ? Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Backup Layer %1")).arg(index(path[1]))
                               : Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Backup Mode"));
    if (top.startsWith(QLatin1String("INPUTPORTCFG")))
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Input %1")).arg(index(top));
    if (top.startsWith(QLatin1String("INPUTTILECFG")))
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Tile %1")).arg(index(top));
    if (top.startsWith(QLatin1String("INPUTCROPCFG"))) {
        // Row 1 is the right half of a two-half port.
        const QString place =
            Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Input %1 Channel %2")).arg(index(top)).arg(index(leaf));
        return SplitIndex(path[1]).second == 0 ? place
                                               : Tr(QT_TRANSLATE_NOOP("ProjectDiff", "%1 Right")).arg(place);
    }
    if (top == QLatin1String("OUTPUTCFG")) {
        if (path[1] == QLatin1String("HDMISETTINGCFG"))
            return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "HDMI"));
        if (path[1] == QLatin1String("RESOCFG"))
            return leaf == QLatin1String("OUTPUTMODE") ? QString()
                                                       : Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Output"));
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Output %1")).arg(index(path[1]));
    }
    if (top == QLatin1String("TASKCONFIG"))
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Task %1")).arg(index(path[1]));
    if (top == QLatin1String("PRESET_NAME")) {
        // PRESET_NAMEg-i
        const QStringList numbers = leaf.mid(int(sizeof "PRESET_NAME") - 1).split(QLatin1Char('-'));
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Preset %1-%2"))
            .arg(numbers.value(0).toInt() + 1)
            .arg(numbers.value(1).toInt() + 1);
    }
    return QString();
}

QString ValueText(const QString &text, bool isName)
{
    return isName ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

} // namespace

int ProjectDiff::Total() const
{
    int total = 0;
    for (const AreaDiff &a : areas)
        total += a.count;
    return total;
}

ProjectDiff CompareProjects(const MachineData &processor, const MachineData &project, DiffScope scope,
                            int firstFew)
{
    return ProjectComparer(processor).With(project, scope, firstFew);
}

ProjectComparer::ProjectComparer(const MachineData &processor)
{
    const QVector<Leaf> leaves = LeavesOf(processor);
    before_.reserve(leaves.size());
    for (const Leaf &leaf : leaves)
        before_.insert(leaf.key, leaf.text);
}

ProjectDiff ProjectComparer::With(const MachineData &project, DiffScope scope, int firstFew) const
{
    ProjectDiff diff;
    for (DiffArea area : {DiffArea::System, DiffArea::Outputs, DiffArea::Layers, DiffArea::Inputs,
                          DiffArea::Picture, DiffArea::Presets, DiffArea::Tasks})
        diff.areas.push_back({area, 0, {}});
    const QHash<QString, QString> &before = before_;

    for (const Leaf &leaf : LeavesOf(project)) {
        const QString base = LeafBase(leaf.key.mid(leaf.nameAt));
        if (IsHardware(base) || (scope == DiffScope::Sent && IsUnsent(base)))
            continue;
        const auto old = before.constFind(leaf.key);
        if (old == before.constEnd() || *old == leaf.text)
            continue;
        const auto label = Labels().constFind(base);
        if (label == Labels().constEnd())
            continue; // an element this comparison does not know yet: never claim a change for it
        AreaDiff &area = diff.areas[int(label->area)];
        ++area.count;
        if (area.first.size() < firstFew) {
            const bool isName = base == QLatin1String("INPUTRENAME") || base == QLatin1String("PRESET_NAME");
            const QString place = Place(leaf.key.split(QLatin1Char('/')));
            const QString what =
                place.isEmpty() ? Tr(label->label) : place + QLatin1Char(' ') + Tr(label->label);
            area.first << QStringLiteral("%1 %2 \u2192 %3")
                              .arg(what, ValueText(*old, isName), ValueText(leaf.text, isName));
        }
    }
    return diff;
}

QString AreaName(DiffArea area)
{
    switch (area) {
    case DiffArea::System:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "System"));
    case DiffArea::Outputs:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Outputs"));
    case DiffArea::Layers:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Layers"));
    case DiffArea::Inputs:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Inputs"));
    case DiffArea::Picture:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Picture"));
    case DiffArea::Presets:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Presets"));
    case DiffArea::Tasks:
        return Tr(QT_TRANSLATE_NOOP("ProjectDiff", "Tasks"));
    }
    return QString();
}

QStringList DiffReport(const ProjectDiff &diff)
{
    if (diff.IsEmpty())
        return {Tr(QT_TRANSLATE_NOOP("ProjectDiff", "No change: the processor already holds this project."))};
    QStringList lines;
    for (const AreaDiff &area : diff.areas) {
        if (area.count == 0)
            continue;
        lines << (area.count == 1
                      ? Tr(QT_TRANSLATE_NOOP("ProjectDiff", "%1: 1 change")).arg(AreaName(area.area))
                      : Tr(QT_TRANSLATE_NOOP("ProjectDiff", "%1: %2 changes"))
                            .arg(AreaName(area.area))
                            .arg(area.count));
        for (const QString &change : area.first)
            lines << QStringLiteral("    ") + change;
        if (area.count > area.first.size())
            lines << QStringLiteral("    ") + Tr(QT_TRANSLATE_NOOP("ProjectDiff", "and %1 more"))
                                                  .arg(area.count - area.first.size());
    }
    return lines;
}
