#pragma once

// The common look: colours, the UI font and loading of the style-sheet
// resources. Every shared widget calls InitWidgetResources() itself, so a
// page or test that never installs the application style still gets the
// images and the font fall-back.

#include <QFont>
#include <QRgb>
#include <QString>

class QApplication;
class QWidget;

namespace zq {

constexpr char kUiFontFamily[] = "Microsoft YaHei";

constexpr QRgb kAccentColor = qRgb(239, 156, 0);
constexpr QRgb kBarColor = qRgb(46, 46, 46);     // title bars and dialogs
constexpr QRgb kContentColor = qRgb(64, 64, 64); // message content, main window
constexpr QRgb kCanvasColor = qRgb(64, 64, 71);
constexpr QRgb kFieldColor = qRgb(0x24, 0x24, 0x24);
constexpr QRgb kTextColor = qRgb(235, 235, 235);
constexpr QRgb kDisabledTextColor = qRgb(128, 128, 128);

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

// Reads a style-sheet resource; the text ends at the first NUL byte. Logs
// "Can't open the style sheet file." and returns false when it is missing.
bool ReadStyleSheet(const QString &resource, QString *text);

// Installs ":/res/qss/style_Main.qss" as the application's style sheet.
bool LoadApplicationStyle(QApplication *app);

// Sets a style-sheet resource (for example ":/res/qss/style_OpparamSet.qss")
// on one widget; on failure the widget keeps the style it has.
bool LoadWidgetStyle(QWidget *widget, const QString &resource);

} // namespace zq
