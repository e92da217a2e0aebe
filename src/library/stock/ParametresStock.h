#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The stock row of a supply as its sub-form shows and saves it.
struct EtatStock {
    double appro = 0;    // quantity supplied
    double conso = 0;    // quantity consumed
    double pamp = 0;     // average price shown
    double seuil = 0;    // safety threshold
    double normale = 0;  // working stock
    bool existe = false;

    double stock() const { return appro - conso; }
    double valeur() const { return stock() * pamp; }
    bool sousSeuil() const { return stock() < seuil; }
};

// The row of `code`; a missing one shows quantities 0. The dry cost stands
// for the average price while the row has none or nothing was supplied.
EtatStock LitEtatStock(dao::Database& base, const QString& code, double debArt);

// Writes the threshold and the working stock of `code`, adding the row
// (quantities 0, average price the dry cost) when missing; the dry cost
// also becomes the average price of a row whose quantities shown are both
// 0. False when the write failed (told).
bool EcritParametresStock(dao::Database& base, const QString& code, double debArt, const EtatStock& saisi);
