#pragma once

#include "library/pricechanges/ChangeTarif.h"

// The eight prices of the article-by-article update, current or new.
struct ValeursTarif {
    double PAPublic = 0;
    double Remise = 0;
    double PaNet = 0;
    double Fg = 0;
    double Pr = 0;
    double Ben = 0;
    double coef = 0;
    double Pv = 0;
};

// What the window shows and edits for one article: its current values, the
// new ones, and the net price W that becomes the article's dry cost.
struct SaisieTarif {
    ValeursTarif actuel;
    ValeursTarif nouveau;
    double W = 0;
    bool fourniture = true;  // type neither "M" nor "A"
};

// The new values that the change gives from the current ones. Not rounded:
// the fields show them at their decimals and the write rounds them.
void CalculeNouvellesValeurs(const ChangeTarif& c, SaisieTarif& s);

// The new-value fields, numbered as the window numbers them.
enum ChampTarif {
    kChampPublic = 12,
    kChampRemise = 13,
    kChampNet = 14,
    kChampFg = 15,
    kChampPr = 16,
    kChampBen = 17,
    kChampCoef = 18,
    kChampPv = 19,
};

// The value typed in a new-value field, followed through the others. Shows
// the refusals and questions; false when refused (the values then are left
// as they were).
bool ChangeValeurSaisie(SaisieTarif& s, int champ, double valeur);
