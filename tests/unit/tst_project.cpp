// Saving and loading a whole project: every carried field comes back, nothing
// else moves, and the file has the element tree other installations read.

#include "ProjectFile.h"
#include "project_fields.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace project_fields;

namespace {

// One start element from a parsed file: its slash-joined path from the root and the text found
// inside it.
struct Element {
    QString path; // "PROJECTDATA/OUTPUTCFG/OUTPUT0/OUTPUTHS"
    QString text; // leaf text, empty for containers
};

// Flattens XML into its start elements in document order. A stack of open names gives each path.
// Character data that is not whitespace is added to the last element started, so indentation is
// ignored and containers keep empty text.
QVector<Element> ElementsOf(const QByteArray &xml)
{
    QVector<Element> elements;
    QStringList stack;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            stack << reader.name().toString();
            elements.push_back({stack.join('/'), QString()});
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            elements.back().text += reader.text();
        } else if (reader.isEndElement()) {
            stack.removeLast();
        }
    }
    // A malformed file only warns and returns what was read before the error, so the path
    // comparison that follows shows where reading stopped.
    if (reader.hasError())
        qWarning() << "not well-formed:" << reader.errorString();
    return elements;
}

const QStringList &LayerElementNames()
{
    // The 35 fields each layer record writes, in file order; 12 layer records at 35 each give the
    // 420 in the carried count.
    static const QStringList names = {
        "LAYERONOFF",    "LAYERLOGOONOFF", "LAYERGID",    "LAYERAID",   "LAYERTILEENABLE", "LAYERTID",
        "LAYERROTATION", "LAYERALPHA",     "LAYERBMAIN",  "LAYERHS",    "LAYERVS",         "LAYERHACT",
        "LAYERVACT",     "ZOOMONOFF",      "ZOOMHS",      "ZOOMVS",     "ZOOMHACT",        "ZOOMVACT",
        "ZOOMHRANG",     "ZOOMVRANG",      "CHROMAONOFF", "CHROMAMODE", "CHROMAMINR",      "CHROMAMAXR",
        "CHROMAMING",    "CHROMAMAXG",     "CHROMAMINB",  "CHROMAMAXB", "BRIGHTNESS",      "CONTRAST",
        "SATURATION",    "COLORTEMPMODE",  "COLORTEMPR",  "COLORTEMPG", "COLORTEMPB"};
    return names;
}

// The element paths a project file must hold, in order, given which ports
// have inputs.
QStringList ExpectedPaths(const MachineData &d)
{
    QStringList paths;
    QStringList at;
    // open pushes a name and records the path it makes, close pops it, and leaf does both. Every
    // element, containers included, therefore appears once in the order a writer starts it.
    const auto open = [&](const QString &name) {
        at << name;
        paths << at.join('/');
    };
    const auto close = [&] { at.removeLast(); };
    const auto leaf = [&](const QString &name) {
        open(name);
        close();
    };
    // One layer's fields with a suffix appended to each, empty for mosaic and backup layers and
    // the sub-layer number for switch layers, such as COLORTEMPB2.
    const auto layer = [&](const QString &suffix) {
        for (const QString &name : LayerElementNames())
            leaf(name + suffix);
    };

    open("PROJECTDATA");
    open("ALLCONFG");
    for (const char *name : {"BRIGHTLEVEL", "SYSTEMWORK", "GENLOCK", "GAMMAMODE", "GAMMAVALUE", "FREEZE"})
        leaf(name);
    close();
    // Six input ports, each with a port number, an active id, a name and three channel id and type
    // pairs.
    for (int p = 0; p < 6; ++p) {
        open(QStringLiteral("INPUTPORTCFG%1").arg(p));
        leaf("PORTNUM");
        leaf("ACTID");
        leaf("INPUTRENAME");
        for (int s = 0; s < 3; ++s) {
            leaf(QStringLiteral("CHNLID%1").arg(s));
            leaf(QStringLiteral("INPUTTYPE%1").arg(s));
        }
        close();
    }
    for (int t = 0; t < 2; ++t) {
        open(QStringLiteral("INPUTTILECFG%1").arg(t));
        leaf("INPUTRENAME");
        close();
    }
    // A crop block is expected only for a port whose PortNum is non-zero. Each holds two INPUTCROP
    // groups of three sub-channels with five fields, 30 values per port.
    for (int p = 0; p < 6; ++p) {
        if (d.PortCfg[p].PortNum == 0)
            continue;
        open(QStringLiteral("INPUTCROPCFG%1").arg(p));
        for (int h = 0; h < 2; ++h) {
            open(QStringLiteral("INPUTCROP%1").arg(h));
            for (int s = 0; s < 3; ++s) {
                for (const char *name : {"INPTUCROPONOFF", "CROPHS", "CROPVS", "CROPHACT", "CROPVACT"})
                    leaf(name + QString::number(s));
            }
            close();
        }
        close();
    }
    // Mosaic has a duration and four layers, switch has two blocks of three suffixed layers, and
    // backup has two layers: 12 layer records in all.
    open("MOSAICLAYERCFG");
    leaf("DURATIONTIME");
    for (int n = 0; n < 4; ++n) {
        open(QStringLiteral("MOSAICLAYER%1").arg(n));
        layer(QString());
        close();
    }
    close();
    open("SWITCHLAYERCFG");
    leaf("DURATIONTIME");
    for (int m = 0; m < 2; ++m) {
        open(QStringLiteral("SWITCHLAYER%1").arg(m));
        for (int k = 0; k < 3; ++k)
            layer(QString::number(k));
        close();
    }
    close();
    open("BACKUPLAYERCFG");
    leaf("DURATIONTIME");
    for (int n = 0; n < 2; ++n) {
        open(QStringLiteral("BACKUPLAYER%1").arg(n));
        layer(QString());
        close();
    }
    close();
    // Six outputs of ten fields each. RESOCFG and HDMISETTINGCFG follow inside OUTPUTCFG, which is
    // closed only after the HDMI block.
    open("OUTPUTCFG");
    for (int n = 0; n < 6; ++n) {
        open(QStringLiteral("OUTPUT%1").arg(n));
        for (const char *name :
             {"OUTPUTONOFF", "OUTPUTID", "OUTPUTMOSAICHS", "OUTPUTMOSAICVS", "OUTPUTMOSAICHACT",
              "OUTPUTMOSAICVACT", "OUTPUTHS", "OUTPUTVS", "OUTPUTHACT", "OUTPUTVACT"})
            leaf(name);
        close();
    }
    open("RESOCFG");
    for (const char *name :
         {"RESOID", "HACT", "VACT", "FPS", "HTOTL", "VTOTL", "HSYNC", "VSYNC", "HBP", "VBP", "OUTPUTMODE"})
        leaf(name);
    close();
    open("HDMISETTINGCFG");
    for (const char *name : {"COLORSPACE", "COLORDEPTH", "RGBRANGE"})
        leaf(name);
    close();
    close();
    open("TASKCONFIG");
    // Twenty tasks of nine fields each, then five groups of twenty preset names named group-index.
    for (int j = 0; j < 20; ++j) {
        open(QStringLiteral("TASK%1").arg(j));
        for (const char *name :
             {"YEAR", "MONTH", "DAY", "HOUR", "MIN", "SEC", "TASKOPTION", "TASKPRESETID", "TASKPRIED"})
            leaf(name);
        close();
    }
    close();
    open("PRESET_NAME");
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 20; ++i)
            leaf(QStringLiteral("PRESET_NAME%1-%2").arg(g).arg(i));
    close();
    // Closes PROJECTDATA, the root.
    close();
    return paths;
}

// Saves into memory so the raw bytes can be checked. A failed save only warns and returns what was
// written, and the caller's comparisons then fail.
QByteArray Saved(const MachineData &d)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!SaveProject(&buffer, d, &error))
        qWarning() << "save failed:" << error;
    return xml;
}

// Text of the first element with that path. "<missing>" differs from every expected text in the
// tables, so an absent element fails the comparison instead of passing as empty.
QString TextAt(const QVector<Element> &elements, const QString &path)
{
    for (const Element &e : elements) {
        if (e.path == path)
            return e.text;
    }
    return QStringLiteral("<missing>");
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private:
    // One temporary directory for the whole test object; each slot that writes a file uses its own
    // file name in it.
    QTemporaryDir m_dir;

    // A record with a distinct value in every field (each within what a load
    // accepts), ports 2 and 5 without an input board, and names that need
    // escaping.
    static MachineData Sample()
    {
        MachineData d;
        FillLoadable(d, 1);
        // Ports 2 and 5 have no input board, so their crop blocks must not be written.
        d.PortCfg[2].PortNum = 0;
        d.PortCfg[5].PortNum = 0;
        // Markup characters, both quote kinds, CJK text and a character beyond the 16-bit range
        // must all survive escaping and loading.
        d.PresetName[3][17] = QStringLiteral("a<b & c>d \"e\" 'f' \u4e2d\u6587 \U0001F600");
        d.PortCfg[1].Name = QStringLiteral("  leading and trailing  ");
        d.PresetName[0][0].clear();
        return d;
    }

private slots:
    void roundTripRestoresCarriedFieldsOnly()
    {
        const MachineData saved = Sample();
        MachineData loaded;
        // The target starts from a different fill than the source, so a field the load must leave
        // alone can be checked against its value from before.
        FillDistinct(loaded, 2);
        // The count in the file decides which crops are read, not the count
        // held before loading: port 2 has an input now but not in the file,
        // port 4 the other way round.
        loaded.PortCfg[2].PortNum = 3;
        loaded.PortCfg[4].PortNum = 0;
        // Each snapshot maps a field name to its value as text, giving a before, a source and an
        // after value for every field.
        const Snapshot before = Take(loaded);
        const Snapshot source = Take(saved);

        const QString path = m_dir.filePath("roundtrip.OPrj");
        QString error;
        QVERIFY2(SaveProject(path, saved, &error), qPrintable(error));
        QVERIFY2(LoadProject(path, loaded, &error), qPrintable(error));
        const Snapshot after = Take(loaded);

        int carried = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const QString &name = it.key();
            const int port = PortOf(name);
            // A field tied to a port whose saved PortNum is 0 was not written. It must keep its
            // pre-load value even if the field is carried.
            const bool cropSkipped = port >= 0 && saved.PortCfg[port].PortNum == 0;
            QString expected = before.value(name);
            if (IsCarried(name) && !cropSkipped) {
                ++carried;
                expected = source.value(name);
                // Flags load back reduced: 0 stays 0 and any other stored value reads as 1.
                if (IsFlag(name))
                    expected = expected == "0" ? "0" : "1";
            }
            QVERIFY2(it.value() == expected,
                     qPrintable(
                         QStringLiteral("%1: got \"%2\", expected \"%3\"").arg(name, it.value(), expected)));
        }
        // 6 + 6 names + 2 tile names + 4 crops * 30 + 12 layers * 35 + 3 durations
        // + 60 + 11 + 3 + 20 tasks * 9 + 100 preset names
        QCOMPARE(carried, 6 + 6 + 2 + 4 * 30 + 12 * 35 + 3 + 60 + 11 + 3 + 20 * 9 + 100);
    }

    void fileHasTheElementTreeInWrittenOrder()
    {
        // The header, the first lines and the four-space indentation must match exactly before the
        // tree itself is compared.
        const MachineData d = Sample();
        const QByteArray xml = Saved(d);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROJECTDATA>\n    <ALLCONFG>\n"
                               "        <BRIGHTLEVEL>"));

        QStringList paths;
        const QVector<Element> elements = ElementsOf(xml);
        for (const Element &e : elements)
            paths << e.path;
        const QStringList expected = ExpectedPaths(d);
        // Comparing path by path before the sizes shows the first path that differs, not just a
        // count mismatch.
        for (int i = 0; i < qMin(paths.size(), expected.size()); ++i)
            QCOMPARE(paths.at(i), expected.at(i));
        QCOMPARE(paths.size(), expected.size());

        // The sample gives port 2 no input, so its crop block is absent.
        QVERIFY(!paths.contains("PROJECTDATA/INPUTCROPCFG2"));
        QVERIFY(paths.contains("PROJECTDATA/SWITCHLAYERCFG/SWITCHLAYER1/COLORTEMPB2"));
        QVERIFY(paths.contains("PROJECTDATA/OUTPUTCFG/RESOCFG/OUTPUTMODE"));
        QVERIFY(paths.contains("PROJECTDATA/OUTPUTCFG/HDMISETTINGCFG/RGBRANGE"));
    }

    void valuesLandInTheirElements_data()
    {
        // Each row names a path below PROJECTDATA and the exact text expected there. The values
        // set in the test body are all different, so a swapped field shows up.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");

        // The middle of both output quadruples pairs up crosswise.
        QTest::newRow("output HS") << "OUTPUTCFG/OUTPUT3/OUTPUTHS"
                                   << "11";
        QTest::newRow("output VS holds HAct") << "OUTPUTCFG/OUTPUT3/OUTPUTVS"
                                              << "13";
        QTest::newRow("output HACT holds VS") << "OUTPUTCFG/OUTPUT3/OUTPUTHACT"
                                              << "12";
        QTest::newRow("output VACT") << "OUTPUTCFG/OUTPUT3/OUTPUTVACT"
                                     << "14";
        QTest::newRow("mosaic HS") << "OUTPUTCFG/OUTPUT3/OUTPUTMOSAICHS"
                                   << "21";
        QTest::newRow("mosaic VS holds HAct") << "OUTPUTCFG/OUTPUT3/OUTPUTMOSAICVS"
                                              << "23";
        QTest::newRow("mosaic HACT holds VS") << "OUTPUTCFG/OUTPUT3/OUTPUTMOSAICHACT"
                                              << "22";
        // 4000000000 and 3000000000 are above the signed 32-bit range, so they show that these
        // fields are written unsigned; -7 shows rotation keeps its sign.
        QTest::newRow("mosaic VACT") << "OUTPUTCFG/OUTPUT3/OUTPUTMOSAICVACT"
                                     << "4000000000";
        QTest::newRow("signed stays signed") << "MOSAICLAYERCFG/MOSAICLAYER2/LAYERROTATION"
                                             << "-7";
        QTest::newRow("unsigned 32-bit") << "BACKUPLAYERCFG/BACKUPLAYER1/LAYERHACT"
                                         << "3000000000";
        QTest::newRow("switch layer suffix") << "SWITCHLAYERCFG/SWITCHLAYER1/CHROMAMAXG2"
                                             << "201";
        QTest::newRow("port fields are written") << "INPUTPORTCFG4/INPUTTYPE2"
                                                 << "4";
        QTest::newRow("active channel") << "INPUTPORTCFG4/ACTID"
                                        << "2";
        QTest::newRow("task period") << "TASKCONFIG/TASK19/TASKPRIED"
                                     << "65535";
        // The parser gives back the decoded text; the escaped bytes are checked in the test body.
        QTest::newRow("escaped name") << "PRESET_NAME/PRESET_NAME3-17"
                                      << "a<b & c>d";
    }

    void valuesLandInTheirElements()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        MachineData d;
        // Output 3's eight window values are all different, so the crosswise mapping shows: HAct
        // 13 is written to OUTPUTVS and VS 12 to OUTPUTHACT.
        OutputWindowCfg &w = d.M_OutputData.M_OPDisplayCfg[3];
        w.HS = 11;
        w.VS = 12;
        w.HAct = 13;
        w.VAct = 14;
        w.MosaicHS = 21;
        w.MosaicVS = 22;
        w.MosaicHAct = 23;
        w.MosaicVAct = 4000000000u;
        d.MosaicLayer.Layer[2].Rotation = -7;
        d.BackupLayer.Layer[1].HAct = 3000000000u;
        d.SwitchLayer.Chroma[1][2].MaxG = 201;
        d.PortCfg[4].InputType[2] = 4;
        d.PortCfg[4].ActId = 2;
        d.Task[19].TaskPried = 65535;
        d.PresetName[3][17] = QStringLiteral("a<b & c>d");

        const QByteArray xml = Saved(d);
        QCOMPARE(TextAt(ElementsOf(xml), "PROJECTDATA/" + path), text);
        // For the name row the raw bytes must also show &, < and > written as entities.
        if (path.startsWith("PRESET_NAME"))
            QVERIFY(xml.contains("<PRESET_NAME3-17>a&lt;b &amp; c&gt;d</PRESET_NAME3-17>"));
    }

    // A character XML cannot carry would otherwise end the readable part of
    // the file at that name.
    void namesWithControlCharactersStayReadable()
    {
        MachineData d;
        // U+0001 and a lone high surrogate are dropped on saving, so the name loads back as
        // "input".
        d.PortCfg[0].Name = QStringLiteral("in") + QChar(0x01) + QChar(0xD800) + QStringLiteral("put");
        // U+FFFE is dropped, but tab, CR and LF stay, including the trailing CR.
        d.PresetName[0][1] = QStringLiteral("x") + QChar(0xFFFE) + QStringLiteral("y\tz\r\n\r");
        // The last preset name still loads, so the file stays readable to its end.
        d.PresetName[4][19] = QStringLiteral("last");
        // A character beyond the 16-bit range is a pair of surrogates, kept whole;
        // a low surrogate alone is not.
        const QString face = QString::fromUcs4(U"\U0001F600", 1);
        d.PresetName[2][3] = QStringLiteral("a") + face + QStringLiteral("b");
        // The surrogate pair stays whole and the lone low surrogate after it is dropped.
        d.PresetName[2][4] = face + QChar(0xDC00);
        const QString path = m_dir.filePath("controls.OPrj");
        QString error;
        QVERIFY2(SaveProject(path, d, &error), qPrintable(error));

        MachineData loaded;
        QVERIFY2(LoadProject(path, loaded, &error), qPrintable(error));
        QCOMPARE(loaded.PortCfg[0].Name, QStringLiteral("input"));
        QCOMPARE(loaded.PresetName[0][1], QStringLiteral("xy\tz\r\n\r"));
        QCOMPARE(loaded.PresetName[4][19], QStringLiteral("last"));
        QCOMPARE(loaded.PresetName[2][3], QStringLiteral("a") + face + QStringLiteral("b"));
        QCOMPARE(loaded.PresetName[2][4], face);
    }

    void settingsFileRecordsTheLastProject()
    {
        const QString settings = m_dir.filePath(kSettingsFileName);
        const QString project = QStringLiteral("/home/op/shows/a&b <1>.OPrj");
        // Writing twice leaves only the second path. The file holds just the one element, with &,
        // < and > escaped and no XML declaration.
        QVERIFY(WriteLastProjectPath(settings, QStringLiteral("/first.OPrj")));
        QString error;
        QVERIFY2(WriteLastProjectPath(settings, project, &error), qPrintable(error));

        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("<PROJECTPATH>/home/op/shows/a&amp;b &lt;1&gt;.OPrj</PROJECTPATH>"));
        file.close();
        QCOMPARE(ReadLastProjectPath(settings), project);
    }

    void settingsFileWithoutAPathGivesNone_data()
    {
        // No complete PROJECTPATH element gives an empty path. A document type that declares an
        // entity gives an empty path too, so the reference never becomes a path.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no element") << QByteArray("<OTHER>/x.OPrj</OTHER>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("cut off") << QByteArray("<PROJECTPATH>/x.OP");
        QTest::newRow("document type") << QByteArray("<!DOCTYPE PROJECTPATH [<!ENTITY p \"/etc/x\">]>"
                                                     "<PROJECTPATH>&p;</PROJECTPATH>");
    }

    void settingsFileWithoutAPathGivesNone()
    {
        QFETCH(QByteArray, content);
        const QString settings = m_dir.filePath("settings-case.xml");
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        QCOMPARE(ReadLastProjectPath(settings), QString());
        // A settings file that does not exist also gives an empty path.
        QCOMPARE(ReadLastProjectPath(m_dir.filePath("no-such-settings.xml")), QString());
    }

    // The start-up choice: the last project while it exists, then the
    // fallback project, then none.
    void startupProjectChoice_data()
    {
        QTest::addColumn<QString>("recorded"); // "", "project", "missing"
        QTest::addColumn<bool>("fallback");    // the fallback project exists
        QTest::addColumn<QString>("chosen");   // "", "project", "fallback"

        QTest::newRow("nothing: defaults") << "" << false << "";
        QTest::newRow("fallback only") << "" << true << "fallback";
        QTest::newRow("last project wins over fallback") << "project" << true << "project";
        QTest::newRow("last project without fallback") << "project" << false << "project";
        QTest::newRow("last project gone: fallback") << "missing" << true << "fallback";
        QTest::newRow("last project gone, no fallback") << "missing" << false << "";
    }

    void startupProjectChoice()
    {
        QFETCH(QString, recorded);
        QFETCH(bool, fallback);
        QFETCH(QString, chosen);

        QTemporaryDir dir;
        const QString project = QDir(dir.path()).filePath(QStringLiteral("show.OPrj"));
        const QString fallbackPath = QDir(dir.path()).filePath(QStringLiteral("PRO.xml"));
        // The project file always exists. "missing" names a file beside it with .gone appended
        // that is never written.
        QVERIFY(SaveProject(project, MachineData()));
        if (fallback)
            QVERIFY(SaveProject(fallbackPath, MachineData()));
        const QString named = recorded == QLatin1String("project")   ? project
                              : recorded == QLatin1String("missing") ? project + QStringLiteral(".gone")
                                                                     : QString();
        const QString expected = chosen == QLatin1String("project")    ? project
                                 : chosen == QLatin1String("fallback") ? fallbackPath
                                                                       : QString();
        // An empty recorded path is handled like one whose file is gone, so the choice passes to
        // the fallback.
        QCOMPARE(StartupProjectPath(named, fallbackPath), expected);
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
