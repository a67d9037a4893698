#pragma once

#include "MachineData.h"

#include <QString>

namespace sim {

// Loads a project file over `data` (the fields the file carries replace those
// of `data`; the input hardware stays as it is). False with `error` when the
// file cannot be read.
bool LoadInitialState(const QString &path, MachineData &data, QString &error);

} // namespace sim
