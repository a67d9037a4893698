/*
 * Turns input interface codes and a capability value into the text shown for an input.
 */
#include "MachineData.h"

QString InputTypeText(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("VGA");
    case 1:
        return QStringLiteral("DVI");
    case 2:
        return QStringLiteral("HDMI");
    case 3:
        return QStringLiteral("SDI");
    case 4:
        return QStringLiteral("DP");
    default:
        return QString();
    }
}

QString InputCaption(int index, int type, int capability)
{
    QString suffix;
    if (capability == 2) {
        if (type == 2)
            suffix = QStringLiteral("2.0");
        else if (type == 4)
            suffix = QStringLiteral("1.2");
    }
    // The index is zero-based, so index 0, type 2 and capability 2 give "Input 1:HDMI 2.0"; an
    // unknown type and no suffix give "Input 1: ".
    return QString::asprintf("Input %d:%s %s", index + 1, InputTypeText(type).toLatin1().constData(),
                             suffix.toLatin1().constData());
}
