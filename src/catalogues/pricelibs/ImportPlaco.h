#pragma once

#include <QString>
#include <QStringList>

namespace pricelibs {

class ImportBiblio;

// One field of a PlacoLog line ("text"; after "text";), taken off the line.
QString LitChampPlb(QString& ligne);

// The choices of the Placoplatre form.
struct ChoixPlaco {
    QChar donnees = QLatin1Char('R');  // "R" the PlacoLog folder, "A" or "B" a diskette
    QString repertoirePlaco;
    bool convertirTypes = true;        // the work types of PlacoLog become families
    bool garderCoefficients = true;    // PlacoLog's rates for the works
    QString mainOeuvre;                // the labour of the laying time
};

// What a run leaves to its window.
struct BilanPlaco {
    bool termine = false;
    // Works refused because an article has their code, as listed.
    QStringList rejets;
    // The button of the closing message (2: "Détails").
    int reponse = 0;
};

// Compos.Plb and Ouvrag.Plb of PlacoLog into the library; ends the run
// with its closing message.
BilanPlaco ImportePlaco(ImportBiblio& run, const ChoixPlaco& choix);

} // namespace pricelibs
