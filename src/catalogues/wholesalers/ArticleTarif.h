#pragma once

#include "catalogues/wholesalers/ImportGrossiste.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/format/Arrondit.h"

#include <optional>

namespace wholesalers {

// The article of a tariff line as most formats make it: code = prefix and
// reference, label cleaned, P rounded and converted, D from the discount
// found (or the default), N from P and D, unit "U". Nothing when the code
// is blank or the line is left out for want of a discount family (counted).
std::optional<ArticleImporte> articleStandard(ImportGrossiste& run, const QString& reference, const QString& libelle,
                                              double publicBrut, std::optional<double> remiseTrouvee);

// A discount of 0 from the discount families or the default means that none
// is known: the supplier's price row keeps the one negotiated on it. A format
// that reads its discount from the tariff file writes it, 0 included.
inline bool remiseInconnue(double D)
{
    return D == 0;
}
// The discount (and net price) the tariff file gives for the line.
inline void remiseDuFichier(ArticleImporte& a, double D, double N)
{
    a.D = D;
    a.N = N;
    a.sansRemise = false;
}

// A format that data can say: its files, layout and root family, and a
// hook that makes the article of a cut line (nothing: the line is skipped).
struct FormatSimple {
    QString fichiers;      // as the source-file copy takes them ("A.TXT|B.TXT")
    Disposition disposition;
    QString racine;
    QString libelleRacine;
    std::function<std::optional<ArticleImporte>(ImportGrossiste&, const Enregistrement&)> article;
    QString texte = QStringLiteral("Intégration des Articles");  // the progress window's
    bool conversionOem = true;  // false: never, whatever the setting
    // The layout's fields end its lines; false when some lines go on past
    // them with fields not read.
    bool bornee = true;
};

// Copies, creates the root, reads every line into the library.
void importeSimple(ImportGrossiste& run, const FormatSimple& format);

} // namespace wholesalers
