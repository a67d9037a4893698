#pragma once

// Whether the wall still has what the screen shows. Another PC, the front
// panel or a frame given up after its resends can change a processor behind
// the operator's back; while the operator is idle, the current processor is
// read back at an interval and the record compared with what came back. A
// difference is told (SigDrifted, with the comparison) and the record follows
// the processor, as every report makes it do.
//
// A read-back is a few hundred short reports: once a minute it keeps the
// link far under 1 % busy. It is never made while the operator edits (the
// reports would change fields being edited), offline, or with another
// read-back under way; an edit made while it runs voids its comparison.

#include "ProjectDiff.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

struct MachineData;

namespace zq {

class Core;
class EditPath;

class DriftWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalSeconds = 60;
    // An operator counts as idle this long after the last change.
    static constexpr int kIdleMs = 5000;
    static constexpr int kReadBackTimeoutMs = 6000;
    // After a frame was given up, the comparison waits this long so that the
    // processor, if it is back, answers the read-back.
    static constexpr int kAfterGivenUpMs = 1000;

    explicit DriftWatch(EditPath &edits, QObject *parent = nullptr);
    ~DriftWatch() override;

    // Whether the operator is busy now in a way the watch cannot see (typing
    // in a field, a dialog open): the window says. Not then.
    void SetOperatorBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // 0 switches the watch off.
    void SetIntervalSeconds(int seconds);
    int IntervalSeconds() const { return intervalSeconds_; }
    // Compares now (unless a rule above says not now); false when it did not
    // start.
    bool CheckNow();
    bool IsChecking() const { return snapshot_ != nullptr; }
    // The comparison of the last difference told.
    const ProjectDiff &LastDiff() const { return lastDiff_; }

signals:
    // The processor `ip` has something else than the record showed:
    // `changes` as "field before → after" lines. `givenUp`: a frame to it was
    // given up after its resends before this comparison.
    void SigDrifted(const QString &ip, const QStringList &changes, bool givenUp);
    // A frame to the current processor was given up after its resends: the
    // wall may lack a change the screen shows. A comparison follows.
    void SigGivenUp(const QString &ip);

private:
    void Tick();
    void Finish(bool complete);

    EditPath &edits_;
    Core &core_;
    int intervalSeconds_ = kDefaultIntervalSeconds;
    QTimer interval_;
    QTimer timeout_;
    QDateTime lastEdit_;
    std::unique_ptr<MachineData> snapshot_;
    QString checkedIp_;
    bool editedMeanwhile_ = false;
    bool givenUp_ = false;
    std::function<bool()> busy_;
    ProjectDiff lastDiff_;
};

} // namespace zq
