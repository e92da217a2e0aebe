#pragma once

// One amount in both currencies of the documents.
struct Montant {
    double franc = 0;
    double euro = 0;

    double in(bool enEuro) const { return enEuro ? euro : franc; }
    Montant operator+(const Montant& o) const { return {franc + o.franc, euro + o.euro}; }
    Montant operator-(const Montant& o) const { return {franc - o.franc, euro - o.euro}; }
};
