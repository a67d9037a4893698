#include "SimState.h"

#ifdef ZQ_SIM_WITH_PROJECT
#include "ProjectFile.h"
#endif

namespace sim {

bool LoadInitialState(const QString &path, MachineData &data, QString &error)
{
#ifdef ZQ_SIM_WITH_PROJECT
    QString why;
    if (LoadProject(path, data, &why))
        return true;
    error = QString("cannot load state %1: %2").arg(path, why);
    return false;
#else
    Q_UNUSED(data);
    error = QString("cannot load state %1: this build has no project file support").arg(path);
    return false;
#endif
}

} // namespace sim
