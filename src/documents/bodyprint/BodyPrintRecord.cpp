/*
 * Builds the print record for the body's document, along with the captions and messages shown
 * around an edition. A record is filled in two steps: the settings shared by the window's
 * documents first, then the customer and time of each document opened, which overwrite the
 * previous ones.
 */
#include "documents/bodyprint/BodyPrintRecord.h"

namespace body {

QString printListCode(bool devis) { return devis ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE"); }

QString printTitle(const QString& typeDF, const QString& code)
{
    // An unrecognised type falls through to an invoice; the comparison ignores case, so "devcli"
    // with code 12 gives Devis '12'.
    QString kind = QStringLiteral("Facture");
    if (typeDF.compare(QLatin1String("DEVCLI"), Qt::CaseInsensitive) == 0)
        kind = QStringLiteral("Devis");
    else if (typeDF.compare(QLatin1String("AVOIRCLI"), Qt::CaseInsensitive) == 0)
        kind = QStringLiteral("Avoir");
    return kind + QStringLiteral(" '") + code + QLatin1Char('\'');
}

printing::DescriptionEdition bodyPrintRecord(bool devis, int defaultLayout, QChar output)
{
    // The fax and customer fields are not filled here; addressPrintRecord does that.
    printing::DescriptionEdition e;
    e.TypeEdition = printListCode(devis);
    e.NumParam = defaultLayout;
    e.Sortie = output;
    e.Exemplaires = 1;
    return e;
}

void addressPrintRecord(printing::DescriptionEdition& edition, const FaxAddressee& fax, const QDateTime& opened)
{
    edition.NumFax = fax.numero;
    edition.IdTiers = fax.idTiers;
    edition.NomTiers = fax.nomTiers;
    // Both formats pad with zeros on a 24-hour clock, so 9:05 is stored as 09:05.
    edition.DateEnv = opened.date().toString(QStringLiteral("dd/MM/yyyy"));
    edition.HeureEnv = opened.time().toString(QStringLiteral("hh:mm"));
}

QString noLayoutMessage()
{
    return QStringLiteral("i#Aucun paramétrage n'a été défini pour cette édition.@Pour créer un paramétrage, "
                          "référez-vous au menu :@Utilitaires/Paramétrage Editions@de la fenêtre 'Initialisation'.");
}

QString printingStatus() { return QStringLiteral("Edition en cours ... (Esc pour interrompre)"); }

QString repaginationStatus() { return QStringLiteral("Repagination en cours ... (Esc pour interrompre)"); }

} // namespace body
