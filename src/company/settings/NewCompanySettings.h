#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace company {

// What a company starts with in `DefSte`, the demonstration company's own
// settings: two decimals for quantities, prices and amounts, its overheads
// and profit, a seven-hour day, works priced as the sum of their
// components' prices, VAT on receipts and its estimate states. Its
// identity, currency and retention are each company's own.
const QVariantMap& newCompanySettings();

// What a company starts with in `DefSteCompta`, the demonstration
// company's: its sales journal "VE" and purchases journal "AC".
const QVariantMap& newCompanyJournals();

// The labels of the estimate states a company starts with, from state 0.
QStringList newCompanyStates();

// A decimal count as stored; one never written (Null) is a new company's:
// read as 0, it would round every price and amount to whole euros.
int decimalsSetting(dao::Recordset* ste, const QString& field);

// Gives the open database its settings row when it has none, and every
// setting above it lacks (Null); and its accounting settings row with the
// starting journals when it has none. True when something was written.
bool completeSettings(dao::Database& db);

} // namespace company
