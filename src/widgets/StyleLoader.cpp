/*
 * Loads the compiled-in style sheets, puts the palette's colours in for each @name, and sets the
 * result on the application or on widgets. It also arranges a CJK fall-back for the UI font. Every
 * read goes through readResource, which first calls InitWidgetResources, so the resources are
 * registered before any file is opened. Palette() parses the palette sheet once, on first use, and
 * ReadStyleSheet resolves each compiled-in sheet against it once and then serves the cached text.
 * The traditional-Chinese flag decides which regional faces lead the substitution list.
 */
#include "StyleLoader.h"

#include "ResourcePaths.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QWidget>

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in a
// static library, where nothing else would keep their initialiser linked.
static void initResourcesOnce()
{
    // The function-local static is initialised only on the first call, so the resource
    // registration runs once however often this is called.
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace zq {

namespace {
// Read by UiFontSubstitutes; changed only through SetTraditionalChineseFont.
bool g_traditional = false;
} // namespace

QStringList UiFontSubstitutes()
{
    // The same CJK family draws simplified or traditional glyph shapes by its
    // regional face; the traditional interface asks for the TC face first.
    QStringList faces = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                         QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                         QStringLiteral("Droid Sans Fallback")};
    // Traditional mode puts the three TC faces ahead of the five simplified ones, giving eight
    // names instead of five.
    if (g_traditional)
        faces = QStringList{QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans TC"),
                            QStringLiteral("Source Han Sans TC")} +
                faces;
    return faces;
}

void SetTraditionalChineseFont(bool traditional)
{
    if (g_traditional == traditional)
        return;
    g_traditional = traditional;
    const QString family = QString::fromLatin1(kUiFontFamily);
    // Substitutions matter only when the family is missing. Without an application object the font
    // database is not queried and only the flag changes, so InitWidgetResources later builds the
    // list from the new flag.
    if (!QCoreApplication::instance() || QFontDatabase().families().contains(family, Qt::CaseInsensitive))
        return;
    const QStringList substitutes = UiFontSubstitutes();
    // insertSubstitutions adds to the existing list, so the old list is removed first; otherwise
    // the simplified faces inserted earlier would stay ahead of the traditional ones.
    for (const QString &name : {family, family + QStringLiteral(" UI")}) {
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, substitutes);
    }
}

void InitWidgetResources()
{
    initResourcesOnce();

    // The style names the Windows UI font; elsewhere Chinese texts would fall
    // to whatever the font matcher picks, often a font without CJK glyphs.
    static bool fontsDone = false;
    // The flag is set only once an application object exists, so a call made before it is created
    // leaves the font work for a later call.
    if (fontsDone || !QCoreApplication::instance())
        return;
    fontsDone = true;
    const QString family = QString::fromLatin1(kUiFontFamily);
    if (QFontDatabase().families().contains(family, Qt::CaseInsensitive))
        return;
    const QStringList substitutes = UiFontSubstitutes();
    QFont::insertSubstitutions(family, substitutes);
    QFont::insertSubstitutions(family + QStringLiteral(" UI"), substitutes);
}

QFont UiFont(int pointSize, int weight)
{
    QFont font(QString::fromLatin1(kUiFontFamily), pointSize, weight);
    return font;
}

namespace {

bool readResource(const QString &resource, QString *text)
{
    InitWidgetResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("Can't open the style sheet file.");
        return false;
    }
    QByteArray bytes = file.readAll();
    // Everything from the first NUL byte on is dropped before the bytes are decoded as UTF-8.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    *text = QString::fromUtf8(bytes);
    return true;
}

} // namespace

QHash<QString, QString> ParsePalette(const QString &text)
{
    // Each entry must start its line. The value runs to the first semicolon and is trimmed of
    // surrounding spaces, so "@bar : #202020 ;" maps bar to "#202020".
    static const QRegularExpression entry(
        QStringLiteral("^\\s*@([A-Za-z][A-Za-z0-9-]*)\\s*:\\s*([^;]+?)\\s*;"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString declarations = text;
    declarations.remove(comment);
    QHash<QString, QString> palette;
    for (auto it = entry.globalMatch(declarations); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        palette.insert(m.captured(1), m.captured(2));
    }
    return palette;
}

QString ResolvePalette(const QString &sheet, const QHash<QString, QString> &palette, QStringList *unknown)
{
    // A name runs as far as letters, digits and dashes go, so that @accent
    // does not take the front of @accent-veil.
    static const QRegularExpression name(QStringLiteral("@([A-Za-z][A-Za-z0-9-]*)"));
    QString out;
    out.reserve(sheet.size());
    int from = 0;
    // Text between matches is copied unchanged. An inserted value is not scanned again, so an
    // @name inside a value stays literal.
    for (auto it = name.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += sheet.midRef(from, m.capturedStart() - from);
        const auto value = palette.constFind(m.captured(1));
        if (value != palette.constEnd()) {
            out += *value;
        } else {
            out += m.captured(0);
            if (unknown)
                unknown->append(m.captured(1));
        }
        from = m.capturedEnd();
    }
    out += sheet.midRef(from);
    return out;
}

const QHash<QString, QString> &Palette()
{
    // A palette sheet that cannot be read yields an empty hash; every @name then stays unresolved
    // and PaletteColor returns invalid colours.
    static const QHash<QString, QString> palette = [] {
        QString text;
        readResource(QString::fromLatin1(kPaletteSheet), &text);
        return ParsePalette(text);
    }();
    return palette;
}

QColor ColorFromSheetValue(const QString &value)
{
    static const QRegularExpression functional(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)$"));
    const QString v = value.trimmed();
    const QRegularExpressionMatch m = functional.match(v);
    // Anything that is not the functional form goes to QColor's own parser, for example #rrggbb or
    // a colour name.
    if (!m.hasMatch())
        return QColor(v);
    const bool rgba = v.startsWith(QLatin1String("rgba"));
    // The fourth argument must come with rgba and only there: rgb(1,2,3,4) and rgba(1,2,3) both
    // give an invalid colour, while rgb(1,2,3) gets alpha 255.
    if (rgba == m.captured(4).isEmpty())
        return QColor();
    return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                  rgba ? m.captured(4).toInt() : 255);
}

QColor PaletteColor(const QString &name)
{
    const auto value = Palette().constFind(name);
    if (value == Palette().constEnd()) {
        qWarning("Palette colour @%s is not declared.", qPrintable(name));
        return QColor();
    }
    return ColorFromSheetValue(*value);
}

bool ReadStyleSheet(const QString &resource, QString *text)
{
    // Compiled-in sheets do not change: each is read and resolved once (a
    // slider with field asks for three on every construction).
    static QHash<QString, QString> resolved;
    // Failed reads are not stored, so a missing sheet is retried, and logged again, on each call.
    if (const auto done = resolved.constFind(resource); done != resolved.constEnd()) {
        *text = *done;
        return true;
    }
    QString raw;
    if (!readResource(resource, &raw))
        return false;
    QStringList unknown;
    *text = ResolvePalette(raw, Palette(), &unknown);
    for (const QString &name : qAsConst(unknown))
        qWarning("Palette colour @%s in %s is not declared.", qPrintable(name), qPrintable(resource));
    // Only resource paths are cached. A file-system path is read and resolved on every call, and
    // its unknown names are warned about each time.
    if (resource.startsWith(QLatin1String(":/")))
        resolved.insert(resource, *text);
    return true;
}

bool LoadApplicationStyle(QApplication *app)
{
    QString text;
    // A null application returns false without reading the sheet.
    if (!app || !ReadStyleSheet(QString::fromLatin1(res::kMainStyleSheet), &text))
        return false;
    app->setStyleSheet(text);
    return true;
}

bool LoadWidgetStyle(QWidget *widget, const QString &resource)
{
    QString text;
    if (!widget || !ReadStyleSheet(resource, &text))
        return false;
    widget->setStyleSheet(text);
    return true;
}

bool LoadWidgetStyle(QWidget *widget, const QStringList &resources)
{
    if (!widget)
        return false;
    QStringList parts;
    for (const QString &resource : resources) {
        QString text;
        if (ReadStyleSheet(resource, &text))
            parts << text;
    }
    if (parts.isEmpty())
        return false;
    // The sheets are joined in list order, so where rules of equal specificity conflict, the later
    // sheet's rule applies.
    widget->setStyleSheet(parts.join(QLatin1Char('\n')));
    return true;
}

} // namespace zq
