/*
 * Turns record fields into the texts of the system family's pages: switcher and logo status
 * labels, the logo request parameter, board version lines, voltage rows, the name of a project
 * send and saved times. Labels are translated under the SystemTexts context, and most switches
 * give an empty string for values outside their known cases.
 */
#include "SystemTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace zq {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("SystemTexts", text);
}

// These are the ByteA values of the logo record that the status and progress texts recognise; any
// other value gives no status text.
constexpr quint8 kLogoNone = 0;
constexpr quint8 kLogoSaving = 2;
constexpr quint8 kLogoSaved = 3;
constexpr quint8 kLogoLoading = 5;
constexpr quint8 kLogoLoaded = 6;

QString LogoModeText(int mode)
{
    switch (mode) {
    case WORKMODE_MOSAIC:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Mosaic Mode"));
    case WORKMODE_SWITCH:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "HDMI Switcher"));
    case WORKMODE_BACKUP:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Backup Mode"));
    default:
        return QString();
    }
}

} // namespace

// Only board flags 0, 1 and 4 have labels; any other flag gives an empty string.
QString SwitcherLabel(int boardFlag)
{
    switch (boardFlag) {
    case 0:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "HDMI Switcher"));
    case 1:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "DP Switcher Mode"));
    case 4:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Switcher Mode"));
    default:
        return QString();
    }
}

QString LogoStatusText(const LogoCfgRecord &logo, const QString &previous)
{
    // Padded with two spaces on each side, e.g. a Width of 128 and a Height of 64 give "  128 x 64
    // ".
    const QString size = QString::asprintf("  %d x %d  ", logo.Width, logo.Height);
    switch (logo.ByteA) {
    case kLogoNone:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "LOGO  None  "));
    case kLogoSaving:
    case kLogoLoading:
        // While a save or load runs, the label keeps the caller's previous text.
        return previous;
    case kLogoSaved:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "LOGO  Saved  ")) + size + LogoModeText(logo.Mode);
    case kLogoLoaded:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "LOGO  Loaded  ")) + size + LogoModeText(logo.Mode);
    default:
        return QString();
    }
}

bool LogoInProgress(const LogoCfgRecord &logo)
{
    return logo.ByteA == kLogoSaving || logo.ByteA == kLogoLoading;
}

QString LogoProgressLabel(const LogoCfgRecord &logo)
{
    // A nonzero ByteB hides the progress label, whatever ByteA holds.
    if (logo.ByteB != 0)
        return QString();
    if (logo.ByteA == kLogoSaving)
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Logo Saving"));
    if (logo.ByteA == kLogoLoading)
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Logo Loading"));
    return QString();
}

LogoParameter MakeLogoParameter(int checkedLayer, bool preview, LogoOperation operation)
{
    LogoParameter p;
    // A layer outside 0..kMosaicLayerCount-1, such as -1 when no layer button is checked, sends
    // layer 0.
    p.layer = quint8(checkedLayer >= 0 && checkedLayer < kMosaicLayerCount ? checkedLayer : 0);
    p.view = preview ? 1 : 0;
    p.operation = quint8(operation);
    return p;
}

QString BoardVersionText(int verType, const MachineData &data)
{
    const auto hex4 = [](quint32 value) {
        // Four uppercase hex digits, zero-padded, e.g. 0x1a gives "001A"; wider values keep all
        // their digits.
        return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    };
    const auto board = [&hex4](const char *format, const VersionRecord &v) {
        // The format is translated before the arguments fill it, so translators see the
        // placeholders.
        QString text = Tr(format).arg(hex4(v.VerA), hex4(v.VerB));
        if (!v.Text.isEmpty())
            text += v.Text;
        return text;
    };
    switch (verType) {
    case VERINFO_0:
        return board(QT_TRANSLATE_NOOP("SystemTexts", "Main Board: B%1 A%2 "), data.Version[0]);
    case VERINFO_1:
        return board(QT_TRANSLATE_NOOP("SystemTexts", "UI Board: B%1 A%2 "), data.Version[1]);
    case VERINFO_3:
        return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Eth Board: V%1")).arg(hex4(data.Version3));
    default:
        return QString();
    }
}

// For example, a measured field holding -15536 prints as 50000 mv.
QString VoltageRowText(qint16 standard, qint16 measured)
{
    // The report carries unsigned millivolts in signed 16-bit fields.
    return Tr(QT_TRANSLATE_NOOP("SystemTexts", "Voltage,")) +
           QString::asprintf("(STD: %u mv),%u mv", unsigned(quint16(standard)), unsigned(quint16(measured)));
}

QString ProjectSendText(const ProjectSendReport &report)
{
    static const char *const kParts[kProjectPartCount] = {
        QT_TRANSLATE_NOOP("SystemTexts", "system settings"), QT_TRANSLATE_NOOP("SystemTexts", "input crops"),
        QT_TRANSLATE_NOOP("SystemTexts", "outputs"), QT_TRANSLATE_NOOP("SystemTexts", "layers"),
        QT_TRANSLATE_NOOP("SystemTexts", "tasks")};
    const QString project = Tr(QT_TRANSLATE_NOOP("SystemTexts", "project"));
    // partsSent is clamped first; none sent or all sent give just "project", since only a partial
    // send has a split to report.
    const int sent = qBound(0, report.partsSent, kProjectPartCount);
    if (sent == 0 || sent == kProjectPartCount)
        return project;
    QStringList out;
    QStringList left;
    for (int i = 0; i < kProjectPartCount; ++i)
        (i < sent ? out : left) << Tr(kParts[i]);
    // The separator is translated too, so a language can join the lists its own way.
    const QString separator = Tr(QT_TRANSLATE_NOOP("SystemTexts", ", "));
    return Tr(QT_TRANSLATE_NOOP("SystemTexts", "%1 — %2 went out, %3 did not"))
        .arg(project, out.join(separator), left.join(separator));
}

QString SavedTimeText(const QDateTime &when)
{
    // A fixed pattern whatever the locale: four-digit year, month, day, then 24-hour time with
    // seconds.
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace zq
