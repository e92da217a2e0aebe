#pragma once

#include <QString>

// What the finance side knows of each kind of document that carries due dates.
struct TypeFinancier {
    QString code;          // "FC", "AF", "RE", ...
    QString codeFinancier; // "D", "C", "B", "F", "R" or ""
    QString tiers;         // "C" customer, "F" supplier, "" neither
    QString libelle;       // " Facture ", " Avoir ", ... or ""
};

// The entry of `code`; an unknown code gives an entry of that code with the
// rest empty.
TypeFinancier typeFinancier(const QString& code);

// The label of the document in finance texts; "Facture" when the kind has none.
QString LibelleDocumentFinancier(const QString& code);

// "AC", "AF", "nC" and "AO".
bool estAvoirFinancier(const QString& code);

// Statements "RC" and "RF" stay out of the finance program.
bool transmisAuFinancier(const QString& code);

// Invoices and credit notes, whose due dates the finance program deletes with the document.
bool supprimeDansFinancier(const QString& code);
