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
void importeBellion(ImportGrossiste& run);
void importeBarbot(ImportGrossiste& run);
// The price of the company's currency, both being in the file.
void importeLeGoff(ImportGrossiste& run);
// With the customer's conditions when the settings ask for them.
void importeMalrieu(ImportGrossiste& run);
// ";"-separated, quoted or not.
void importeToutElectric(ImportGrossiste& run);
void importeOrvif(ImportGrossiste& run);
// The file named by the account number of the company settings.
void importeRouthiau(ImportGrossiste& run);
void importeRouenel(ImportGrossiste& run);
// COMAFRANC and COMPTOIR DES FERS, by the run's wholesaler.
void importeComafranc(ImportGrossiste& run);
void importeCcc(ImportGrossiste& run);
void importeSider(ImportGrossiste& run);
void importeLba(ImportGrossiste& run);
void importeSisca(ImportGrossiste& run);
void importeVaillant(ImportGrossiste& run);

} // namespace wholesalers
