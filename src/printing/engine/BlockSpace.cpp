/*
 * Adds up the room a comma-separated list of blocks takes, either as a total or as a test against
 * the page's free space. Blank names are skipped, so an empty list needs 0.
 */
#include "printing/engine/BlockSpace.h"

#include "printing/engine/PrintEngine.h"

#include <QStringList>

namespace printing {

namespace {

QStringList blockNames(const QString& text)
{
    QStringList names;
    for (const QString& n : text.split(QLatin1Char(',')))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

int blockNeed(const QString& name)
{
    return HauteurBloc(name) * NombreLignesBloc(name);
}

} // namespace

int HauteurBlocs(const QString& blocs)
{
    int total = 0;
    for (const QString& name : blockNames(blocs))
        total += blockNeed(name);
    return total;
}

bool EspaceSuffisant(const QString& blocs)
{
    const int free = EspaceLibrePage();
    int total = 0;
    for (const QString& name : blockNames(blocs)) {
        total += blockNeed(name);
        // A total equal to the free space still fits: 40 needed of 40 passes, 41 does not.
        if (total > free)
            return false;
    }
    return true;
}

} // namespace printing
