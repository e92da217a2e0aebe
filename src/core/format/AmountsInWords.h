#pragma once

#include <QString>
#include <QVariant>

// Amounts written in French words, as invoices print them, in the
// traditional spelling: hyphens below one hundred only, "et" in 21 to 71,
// "vingt" and "cent" plural only when they end the number or stand before
// "million" or "milliard", "mille" invariable.

// The words of a whole number written in digits, appended to `mots` with a
// space; 0 appends nothing.
void NombreEnLettres(const QString& chiffres, QString& mots);

// An amount in francs or euros with its centimes or cents; a text amount
// is read as a number (0 when it is none). Above 10 to the power 12 (either
// sign) a single space: no cheque is written for it.
QString MontantEnLettres(const QVariant& montant, bool euro);
