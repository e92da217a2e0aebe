/*
 * Sets up a schedule grid column from its identifier: titles, entry type, formats and width.
 */
#include "documents/footer/ScheduleColumns.h"

#include "grid/model/Colonne.h"
#include "platform/entry/EntryFormat.h"

namespace documents {

bool DecritColonneEcheancier(grid::Colonne& c, const QString& ident, int chiffres, int decimales)
{
    // The comparison ignores case, and the constant's own spelling is then stored, so later
    // lookups see one form.
    if (ident.compare(kColonneDateEcheance, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kColonneDateEcheance);
        c.setNumero(1);
        c.setTitreLong(QStringLiteral("Date Echéance"));
        c.setTitreCourt(QStringLiteral("Date"));
        c.setTypeSaisie(entry::TypeDate);
        c.setFormat(QStringLiteral("DMA;R;F"));
        c.setLargeur(70);
    } else if (ident.compare(kColonneMontantEcheance, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kColonneMontantEcheance);
        c.setNumero(2);
        c.setTitreLong(QStringLiteral("Montant Echéance"));
        c.setTitreCourt(QStringLiteral("Montant"));
        c.setTypeSaisie(entry::TypeNumber);
        c.setFormat(QStringLiteral("%1.%2;B").arg(chiffres).arg(decimales));
        // With 2 decimals this gives "#,0.00;;#"; without decimals the other form avoids a point
        // with nothing after it.
        c.setFormatAff(decimales > 0 ? QStringLiteral("#,0.%1;;#").arg(QString(decimales, QLatin1Char('0')))
                                     : QStringLiteral("#,0;;#"));
        c.setMonetaire(true);
        c.setLargeur(100);
    } else if (ident.compare(kColonneModeEcheance, Qt::CaseInsensitive) == 0) {
        c.setIdentifiant(kColonneModeEcheance);
        c.setNumero(3);
        c.setTitreLong(QStringLiteral("Mode de paiement"));
        c.setTitreCourt(QStringLiteral("Paiement"));
        c.setTypeSaisie(entry::TypeChoice);
        c.setFormat(kModesEcheance);
        c.setLargeur(97);
    } else {
        // Leaves before any setter has run, so an unknown identifier leaves the column as it was.
        return false;
    }
    // Reached by the three known columns alone, which are all open to entry.
    c.setStyle(grid::colstyle::Saisissable);
    return true;
}

} // namespace documents
