#pragma once

#include "library/articles/PrixArticle.h"

#include <QString>

#include <array>

// What the type of an article ("F", "M", "A") gives it: the accounts shown
// for its VAT code always; and, for an article without a cost yet, the
// company's rates of the type, the unit and the accounts of every VAT code.
struct DefautsType {
    QString compteVente;
    QString compteAchat;
    PrixArticle prix;
    QString unite;
    std::array<QString, 6> comptesVente;  // codes 0 to 5; filled only without a cost
    std::array<QString, 6> comptesAchat;
    bool sansCout = false;
};

DefautsType AppliqueTypeArticle(const QString& type, const PrixArticle& prix, const QString& unite);
