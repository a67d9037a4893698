#pragma once

#include <QLoggingCategory>

// Verbose log of the simulated processor; on with --log.
Q_DECLARE_LOGGING_CATEGORY(lcSim)
