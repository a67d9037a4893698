#include "StyleLoader.h"

#include "ResourcePaths.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QWidget>

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in a
// static library, where nothing else would keep their initialiser linked.
static void initResourcesOnce()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace zq {

namespace {
bool g_traditional = false;
} // namespace

QStringList UiFontSubstitutes()
{
    // The same CJK family draws simplified or traditional glyph shapes by its
    // regional face; the traditional interface asks for the TC face first.
    QStringList faces = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                         QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                         QStringLiteral("Droid Sans Fallback")};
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
    if (!QCoreApplication::instance() || QFontDatabase().families().contains(family, Qt::CaseInsensitive))
        return;
    const QStringList substitutes = UiFontSubstitutes();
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

bool ReadStyleSheet(const QString &resource, QString *text)
{
    InitWidgetResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug("Can't open the style sheet file.");
        return false;
    }
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    *text = QString::fromUtf8(bytes);
    return true;
}

bool LoadApplicationStyle(QApplication *app)
{
    QString text;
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

} // namespace zq
