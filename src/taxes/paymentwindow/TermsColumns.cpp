/*
 * Describes the columns of the payment-terms grid from one table, kColonnes. defaultTermsLayout
 * turns it into a text of ids and widths, and describeTermsColumn fills a grid column from the row
 * whose id matches, so both follow a change to the table.
 */
#include "taxes/paymentwindow/TermsColumns.h"

#include "grid/model/Colonne.h"
#include "taxes/payment/PaymentLineRules.h"

namespace taxes {

namespace {

struct Col {
    const char* id;
    int numero;
    const char* titreLong;
    const char* titreCourt;
    int largeur;
    int typeSaisie;
    // Null stands for kAllMeans, which describeTermsColumn puts in its place.
    const char* format;
    const char* formatAff;
};

const Col kColonnes[] = {
    {kColPour, 1, "Pourcentage", "%", 47, 1, "3.2;>0;<100;B", "#,0.00;;#"},
    {kColType, 2, "Type paiement", "T.", 93, 3,
     "&Comptant;&Net;Net &Le;Fin de &Décade;&Fin de Mois;Fin de &Mois Le;#F", ""},
    {kColMois, 3, "Mois entier", "Mois", 41, 3, "&Non;&Oui;#F", ""},
    {kColJours, 4, "Nbre J.", "NJ", 50, 1, "3.0;>1;B", "###;B"},
    {kColJour, 5, "Jour", "J.", 26, 1, "2.0;>1;<31;B", "##;B"},
    {kColMode, 6, "Mode paiement", "Mode", 98, 3, nullptr, ""},
};

} // namespace

QString defaultTermsLayout()
{
    QString text;
    // The first row gives its id followed by @47//.
    for (const Col& c : kColonnes)
        text += QString::fromLatin1(c.id) + QStringLiteral("@%1//").arg(c.largeur);
    return text;
}

bool describeTermsColumn(grid::Colonne& c, const QString& identifiant)
{
    for (const Col& col : kColonnes) {
        if (identifiant.compare(QLatin1String(col.id), Qt::CaseInsensitive) != 0)
            continue;
        // The match ignores case, so the table's own spelling of the id replaces the caller's.
        c.setIdentifiant(QString::fromLatin1(col.id));
        c.setNumero(col.numero);
        c.setTitreLong(QString::fromUtf8(col.titreLong));
        c.setTitreCourt(QString::fromUtf8(col.titreCourt));
        c.setLargeur(col.largeur);
        c.setTypeSaisie(col.typeSaisie);
        c.setFormat(QString::fromUtf8(col.format ? col.format : kAllMeans));
        c.setFormatAff(QString::fromUtf8(col.formatAff));
        c.setStyle(grid::colstyle::Saisissable);
        return true;
    }
    // An unknown id leaves the column untouched.
    return false;
}

} // namespace taxes
