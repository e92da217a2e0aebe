#pragma once

#include <QString>

#include <functional>

// What the footer checks before it saves, in the display currency.
struct ValidationFigures {
    bool progressChain = false;
    bool facture = false;
    double totalHT = 0;   // net before footer lines
    double deb = 0;       // cost
    double postes = 0;    // sum of the footer line amounts
    double totalTTC = 0;
    double acompte = 0;
    double netAPayer = 0;
    double netApresRG = 0;
    double echeances = 0; // schedule total
    QString client;       // the customer's name, or "[" + code + "]"
    QString devise;       // "Eur" or "FrF"
};

enum class Validation {
    Accepted,
    Refused,
    FocusPriceUpdate, // the cost question answered Non
    OpenFooterLines,  // the footer discount is too large
    FocusSchedule,    // the schedule does not add up
};

// Asks what must be asked (coded text, title, buttons → the button
// pressed) and tells what the footer does next.
using AskUser = std::function<int(const QString& texte, const QString& titre, const QString& boutons)>;
Validation validateFooter(const ValidationFigures& v, const AskUser& ask, int decimales);
