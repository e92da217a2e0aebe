#pragma once

#include <QString>

// French bank details (RIB): bank code, branch code, account number, key.

// Pads each non-empty part with leading zeros to 5, 5, 11 and 2 characters;
// a bank, branch and account of zeros only empty all four.
void NormaliseChampsRib(QString& banque, QString& guichet, QString& compte, QString& cle);

// True when the key fits the bank details (`rib`: the four parts end to
// end). Letters count as digits the way banks read them. With `message`,
// a refusal is told (title "Contrôle Clé RIB").
bool VerifieCleRib(const QString& rib, bool message);
