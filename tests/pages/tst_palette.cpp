// The palette: colours declared once in res/qss/palette.qss and put into
// every sheet by name when it is read; C++ asks for the same names.

#include "StyleLoader.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using Palette = QHash<QString, QString>;

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
    void parseSkipsCommentsAndKeepsValues();
    void sheetValues_data();
    void sheetValues();
    void everySheetNamesItsColours();
    void paletteColours_data();
    void paletteColours();
};

void TestPalette::resolve_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QStringList>("unknown");
    QTest::newRow("one name") << "QLabel { color: @accent; }"
                              << "QLabel { color: rgb(1, 2, 3); }" << QStringList();
    QTest::newRow("longer name is not cut at a shorter one")
        << "background: @accent-veil;"
        << "background: rgba(1, 2, 3, 90);" << QStringList();
    QTest::newRow("two on a line, no space")
        << "stop: 0 @accent,stop: 1 @deep"
        << "stop: 0 rgb(1, 2, 3),stop: 1 rgb(16, 16, 16)" << QStringList();
    QTest::newRow("unknown stays and is reported")
        << "color: @acent; border: @deep;"
        << "color: @acent; border: rgb(16, 16, 16);" << QStringList{"acent"};
    QTest::newRow("not a name") << "url(:/res/Image/a@2x.png) @ 1"
                                << "url(:/res/Image/a@2x.png) @ 1" << QStringList();
    QTest::newRow("nothing to do") << ""
                                   << "" << QStringList();
}

void TestPalette::resolve()
{
    QFETCH(QString, sheet);
    QFETCH(QString, resolved);
    QFETCH(QStringList, unknown);
    const Palette palette{
        {"accent", "rgb(1, 2, 3)"}, {"accent-veil", "rgba(1, 2, 3, 90)"}, {"deep", "rgb(16, 16, 16)"}};
    QStringList seen;
    QCOMPARE(zq::ResolvePalette(sheet, palette, &seen), resolved);
    QCOMPARE(seen, unknown);
}

void TestPalette::parseSkipsCommentsAndKeepsValues()
{
    const Palette p = zq::ParsePalette(QStringLiteral("/* The palette.\n"
                                                      "   @commented: rgb(9, 9, 9); */\n"
                                                      "@accent: rgb(239, 156, 0);   /* the accent */\n"
                                                      "  @bar-veil :rgba(46, 46, 46, 160) ;\n"
                                                      "@field: #242424;\n"));
    QCOMPARE(p, (Palette{{"accent", "rgb(239, 156, 0)"},
                         {"bar-veil", "rgba(46, 46, 46, 160)"},
                         {"field", "#242424"}}));
}

void TestPalette::sheetValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("rgb") << "rgb(239, 156, 0)" << QColor(239, 156, 0);
    QTest::newRow("rgb without spaces") << "rgb(1,2,3)" << QColor(1, 2, 3);
    QTest::newRow("rgba") << "rgba(46, 46, 46, 160)" << QColor(46, 46, 46, 160);
    QTest::newRow("hex") << "#242424" << QColor(36, 36, 36);
    QTest::newRow("rgb with alpha") << "rgb(1, 2, 3, 4)" << QColor();
    QTest::newRow("rgba without alpha") << "rgba(1, 2, 3)" << QColor();
    QTest::newRow("two channels") << "rgb(1, 2)" << QColor();
    QTest::newRow("nonsense") << "accent" << QColor();
}

void TestPalette::sheetValues()
{
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    const QColor c = zq::ColorFromSheetValue(value);
    QCOMPARE(c.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(c.rgba(), colour.rgba());
}

// Every compiled-in sheet writes its colours by name, and every name it
// writes is declared: a colour written out, or a misspelt name, fails here
// rather than on the screen.
void TestPalette::everySheetNamesItsColours()
{
    static const QRegularExpression literal(QStringLiteral("#[0-9a-fA-F]{3,8}\\b|rgba?\\("));
    QString paletteText;
    QVERIFY(zq::ReadStyleSheet(QString::fromLatin1(zq::kPaletteSheet), &paletteText));
    QVERIFY(zq::Palette().size() >= 30);
    const QStringList sheets = QDir(QStringLiteral(":/res/qss")).entryList({QStringLiteral("*.qss")});
    QVERIFY(sheets.size() > 10);
    for (const QString &name : sheets) {
        if (name == QLatin1String("palette.qss"))
            continue;
        QFile file(QStringLiteral(":/res/qss/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString raw = QString::fromUtf8(file.readAll());
        QVERIFY2(!literal.match(raw).hasMatch(),
                 qPrintable(name + QStringLiteral(": ") + literal.match(raw).captured(0)));
        QStringList unknown;
        zq::ResolvePalette(raw, zq::Palette(), &unknown);
        QVERIFY2(unknown.isEmpty(),
                 qPrintable(name + QStringLiteral(": @") + unknown.join(QStringLiteral(", @"))));
        QString loaded;
        QVERIFY(zq::ReadStyleSheet(QStringLiteral(":/res/qss/") + name, &loaded));
        QVERIFY2(!loaded.contains(QRegularExpression(QStringLiteral("@[A-Za-z]"))), qPrintable(name));
    }
}

// The colours the look depends on, as they were before the palette.
void TestPalette::paletteColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("accent") << "accent" << QColor(239, 156, 0);
    QTest::newRow("bar") << "bar" << QColor(46, 46, 46);
    QTest::newRow("content") << "content" << QColor(64, 64, 64);
    QTest::newRow("deep") << "deep" << QColor(16, 16, 16);
    QTest::newRow("field") << "field" << QColor(36, 36, 36);
    QTest::newRow("bar-veil") << "bar-veil" << QColor(46, 46, 46, 160);
    QTest::newRow("black") << "black" << QColor(0, 0, 0);
    QTest::newRow("white") << "white" << QColor(255, 255, 255);
    QTest::newRow("not declared") << "orange" << QColor();
}

void TestPalette::paletteColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    const QColor c = zq::PaletteColor(name);
    QCOMPARE(c.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(c.rgba(), colour.rgba());
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
