#pragma once

#include <QDate>
#include <QString>

namespace example {

// The header of a new document, its customer's texts copied in as the
// header does on choosing him.
struct DocumentHead {
    QString code;
    QDate date;
    QString client;
    QString etat; // estimates: their state
    bool avoir = false;
    QString sujet;
    QString adrTrav, cpTrav, villeTrav;
    QDate dateTrav;
};

// Writes a new estimate ("Devis") or invoice ("Facture") header.
void writeHead(const QString& table, const DocumentHead& head);

// A new invoice made from the estimate `devis` (every line at full
// progress) or as the next progress invoice after `precedente`, as the
// header validates a transfer; the deposit the estimate carried over.
double transferEstimate(const QString& devis, const QString& code, const QDate& date);
void transferProgress(const QString& precedente, const QString& code, const QDate& date);

} // namespace example
