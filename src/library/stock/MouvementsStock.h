#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

// Stock movements of supplies (articles of type "F"; any other writes
// nothing): one row of `ElementMvtStock` per movement, and the article's
// row of `ElementStock` with its weighted average purchase price (PAMP).
// The caller passes the open recordsets of the company: articles and stock
// on the code. The movement and the stock row are written together or not
// at all, inside the caller's transaction when there is one; false when
// nothing was written because a write failed (reported).

// An entry (delivery, inventory gain). `sansPAMP` leaves the average alone.
bool EntreeStock(dao::Recordset* articles, dao::Recordset* stocks, dao::Recordset* mouvements,
                 const QString& provenance, const QString& fournisseur, const QString& code, const QDate& date,
                 double quantite, double prix, const QString& info = QString(), bool sansPAMP = false);

// An exit (consumption on a site, invoiced goods). Without a price the
// movement takes the current average. An exit never moves the average:
// goods leave at the cost they were held at. An article without stock row
// gets only the movement.
bool SortieStock(dao::Recordset* articles, dao::Recordset* stocks, dao::Recordset* mouvements,
                 const QString& provenance, const QString& code, const QDate& date, double quantite,
                 double prix = 0, const QString& info = QString());

// Applies one movement already journalled by the caller to the article's
// stock row (`stocks` on the code), created when missing: an entry by the
// weighted average rule, an exit to `QttConso` only. False when the write
// failed (reported).
bool AppliqueMouvement(const QString& code, const QString& type, double quantite, double prix,
                       dao::Recordset* stocks);

// Takes one movement back out of the article's stock row (`stocks` on the
// code), the reverse of its rule: an entry lowers `QttAppro` and takes its
// value out of the average, so that undoing then redoing an entry leaves
// the average where it was; an exit lowers `QttConso`. Nothing without a
// stock row. The movement row itself is the caller's. False when the write
// failed (reported).
bool SuppMouvement(const QString& code, const QString& type, double quantite, double prix, dao::Recordset* stocks);

// Notes on the movement row being added or edited the article's average
// and stock before it is applied, which its take-back gives back exactly.
// `creeLigne`: the movement creates a missing stock row (it then starts
// from nothing); otherwise an article without row notes nothing. Nothing
// either in a company file without those columns.
void NoteEtatAvant(dao::Recordset* mouvement, dao::Recordset* stocks, const QString& code, bool creeLigne);
// The movement being edited no longer notes a state: its take-back follows
// `SuppMouvement`'s rule.
void OublieEtatAvant(dao::Recordset* mouvement);

// Takes movement `numLig` of `ElementMvtStock` back out of its article's
// stock (`stocks` on the code); its row is the caller's. When the movement
// knows the state it was applied to and nothing but later movements moved
// the average since, the average is that state replayed through the later
// movements (each noting its new state before), so that taking back the
// last one gives back the average it found to the cent; otherwise
// `SuppMouvement`'s rule. `arrondi`: quantity and price taken rounded to
// their decimals. Nothing for a missing movement. Runs in the caller's
// transaction; false when a write failed (reported).
bool RetireDuStock(dao::Database& db, dao::Recordset* stocks, qint64 numLig, bool arrondi = false);

// Gives movement `numLig` (kept at its place in the article's history) a
// new quantity and price, the stock following as `RetireDuStock` says; the
// movement's own quantity and price are the caller's to write. Where the
// history cannot be replayed, the old values are taken back out and the new
// ones applied to the stock as it stands, and the movement no longer notes a
// state. False when a write failed (reported).
bool ChangeMouvement(dao::Database& db, dao::Recordset* stocks, qint64 numLig, double quantite, double prix);

// Takes back every movement of `ElementMvtStock` that `condition` (an SQL
// condition on its fields) selects, the latest first, each by
// `RetireDuStock`, then deletes them: the stock ends as if they had never
// been made. Every path that takes a document's or a user's movements back
// goes through here or `SuppMouvement`. Runs in the caller's transaction;
// false when a write failed (reported), engine errors are thrown.
bool AnnuleMouvements(dao::Database& db, dao::Recordset* stocks, const QString& condition);
