#pragma once

#include <QString>

// The three printed journals share one dialog; what differs between them is
// data.
namespace journals {

enum class Journal { Ventes, Achats, Devis };

struct JournalDef {
    Journal journal;
    QString form;
    QString caption;
    int travail;              // exclusive work while the dialog is open
    QString typeParam;        // layout type
    QString tableDocuments;
    QString tableTiers;
    QString listeDocuments;   // empty: no document field
    QString listeTiers;
    // Column of the party in the document table; the purchase journal
    // selects its invoices by supplier in the place of the document.
    QString colonneTiers;
};

const JournalDef& definition(Journal journal);

} // namespace journals
