#pragma once

// What a project would change on a processor, before it changes: the values of
// two records that differ, area by area, with the first few spelled out
// ("Layer 2 Hpos 0 → 1920").
//
// Only what a project file carries is compared, through the project file's own
// description of itself, so the comparison can never disagree with what is
// saved, loaded or sent.

#include "MachineData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

enum class DiffArea { System, Outputs, Layers, Inputs, Picture, Presets, Tasks };

enum class DiffScope {
    // What sending a project ("Send Data To Destination") changes on the
    // processor: names, the freeze state, the HDMI settings, take times and the
    // chroma key mode travel in no command, so they are left out.
    Sent,
    // What opening a project replaces in the record: everything the file
    // carries except the processor's input hardware, which loading keeps.
    Carried,
};

struct AreaDiff {
    DiffArea area = DiffArea::System;
    int count = 0;     // values that differ
    QStringList first; // the first few, in the order of the project file
};

struct ProjectDiff {
    QVector<AreaDiff> areas; // every area, in DiffArea order, also those without change
    int Total() const;
    bool IsEmpty() const { return Total() == 0; }
    const AreaDiff &Of(DiffArea area) const { return areas.at(int(area)); }
};

constexpr int kDiffFirstFew = 3;

// `processor` is the state now, `project` the state the project would make.
// Values the project carries but the processor has no place for (the crops of
// an empty input slot) are not compared.
ProjectDiff CompareProjects(const MachineData &processor, const MachineData &project, DiffScope scope,
                            int firstFew = kDiffFirstFew);

// Many comparisons with one record (every version of a project with the
// project now): that record's values are read once.
class ProjectComparer
{
public:
    explicit ProjectComparer(const MachineData &processor);
    ProjectDiff With(const MachineData &project, DiffScope scope, int firstFew = kDiffFirstFew) const;

private:
    QHash<QString, QString> before_; // value by element path
};

// Translated area name ("Layers").
QString AreaName(DiffArea area);

// The comparison as lines of text: one line per area with changes ("Layers: 2
// changes"), each followed by its first few changes indented, or one line
// saying that nothing would change.
QStringList DiffReport(const ProjectDiff &diff);
