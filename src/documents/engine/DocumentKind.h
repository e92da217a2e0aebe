#pragma once

#include <QString>

// The three tables of a document kind: "DEVCLI" estimates, anything else
// ("FACCLI", "AVOIRCLI") invoices and credit notes.
struct DocumentTables {
    QString headerTable;
    QString linesTable;
    QString footerTable;
    bool devis = false;
};

DocumentTables tablesDocument(const QString& typeDocument);
