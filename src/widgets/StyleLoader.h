#pragma once

// The common look: the palette, the UI font and loading of the style-sheet
// resources. Every shared widget calls InitWidgetResources() itself, so a
// page or test that never installs the application style still gets the
// images and the font fall-back.
//
// The colours are declared once, by name, in ":/res/qss/palette.qss"; a
// sheet writes @name and gets the value when it is read. C++ that paints by
// itself asks PaletteColor() for the same names.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace zq {

constexpr char kUiFontFamily[] = "Microsoft YaHei";

constexpr char kPaletteSheet[] = ":/res/qss/palette.qss";

// The colours a palette text declares ("@name: value;", one a line): name
// (without '@') to value as written.
QHash<QString, QString> ParsePalette(const QString &text);

// `sheet` with every @name that `palette` declares replaced by its value.
// Names it does not declare stay as written and are added to `unknown`.
QString ResolvePalette(const QString &sheet, const QHash<QString, QString> &palette,
                       QStringList *unknown = nullptr);

// The application's palette, read once from kPaletteSheet.
const QHash<QString, QString> &Palette();

// A colour value as the sheets write it: the rgb and rgba functions, or a
// name QColor knows (the six hex digits form). Invalid for anything else.
QColor ColorFromSheetValue(const QString &value);

// The palette's colour `name` (without '@'), for what C++ paints itself;
// invalid (and logged) for a name the palette does not declare.
QColor PaletteColor(const QString &name);

// Registers the compiled-in resources and, where "Microsoft YaHei" is not
// installed, a substitution by an installed CJK font. Safe to call often.
void InitWidgetResources();

// The families tried in place of "Microsoft YaHei", best first.
QStringList UiFontSubstitutes();

// Traditional Chinese draws with the traditional face of the CJK font; the
// other languages with the simplified one. Widgets created or polished
// afterwards pick the change up.
void SetTraditionalChineseFont(bool traditional);

// The UI font at a point size and weight (QFont::Weight values).
QFont UiFont(int pointSize, int weight = QFont::Normal);

// Reads a style-sheet resource with the palette's colours put in; the text
// ends at the first NUL byte. Logs "Can't open the style sheet file." and
// returns false when it is missing.
bool ReadStyleSheet(const QString &resource, QString *text);

// Installs ":/res/qss/style_Main.qss" as the application's style sheet.
bool LoadApplicationStyle(QApplication *app);

// Sets a style-sheet resource (for example ":/res/qss/style_OpparamSet.qss")
// on one widget; on failure the widget keeps the style it has. The one way
// a page, dialog or widget gets its style.
bool LoadWidgetStyle(QWidget *widget, const QString &resource);
// The same with several sheets, set as one in the given order (a family's
// own rules after the common ones); a sheet that is missing is left out.
bool LoadWidgetStyle(QWidget *widget, const QStringList &resources);

} // namespace zq
