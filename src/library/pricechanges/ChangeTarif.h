#pragma once

#include "library/articles/PrixArticle.h"

// One change of the price update of articles, applied to an article's prices
// and to its supplier rows. Everything here is arithmetic: reading and
// writing the records is the caller's.
struct ChangeTarif {
    QChar code = QLatin1Char('P');  // P, R, F, B, C or V
    double valeur = 0;
    bool pourcentage = true;  // P and V: a percentage, else an amount
    bool pvFixe = true;       // "P.V reste fixe"; forced off for B, C and V
    int decPU = 2;
};

// The purchase fields of one supplier row.
struct LignePrixAchat {
    double PAPublic = 0;
    double RemiseFour = 0;
    double PaNet = 0;
};

// Whether a new dry cost may be taken: with the sale price fixed, never a
// cost of 0 or less, nor one above its own price at the stored coefficient.
bool AccepteDebourse(const ChangeTarif& c, const PrixArticle& p, double n);

// The sale price kept, the profit rate and coefficient that follow from it
// with the dry cost d.
void TauxDepuisPvFixe(PrixArticle& p, double d);

// Codes P and R on one supplier row; true when accepted (the row then holds
// its new public price or discount and net price).
bool ChangeLigne(const ChangeTarif& c, const PrixArticle& article, LignePrixAchat& ligne);

// The article takes the new dry cost n (from its default supplier row or
// computed), with the sale price fixed or followed.
void PrendDebourse(const ChangeTarif& c, PrixArticle& p, double n);

// Applies the change to an article without a default supplier row (P, R) or
// to any article (F, B, C, V); false when the article must be left as it was.
bool ChangeArticle(const ChangeTarif& c, PrixArticle& p);
