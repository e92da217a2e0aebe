#pragma once

#include <QString>

// The weighted average rule of the stock, shared by the movements and their
// replay.

// The average after an entry of `quantite` at `prix` into `stock` held at `pamp`.
double MoyenneApresEntree(double pamp, double stock, double quantite, double prix);

// The average after any movement: an exit leaves it.
double MoyenneApres(double pamp, double stock, const QString& type, double quantite, double prix);

// What a movement adds to the stock: an entry its quantity, an exit less.
double EffetSurStock(const QString& type, double quantite);
