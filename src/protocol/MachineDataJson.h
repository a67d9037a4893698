#pragma once

// MachineData as JSON, for tools and tests that compare the state of a
// processor with the application's picture of it. Keys are the record's field
// names, nested as the record is; arrays stay arrays (nested for two
// dimensions); strings stay strings.

#include "MachineData.h"

#include <QJsonObject>

QJsonObject MachineDataToJson(const MachineData &data);
