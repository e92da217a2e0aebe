#pragma once

#include "documents/engine/LigneEcheance.h"
#include "documents/footer/DepositPayment.h"
#include "documents/engine/Totaux.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// What the footer writes of a document.
struct FooterRecord {
    QString typeDF;
    QString code;
    bool calculEuro = false;
    std::vector<FooterLine> postes;
    double acompte = 0; // in the document's currency
    QString lettrePied;
    QString note;
    double effectif = 0;
    bool tvaEnc = false;
    QString modReg;
    double rg = 0;
    QDate dateRG; // invalid: empty
    // Invoices only: a credit note's schedule is not the footer's to write.
    bool ecritEcheances = false;
    DueDates echeances; // as written, the retention entry included
    // Writes the document's extra fields into its header record.
    std::function<void(dao::Recordset&)> extraFields;
    // The deposit's payment in the finance program, written with the rest.
    DepositPayment acomptePaye;
};

// Writes the footer lines 1 to 5 (later rows deleted), the header fields
// and, for invoices, the schedule, then runs `bodySave` (the body's lines
// and totals), all in one transaction, and last the deposit's payment in
// the finance program: when any part fails nothing stays written. False when `bodySave` answered false or a write was refused; an
// engine error is thrown once rolled back.
bool saveFooter(dao::Database& db, const FooterRecord& r, const std::function<bool()>& bodySave);
