#pragma once

#include "printing/engine/DescriptionEdition.h"

#include <QDateTime>
#include <QString>

namespace body {

// The customer's fax data, as the header gives it.
struct FaxAddressee {
    QString numero;
    QString idTiers;
    QString nomTiers;
};

// The list code of the document's layouts: "DEVIS" or "FACTURE".
QString printListCode(bool devis);
// "Devis '", "Facture '" or, for a credit note ("AVOIRCLI"), "Avoir '"
// + code + "'": the preview's caption, the job's name and the PDF's file
// name, whichever window prints it.
QString printTitle(const QString& typeDF, const QString& code);

// The body's print record as prepared at its first opening: the list code,
// its default layout, the default output and one copy.
printing::DescriptionEdition bodyPrintRecord(bool devis, int defaultLayout, QChar output);

// What the record takes from each document the body opens: its customer's
// fax data and the date and time of `opened`. A window goes from document
// to document: a record keeping the first one's would name every file, and
// fax every document, after that first customer.
void addressPrintRecord(printing::DescriptionEdition& edition, const FaxAddressee& fax, const QDateTime& opened);

// The refusal of a list without any layout.
QString noLayoutMessage();

// The status line while the edition runs.
QString printingStatus();
QString repaginationStatus();

} // namespace body
