// Loading rules: how element text becomes field values, what the forward-only
// scan does with missing or misplaced elements, and what a refused, malformed
// or truncated file may change.

#include "ProjectFile.h"
#include "RecordRanges.h"
#include "project_fields.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <functional>

using namespace project_fields;

namespace {

QByteArray Saved(const MachineData &d)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    SaveProject(&buffer, d);
    return xml;
}

bool LoadBytes(const QByteArray &xml, MachineData &d, QString *error = nullptr)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return LoadProject(&buffer, d, error);
}

// Replaces the text of the first <element> that follows every anchor in turn.
QByteArray WithText(QByteArray xml, const QStringList &anchors, const QString &element,
                    const QByteArray &text)
{
    int at = 0;
    for (const QString &anchor : anchors)
        at = xml.indexOf("<" + anchor.toUtf8() + ">", at);
    const QByteArray open = "<" + element.toUtf8() + ">";
    const int begin = xml.indexOf(open, at) + open.size();
    const int end = xml.indexOf("</" + element.toUtf8() + ">", begin);
    Q_ASSERT(at >= 0 && begin >= open.size() && end >= begin);
    return xml.replace(begin, end - begin, text);
}

QStringList ChangedFields(const Snapshot &before, const Snapshot &after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

MachineData Filled(int seed)
{
    MachineData d;
    FillLoadable(d, seed);
    d.PortCfg[5].PortNum = 0;
    return d;
}

} // namespace

class TestProjectLoad : public QObject
{
    Q_OBJECT

private slots:
    void elementTextBecomesFieldValue_data()
    {
        QTest::addColumn<QStringList>("anchors");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");

        const QStringList all{"ALLCONFG"};
        const QStringList layer1{"MOSAICLAYER1"};
        QTest::newRow("not a number") << all << "BRIGHTLEVEL" << QByteArray("abc") << "BrightLevel"
                                      << "0";
        QTest::newRow("empty") << all << "BRIGHTLEVEL" << QByteArray() << "BrightLevel"
                               << "0";
        QTest::newRow("trailing garbage") << all << "GENLOCK" << QByteArray("12abc") << "GenLock"
                                          << "0";
        QTest::newRow("hexadecimal") << all << "GENLOCK" << QByteArray("0x1F") << "GenLock"
                                     << "0";
        QTest::newRow("surrounding blanks") << all << "GENLOCK" << QByteArray(" 2\n") << "GenLock"
                                            << "2";
        QTest::newRow("plus sign") << all << "GAMMAMODE" << QByteArray("+9") << "GammaMode"
                                   << "9";
        QTest::newRow("character reference") << all << "FREEZE" << QByteArray("&#x31;2") << "Freeze"
                                             << "12";
        QTest::newRow("largest 8-bit value") << all << "GAMMAVALUE" << QByteArray("255") << "GammaValue"
                                             << "255";
        QTest::newRow("signed field at its largest byte")
            << QStringList{"SWITCHLAYER1"} << "COLORTEMPMODE2" << QByteArray("255")
            << "SwitchLayer[1][2].Picture.ColorTempMode"
            << "255";
        QTest::newRow("last rotation")
            << layer1 << "LAYERROTATION" << QByteArray("7") << "MosaicLayer[1].Layer.Rotation"
            << "7";
        QTest::newRow("largest 16-bit value")
            << QStringList{"TASK3"} << "TASKPRIED" << QByteArray("65535") << "Task[3].TaskPried"
            << "65535";
        QTest::newRow("unsigned 32-bit maximum")
            << layer1 << "LAYERHS" << QByteArray("4294967295") << "MosaicLayer[1].Layer.HS"
            << "4294967295";
        QTest::newRow("zoom switch is 1 for any non-zero")
            << layer1 << "ZOOMONOFF" << QByteArray("7") << "MosaicLayer[1].Zoom.OnOff"
            << "1";
        QTest::newRow("zoom switch off")
            << layer1 << "ZOOMONOFF" << QByteArray("0") << "MosaicLayer[1].Zoom.OnOff"
            << "0";
        QTest::newRow("zoom switch not a number")
            << layer1 << "ZOOMONOFF" << QByteArray("on") << "MosaicLayer[1].Zoom.OnOff"
            << "0";
        QTest::newRow("crop switch is 1 for any non-zero")
            << QStringList{"INPUTCROPCFG0", "INPUTCROP1"} << "INPTUCROPONOFF2" << QByteArray("2")
            << "InputCrop[0].OnOff[1][2]"
            << "1";
        QTest::newRow("chroma switch keeps its number")
            << layer1 << "CHROMAONOFF" << QByteArray("7") << "MosaicLayer[1].Chroma.OnOff"
            << "7";
        QTest::newRow("name unescaped") << QStringList{"INPUTPORTCFG1"} << "INPUTRENAME"
                                        << QByteArray(" a&lt;b&amp;c&#65; ") << "PortCfg[1].Name"
                                        << " a<b&cA ";
        QTest::newRow("name from character data") << QStringList{"PRESET_NAME"} << "PRESET_NAME4-19"
                                                  << QByteArray("<![CDATA[x<y]]>") << "PresetName[4][19]"
                                                  << "x<y";
        QTest::newRow("tile name") << QStringList{"INPUTTILECFG1"} << "INPUTRENAME" << QByteArray("T")
                                   << "InputTile[1].Name"
                                   << "T";
    }

    // A file written by hand, not by this writer: compact, and the scan runs
    // out after the first mosaic layer.
    void handWrittenProjectLoads()
    {
        MachineData d = Filled(2);
        const MachineData start = d;
        QString error;
        QVERIFY2(LoadProject(QStringLiteral(PROJECT_CORPUS_DIR "/valid_small.OPrj"), d, &error),
                 qPrintable(error));
        QCOMPARE(d.BrightLevel, 17);
        QCOMPARE(d.GenLock, 1);
        QCOMPARE(d.GammaValue, quint8(3));
        QCOMPARE(d.PortCfg[0].Name, QStringLiteral("HDMI A"));
        QCOMPARE(d.PortCfg[1].Name, QStringLiteral("DVI & co"));
        QCOMPARE(d.PortCfg[2].Name, QString());
        QCOMPARE(d.PortCfg[0].PortNum, start.PortCfg[0].PortNum);
        QCOMPARE(d.InputTile[1].Name, QStringLiteral("Tile 2"));
        QCOMPARE(d.InputCrop[0].HAct[0][2], quint16(1920));
        QCOMPARE(d.InputCrop[0].OnOff[0][1], quint8(1));
        QCOMPARE(d.InputCrop[0].HAct[1][0], quint16(0));
        QCOMPARE(d.MosaicLayer.DurationTime, quint8(5));
        QCOMPARE(d.MosaicLayer.Layer[0].Rotation, 3);
        QCOMPARE(d.MosaicLayer.Layer[0].VAct, 1080u);
        QCOMPARE(d.MosaicLayer.Zoom[0].VRang, quint16(1080));
        QCOMPARE(d.MosaicLayer.Picture[0].ColorTempB, quint8(128));
        QCOMPARE(d.MosaicLayer.Layer[1].HS, start.MosaicLayer.Layer[1].HS);
        QCOMPARE(d.PresetName[0][0], start.PresetName[0][0]);
    }

    // Each case changes one element of a saved project and loads it over the
    // record it was saved from: that field, and no other, changes.
    void elementTextBecomesFieldValue()
    {
        QFETCH(QStringList, anchors);
        QFETCH(QString, element);
        QFETCH(QByteArray, text);
        QFETCH(QString, field);
        QFETCH(QString, value);

        MachineData d = Filled(1);
        const Snapshot before = Take(d);
        QVERIFY(before.contains(field));
        QVERIFY(LoadBytes(WithText(Saved(d), anchors, element, text), d));
        const Snapshot after = Take(d);
        QCOMPARE(after.value(field), value);
        const QStringList changed = ChangedFields(before, after);
        QVERIFY2(changed.isEmpty() || changed == QStringList{field}, qPrintable(changed.join(' ')));
    }

    // The channel layout of the ports comes from the processor, never from a
    // file; the file's channel count only decides whether crops are read.
    void portHardwareFieldsKeepTheirValues_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("channel count") << "PORTNUM" << QByteArray("2");
        QTest::newRow("no board in file") << "PORTNUM" << QByteArray("0");
        QTest::newRow("active channel") << "ACTID" << QByteArray("2");
        QTest::newRow("channel id") << "CHNLID1" << QByteArray("9");
        QTest::newRow("interface type") << "INPUTTYPE2" << QByteArray("4");
    }

    void portHardwareFieldsKeepTheirValues()
    {
        QFETCH(QString, element);
        QFETCH(QByteArray, text);
        MachineData d = Filled(1);
        const Snapshot before = Take(d);
        QVERIFY(LoadBytes(WithText(Saved(d), {"INPUTPORTCFG1"}, element, text), d));
        QCOMPARE(ChangedFields(before, Take(d)), QStringList());
    }

    void cropIsReadOnlyForPortsWithABoardInTheFile()
    {
        MachineData saved = Filled(1);
        saved.PortCfg[1].PortNum = 0;
        MachineData d = Filled(2);
        d.PortCfg[1].PortNum = 2;
        QByteArray xml = Saved(saved);
        QVERIFY(!xml.contains("<INPUTCROPCFG1>"));
        // A crop element for a port whose count is 0 in the file is passed
        // over, even when one is there.
        xml.replace("<INPUTCROPCFG3>", "<INPUTCROPCFG1><INPUTCROP0><CROPHS0>77</CROPHS0></INPUTCROP0>"
                                       "</INPUTCROPCFG1><INPUTCROPCFG3>");
        const quint16 kept = d.InputCrop[1].HS[0][0];
        QVERIFY(LoadBytes(xml, d));
        QCOMPARE(d.InputCrop[1].HS[0][0], kept);
        QCOMPARE(d.PortCfg[1].PortNum, quint8(2));
        QCOMPARE(d.InputCrop[3].HS[1][2], saved.InputCrop[3].HS[1][2]);
    }

    // The scan only moves forward and never looks at nesting.
    void scanFollowsTheWrittenOrder_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QStringList>("changed"); // empty: every carried field

        const QByteArray systemWork = "<SYSTEMWORK>4</SYSTEMWORK>";
        const QByteArray genLock = "<GENLOCK>2</GENLOCK>";
        QTest::newRow("missing element ends the scan")
            << systemWork << QByteArray() << QStringList{"BrightLevel"};
        QTest::newRow("misplaced element ends the scan")
            << systemWork + "\n        " + genLock << genLock + systemWork
            << QStringList{"BrightLevel", "SystemWork"};
        QTest::newRow("nesting plays no part")
            << QByteArray("<BRIGHTLEVEL>3</BRIGHTLEVEL>")
            << QByteArray("<EXTRA><DEEPER><BRIGHTLEVEL>3</BRIGHTLEVEL></DEEPER></EXTRA>") << QStringList();
        QTest::newRow("other root") << QByteArray("PROJECTDATA>") << QByteArray("OTHER>") << QStringList();
        QTest::newRow("unknown elements between")
            << QByteArray("</ALLCONFG>") << QByteArray("<X>1</X></ALLCONFG><Y/>") << QStringList();
        QTest::newRow("container missing")
            << QByteArray("MOSAICLAYERCFG>") << QByteArray("MOSAICLAYERCFGX>") << QStringList{"*"};
    }

    void scanFollowsTheWrittenOrder()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QStringList, changed);

        MachineData saved = Filled(1);
        saved.BrightLevel = 3;
        saved.SystemWork = WORKMODE_BACKUP;
        saved.GenLock = 2;
        MachineData d = Filled(2);
        const Snapshot before = Take(d);
        QByteArray xml = Saved(saved);
        QVERIFY(xml.contains(from));
        xml.replace(from, to);
        QVERIFY(LoadBytes(xml, d));
        const QStringList actual = ChangedFields(before, Take(d));
        if (changed.isEmpty()) {
            QCOMPARE(d.BrightLevel, saved.BrightLevel);
            QCOMPARE(d.PresetName[4][19], saved.PresetName[4][19]);
            QVERIFY(actual.size() > 900);
        } else if (changed == QStringList{"*"}) {
            // Everything up to the crops, nothing from the mosaic layers on.
            QVERIFY(actual.contains("InputCrop[4].VAct[1][2]"));
            const QRegularExpression later(
                "^(MosaicLayer|SwitchLayer|BackupLayer|M_OutputData|Task|PresetName)");
            for (const QString &name : actual)
                QVERIFY2(!later.match(name).hasMatch(), qPrintable(name));
        } else {
            QCOMPARE(actual, changed);
        }
    }

    void outOfRangeValueRefusesTheFile_data()
    {
        QTest::addColumn<QStringList>("anchors");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("named");

        const QStringList all{"ALLCONFG"};
        const QStringList layer1{"MOSAICLAYER1"};
        QTest::newRow("working mode 9") << all << "SYSTEMWORK" << QByteArray("9") << "ALLCONFG/SYSTEMWORK";
        QTest::newRow("working mode 3") << all << "SYSTEMWORK" << QByteArray("3") << "ALLCONFG/SYSTEMWORK";
        QTest::newRow("unsigned spelling into signed")
            << all << "SYSTEMWORK" << QByteArray("3000000000") << "ALLCONFG/SYSTEMWORK";
        QTest::newRow("sync lock 3") << all << "GENLOCK" << QByteArray("3") << "ALLCONFG/GENLOCK";
        QTest::newRow("wider than 32 bits")
            << all << "GENLOCK" << QByteArray("99999999999") << "ALLCONFG/GENLOCK";
        QTest::newRow("wider than 64 bits")
            << all << "GENLOCK" << QByteArray("123456789012345678901234567890") << "ALLCONFG/GENLOCK";
        QTest::newRow("negative signed")
            << all << "BRIGHTLEVEL" << QByteArray("-5") << "ALLCONFG/BRIGHTLEVEL";
        QTest::newRow("8-bit 300") << all << "GAMMAVALUE" << QByteArray("300") << "ALLCONFG/GAMMAVALUE";
        QTest::newRow("negative into 8 bits")
            << all << "GAMMAVALUE" << QByteArray("-1") << "ALLCONFG/GAMMAVALUE";
        QTest::newRow("layer input group 300")
            << layer1 << "LAYERGID" << QByteArray("300") << "MOSAICLAYERCFG/MOSAICLAYER1/LAYERGID";
        QTest::newRow("switch layer suffix named")
            << QStringList{"SWITCHLAYER1"} << "LAYERGID2" << QByteArray("256")
            << "SWITCHLAYERCFG/SWITCHLAYER1/LAYERGID2";
        QTest::newRow("signed 32-bit minimum")
            << QStringList{"SWITCHLAYER1"} << "COLORTEMPMODE2" << QByteArray("-2147483648")
            << "SWITCHLAYERCFG/SWITCHLAYER1/COLORTEMPMODE2";
        QTest::newRow("negative rotation")
            << layer1 << "LAYERROTATION" << QByteArray("-3") << "MOSAICLAYERCFG/MOSAICLAYER1/LAYERROTATION";
        QTest::newRow("rotation 8") << layer1 << "LAYERROTATION" << QByteArray("8")
                                    << "MOSAICLAYERCFG/MOSAICLAYER1/LAYERROTATION";
        QTest::newRow("negative into unsigned 32 bits")
            << layer1 << "LAYERVS" << QByteArray("-1") << "MOSAICLAYERCFG/MOSAICLAYER1/LAYERVS";
        QTest::newRow("beyond unsigned 32 bits")
            << layer1 << "LAYERHACT" << QByteArray("4294967296") << "MOSAICLAYERCFG/MOSAICLAYER1/LAYERHACT";
        QTest::newRow("16-bit 70000") << QStringList{"INPUTCROPCFG3", "INPUTCROP1"} << "CROPHS2"
                                      << QByteArray("70000") << "INPUTCROPCFG3/INPUTCROP1/CROPHS2";
        QTest::newRow("16-bit 65536")
            << QStringList{"TASK3"} << "TASKPRIED" << QByteArray("65536") << "TASKCONFIG/TASK3/TASKPRIED";
        QTest::newRow("zoom switch 256")
            << layer1 << "ZOOMONOFF" << QByteArray("256") << "MOSAICLAYERCFG/MOSAICLAYER1/ZOOMONOFF";
        QTest::newRow("crop switch -2") << QStringList{"INPUTCROPCFG0", "INPUTCROP1"} << "INPTUCROPONOFF2"
                                        << QByteArray("-2") << "INPUTCROPCFG0/INPUTCROP1/INPTUCROPONOFF2";
        QTest::newRow("output mode 2")
            << QStringList{"RESOCFG"} << "OUTPUTMODE" << QByteArray("2") << "OUTPUTCFG/RESOCFG/OUTPUTMODE";
        QTest::newRow("output window 16-bit")
            << QStringList{"OUTPUT4"} << "OUTPUTVS" << QByteArray("65536") << "OUTPUTCFG/OUTPUT4/OUTPUTVS";
        QTest::newRow("HDMI colour space") << QStringList{"HDMISETTINGCFG"} << "COLORSPACE"
                                           << QByteArray("-1") << "OUTPUTCFG/HDMISETTINGCFG/COLORSPACE";
        QTest::newRow("last element of the file") << QStringList{"TASK19"} << "TASKPRESETID"
                                                  << QByteArray("1000") << "TASKCONFIG/TASK19/TASKPRESETID";
    }

    // A value its field cannot take (it would be cut to the field's width on
    // the way to the processor) refuses the whole file: nothing of it is
    // applied, wherever the value stands, and the error names the element
    // and the value.
    void outOfRangeValueRefusesTheFile()
    {
        QFETCH(QStringList, anchors);
        QFETCH(QString, element);
        QFETCH(QByteArray, text);
        QFETCH(QString, named);

        const QByteArray xml = WithText(Saved(Filled(1)), anchors, element, text);
        MachineData d = Filled(2);
        const Snapshot before = Take(d);
        QString error;
        QVERIFY(!LoadBytes(xml, d, &error));
        QVERIFY2(error.contains(named) && error.contains(QString::fromLatin1(text)), qPrintable(error));
        QCOMPARE(ChangedFields(before, Take(d)), QStringList());

        // The same through a file on disk, as Open Project, the API and
        // zq770ctl read it.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("show.OPrj")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        error.clear();
        QVERIFY(!LoadProject(file.fileName(), d, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QCOMPARE(ChangedFields(before, Take(d)), QStringList());
    }

    // Every numeric element a project carries has a range; one left out
    // would be refused on every load.
    void everyNumericElementHasARange()
    {
        QXmlStreamReader reader(Saved(Filled(1)));
        QString name;
        QStringList missing;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                name = reader.name().toString();
            } else if (reader.isCharacters() && !reader.isWhitespace()) {
                bool number = false;
                reader.text().toLongLong(&number);
                if (number && !zq::RangeOf(name) && !missing.contains(zq::FieldOf(name)))
                    missing << zq::FieldOf(name);
            }
        }
        // Written but never read: the processor's own, not the file's.
        missing.removeAll(QStringLiteral("ACTID"));
        missing.removeAll(QStringLiteral("CHNLID"));
        missing.removeAll(QStringLiteral("INPUTTYPE"));
        QCOMPARE(missing, QStringList());
    }

    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("prologue");
        QTest::addColumn<QByteArray>("brightLevel");

        QTest::newRow("document type") << QByteArray("<!DOCTYPE PROJECTDATA>") << QByteArray("1");
        QTest::newRow("internal entity")
            << QByteArray("<!DOCTYPE PROJECTDATA [<!ENTITY n \"99\">]>") << QByteArray("&n;");
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE PROJECTDATA [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>")
            << QByteArray("&x;");
        QTest::newRow("external subset")
            << QByteArray("<!DOCTYPE PROJECTDATA SYSTEM \"http://127.0.0.1:9/p.dtd\">") << QByteArray("1");
        QByteArray laughs = "<!DOCTYPE PROJECTDATA [<!ENTITY l0 \"lol\">";
        for (int i = 1; i < 10; ++i) {
            laughs += QStringLiteral("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;\">")
                          .arg(i)
                          .arg(i - 1)
                          .toUtf8();
        }
        QTest::newRow("entity expansion") << laughs + "]>" << QByteArray("&l9;");
    }

    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, prologue);
        QFETCH(QByteArray, brightLevel);

        QByteArray xml = Saved(Filled(1));
        xml = WithText(xml, {"ALLCONFG"}, "BRIGHTLEVEL", brightLevel);
        xml.insert(xml.indexOf("<PROJECTDATA>"), prologue + "\n");
        MachineData d = Filled(2);
        const Snapshot before = Take(d);
        QString error;
        QVERIFY(!LoadBytes(xml, d, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(ChangedFields(before, Take(d)), QStringList());
    }

    void unreadableFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no such file") << "missing.OPrj" << QByteArray();
        QTest::newRow("empty file") << "empty.OPrj" << QByteArray("");
        QTest::newRow("not xml") << "garbage.OPrj" << QByteArray("\x00\xff\x13garbage", 10);
        QTest::newRow("undeclared entity")
            << "entity.OPrj" << QByteArray("<PROJECTDATA><ALLCONFG><BRIGHTLEVEL>&x;</BRIGHTLEVEL>");
    }

    void unreadableFilesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name != "missing.OPrj") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        MachineData d = Filled(2);
        const Snapshot before = Take(d);
        QString error;
        QVERIFY(!LoadProject(path, d, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(ChangedFields(before, Take(d)), QStringList());
    }

    // A file cut off anywhere, or broken anywhere, applies a prefix of what a
    // whole load applies: every field either keeps its value or takes the one
    // from the file, never a partial text, and a longer prefix never applies
    // less.
    void cutOrBrokenFileAppliesOnlyWhatItReached()
    {
        const MachineData saved = Filled(1);
        const MachineData start = Filled(2);
        const std::vector<Value> before = Values(start);
        const QByteArray xml = Saved(saved);

        MachineData whole = start;
        QVERIFY(LoadBytes(xml, whole));
        const std::vector<Value> full = Values(whole);

        struct Damage {
            int step;
            std::function<QByteArray(int)> at;
        };
        const Damage damages[] = {
            {97, [&](int at) { return xml.left(at); }},
            {193, [&](int at) { return xml.left(at) + "</WRONG>" + xml.mid(at); }},
            {193, [&](int at) { return xml.left(at) + "&undeclared;" + xml.mid(at); }},
        };
        const int documentEnd = xml.indexOf("</PROJECTDATA>") + int(qstrlen("</PROJECTDATA>"));
        for (const Damage &damage : damages) {
            std::vector<bool> previous(before.size());
            for (int at = 0; at < documentEnd; at += damage.step) {
                MachineData d = start;
                QString error;
                QVERIFY2(!LoadBytes(damage.at(at), d, &error),
                         qPrintable(QStringLiteral("damage at %1 went unnoticed").arg(at)));
                const std::vector<Value> after = Values(d);
                for (size_t i = 0; i < after.size(); ++i) {
                    const bool changed = after[i] != before[i];
                    const QString &name = FieldNames().at(int(i));
                    QVERIFY2(
                        !changed || after[i] == full[i],
                        qPrintable(QStringLiteral("at %1 %2 = \"%3\"").arg(at).arg(name, after[i].text)));
                    QVERIFY2(changed || !previous[i],
                             qPrintable(QStringLiteral("at %1 lost %2").arg(at).arg(name)));
                    previous[i] = changed;
                }
            }
        }
    }

    void cutInsideATextLeavesThatField()
    {
        MachineData saved = Filled(1);
        saved.GammaValue = 234;
        saved.PresetName[2][5] = QStringLiteral("complete name");
        const QByteArray xml = Saved(saved);

        MachineData d = Filled(2);
        const MachineData start = d;
        QVERIFY(!LoadBytes(xml.left(xml.indexOf("<GAMMAVALUE>") + 14), d));
        QCOMPARE(d.GammaMode, saved.GammaMode);
        QCOMPARE(d.GammaValue, start.GammaValue);

        d = start;
        QVERIFY(!LoadBytes(xml.left(xml.indexOf("complete name") + 8), d));
        QCOMPARE(d.PresetName[2][4], saved.PresetName[2][4]);
        QCOMPARE(d.PresetName[2][5], start.PresetName[2][5]);
    }
};

QTEST_GUILESS_MAIN(TestProjectLoad)
#include "tst_project_load.moc"
