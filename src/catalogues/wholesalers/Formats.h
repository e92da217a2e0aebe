#pragma once

// The import routine of each wholesaler: its files, layouts and departures
// from the shared steps, on the kernel of ImportGrossiste.
namespace wholesalers {

class ImportGrossiste;

void importeAnconetti(ImportGrossiste& run);
void importeBrossette(ImportGrossiste& run);
void importeCatelec(ImportGrossiste& run);
// CEDEO and DUPONT, by the run's wholesaler.
void importeCedeoDupont(ImportGrossiste& run);
void importeCeim(ImportGrossiste& run);
void importeCso(ImportGrossiste& run);
void importeMabille(ImportGrossiste& run);
void importeHammel(ImportGrossiste& run);
void importeLegallais(ImportGrossiste& run);
void importeMorin(ImportGrossiste& run);
void importeOeso(ImportGrossiste& run);
void importeRevimex(ImportGrossiste& run);
void importeFacen(ImportGrossiste& run);
void importeTabur(ImportGrossiste& run);
void importeTelemecanique(ImportGrossiste& run);

} // namespace wholesalers
