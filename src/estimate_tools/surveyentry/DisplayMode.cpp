#include "estimate_tools/surveyentry/DisplayMode.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/runtime/Conversions.h"

#include <QString>

namespace surveyentry {

namespace {

const QString kKey = QStringLiteral("Métré:Affichage");

QString stationSection()
{
    return QStringLiteral("Poste : ") + currentStationNumber();
}

} // namespace

int readDisplayMode()
{
    const int mode = int(runtime::Val(LitParametre(stationSection(), kKey)));
    // A value no mode answers to shows the quantity zone alone.
    return mode >= 0 && mode <= 3 ? mode : 0;
}

void writeDisplayMode(int mode)
{
    EcritParametre(stationSection(), kKey, mode);
}

} // namespace surveyentry
