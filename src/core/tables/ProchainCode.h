#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

#include <functional>

// The next free code of the recordset's table: text (of at most `largeur`
// characters) or number, following the table's "Dernier code" (or the given
// start), else the last code of the current index. The empty text when none
// can be found, with the message when `signale` is true. `base` is the
// database of the recordset, the open company database by default.
QVariant ProchainCode(dao::Recordset* rs, const QString& champ, int largeur, const QString& codeDepart = QString(),
                      bool signale = true, dao::Database* base = nullptr);

// Saves the record being added to `rs` under the next free code of `field`
// in one step: when another workstation saved that code first, the code
// after it is taken and the save tried again, so no save is refused for it.
// Gives the code saved, or an empty text when no code could be found or the
// save failed (each reported unless `report` is false). "Dernier code" is
// left to the caller, as with ProchainCode. `claim`, when given, is asked
// for each code before it is tried, and a code it refuses is passed over;
// it is asked again only when the code it granted was not saved (a
// reservation of documents, given back then by the caller). `withCode`,
// when given, is called with each code tried before the record is written,
// for the fields that follow from the code.
QVariant saveUnderNextCode(dao::Recordset* rs, const QString& field, int width, const QString& start = QString(),
                           bool report = true, dao::Database* database = nullptr,
                           const std::function<bool(const QVariant&)>& claim = {},
                           const std::function<void(const QVariant&)>& withCode = {});

// The next free code, as ProchainCode gives it, that `claim` grants: a code
// it refuses (one reserved by another workstation, free in the table) is
// passed over. Empty when none is left (reported unless `report` is false).
QVariant nextClaimedCode(dao::Recordset* rs, const QString& field, int width,
                         const std::function<bool(const QVariant&)>& claim, const QString& start = QString(),
                         bool report = true, dao::Database* database = nullptr);

// Tells the user that no free code follows `code`.
void SignaleAucunCodeApres(const QString& code);

// Writes the table's "Dernier code" in the company settings.
void EcritDernierCode(const QString& table, const QString& code);

// The code after a text code: the numeric end plus one, a zero of the zero
// run dropped when the number grows a digit ("DEV00099" gives "DEV00100").
// Empty when the code ends with another character than a digit or is empty.
QString nextCodeAfter(const QString& code);
