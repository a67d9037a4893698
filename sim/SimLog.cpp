/*
 * Defines lcSim under the category name zq.sim.
 */
#include "SimLog.h"

Q_LOGGING_CATEGORY(lcSim, "zq.sim")
