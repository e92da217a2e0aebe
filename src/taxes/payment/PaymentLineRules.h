#pragma once

#include <QString>

class ClsRgl;

namespace taxes {

// One line of the payment-terms grid as the window holds it: the choice
// columns keep the accelerator letter of the chosen caption.
struct TermsLine {
    double pour = 0;
    QString typeP;      // C, N, L, D, F, M or empty
    QString moisEntier; // N, O or empty
    int nj = 0;
    int jour = 0;
    QString modeP;
};

// Which cells of a line can be entered after the rules ran, with the means
// offered and the days' entry format.
struct LineCells {
    bool type = true;
    bool modeP = true;
    bool moisEntier = true;
    bool nj = true;
    bool jour = true;
    QString modeChoices;
    QString njFormat;
};

inline constexpr const char* kAllMeans =
    "&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;&L.C.R.;L.C.&R. papier;&Traite;#F";
inline constexpr const char* kCashMeans = "&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;#F";

// Forces the line coherent with its payment type; `moisEntierDefaut` is the
// company's preferred whole-months answer for a new delay.
LineCells applyLineRules(TermsLine& line, const QString& moisEntierDefaut);

// The message refusing to leave that column of the line, empty when the
// value may stay.
QString leaveCellError(const QString& column, const TermsLine& line);

// Copies the line into the record; the percentage goes first since it
// clears the line, and the type before the days so the record's own
// invariants see the final type.
void copyLineToRecord(ClsRgl& record, int index, const TermsLine& line);

} // namespace taxes
