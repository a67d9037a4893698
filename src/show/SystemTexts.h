#pragma once

// The texts the system page and its sub-pages show for what the processor
// reports, and the bytes their commands carry: pure functions over the
// record, so that the widgets only put them in place.

#include "MachineData.h"
#include "SendsSystem.h"

#include <QDateTime>
#include <QString>

namespace zq {

// Label of the working-mode button for switcher mode: by the processor's
// input board kind (0 HDMI, 1 DP, 4 generic); empty for kinds not known.
QString SwitcherLabel(int boardFlag);

// The logo page's status line for the logo record (its double spaces kept);
// empty for states other than none, saving, saved, loading, loaded. Saving and
// loading leave the line as it was: `previous` is returned for them.
QString LogoStatusText(const LogoCfgRecord &logo, const QString &previous);
// Label of the logo progress for a saving or loading report that starts an
// operation (ByteB 0); empty otherwise.
QString LogoProgressLabel(const LogoCfgRecord &logo);
bool LogoInProgress(const LogoCfgRecord &logo);

enum class LogoOperation : quint8 { Save = 1, Load = 4, Delete = 7 };
struct LogoParameter {
    quint8 layer = 0; // the checked layer button, 0 when none is
    quint8 view = 0;  // 1 Preview, 0 Program or neither
    quint8 operation = 0;
};
LogoParameter MakeLogoParameter(int checkedLayer, bool preview, LogoOperation operation);

// Status page lines.
QString BoardVersionText(int verType, const MachineData &data); // 0 main, 1 UI, 3 Ethernet; else empty
QString VoltageRowText(qint16 standard, qint16 measured);

// What a project send is called in "Sent: …" and "Not sent: …": "project",
// and for a send that stopped part-way, which parts went out and which did not.
QString ProjectSendText(const ProjectSendReport &report);

// When a version or a recovery was written, in the same digits in every
// language (and as `zq770ctl history` prints it): 2026-12-14 06:13:18.
QString SavedTimeText(const QDateTime &when);

} // namespace zq
