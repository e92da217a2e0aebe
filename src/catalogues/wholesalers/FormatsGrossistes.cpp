/*
 * Runs the import routine that belongs to the run's wholesaler, found by number in a static table.
 * ImporteTarif is the entry point: it looks up the routine, calls it, and turns an exception into
 * a closed run, a reported error and a false result. The error tag comes from the same table row.
 */
#include "catalogues/wholesalers/FormatsGrossistes.h"

#include "catalogues/wholesalers/Formats.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "core/errors/GereErreur.h"

#include <functional>

namespace wholesalers {

namespace {

struct Routine {
    const char* tag;
    std::function<void(ImportGrossiste&)> importe;
};

// One entry per wholesaler, in the order of the table.
const Routine& routine(int numero)
{
    // The number is used directly as the index, so rows must follow NumeroGrossiste exactly and
    // numero must be 0 to 30. Cedeo (3) and Dupont (18) share one routine and one tag, as do
    // Comafranc (24) and ComptoirDesFers (25).
    static const Routine routines[] = {
        {" (ANCONETTI)", importeAnconetti},
        {" (BTI)", importeBrossette},
        {" (CATELEC)", importeCatelec},
        {" (DUPONT)", importeCedeoDupont},
        {" (CEIM)", importeCeim},
        {" (CSO)", importeCso},
        {" (MABI)", importeMabille},
        {" (HAMMEL)", importeHammel},
        {" (Legallais)", importeLegallais},
        {" (Morin)", importeMorin},
        {" (OESO)", importeOeso},
        {" (REVIMEX)", importeRevimex},
        {" (FACEN)", importeFacen},
        {" (TABUR)", importeTabur},
        {" (TELEMECA)", importeTelemecanique},
        {" (BELLION)", importeBellion},
        {" (Barbot)", importeBarbot},
        {" (LeGoff)", importeLeGoff},
        {" (DUPONT)", importeCedeoDupont},
        {" (TOUTELEC)", importeToutElectric},
        {" (ORVIF)", importeOrvif},
        {" (ROUTHIAU)", importeRouthiau},
        {" (MALRIEU)", importeMalrieu},
        {" (ROUENEL)", importeRouenel},
        {" (COMAFRANC)", importeComafranc},
        {" (COMAFRANC)", importeComafranc},
        {" (Ccc)", importeCcc},
        {" (Sider)", importeSider},
        {" (LBA)", importeLba},
        {" (Sisca)", importeSisca},
        {" (Vaillant)", importeVaillant},
    };
    return routines[numero];
}

} // namespace

bool routineDisponible(int numero)
{
    // A row with an empty importe would stand for a wholesaler that cannot be read yet.
    return bool(routine(numero).importe);
}

QString tagErreur(int numero)
{
    return QString::fromUtf8(routine(numero).tag);
}

bool ImporteTarif(ImportGrossiste& run)
{
    const Routine& r = routine(run.grossiste().numero);
    if (!r.importe)
        return false;
    try {
        r.importe(run);
        return true;
    } catch (...) {
        // The open batch is dropped and the progress ended before the error is reported, so
        // neither is left pending while the handler runs.
        run.abandonne();
        GereErreur(run.titre() + tagErreur(run.grossiste().numero));
        return false;
    }
}

} // namespace wholesalers
