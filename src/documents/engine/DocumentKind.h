#pragma once

#include <QString>

// The three tables of a document kind: "DEVCLI" estimates, anything else
// ("FACCLI", "AVOIRCLI") invoices and credit notes.
struct DocumentTables {
    QString entete;
    QString lignes;
    QString postes;
    bool devis = false;
};

DocumentTables tablesDocument(const QString& typeDocument);
