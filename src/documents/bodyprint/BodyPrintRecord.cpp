#include "documents/bodyprint/BodyPrintRecord.h"

namespace body {

QString printListCode(bool devis) { return devis ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE"); }

QString printTitle(bool devis, const QString& code)
{
    return (devis ? QStringLiteral("Devis '") : QStringLiteral("Facture '")) + code + QLatin1Char('\'');
}

printing::DescriptionEdition bodyPrintRecord(bool devis, int defaultLayout, QChar output, const FaxAddressee& fax,
                                             const QDateTime& opened)
{
    printing::DescriptionEdition e;
    e.TypeEdition = printListCode(devis);
    e.NumParam = defaultLayout;
    e.Sortie = output;
    e.Exemplaires = 1;
    e.NumFax = fax.numero;
    e.IdTiers = fax.idTiers;
    e.NomTiers = fax.nomTiers;
    e.DateEnv = opened.date().toString(QStringLiteral("dd/MM/yyyy"));
    e.HeureEnv = opened.time().toString(QStringLiteral("hh:mm"));
    return e;
}

QString noLayoutMessage()
{
    return QStringLiteral("i#Aucun paramétrage n'a été défini pour cette édition.@Pour créer un paramétrage, "
                          "référez-vous au menu :@Utilitaires/Paramétrage Editions@de la fenêtre 'Initialisation'.");
}

QString printingStatus() { return QStringLiteral("Edition en cours ... (Esc pour interrompre)"); }

QString repaginationStatus() { return QStringLiteral("Repagination en cours ... (Esc pour interrompre)"); }

} // namespace body
