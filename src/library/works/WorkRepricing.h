#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The queue of works to price again (`OuvrageRecalcul`): filled when an
// element's price changes, run in one pass.

// Queues the code when it is not queued yet (the queue on "Code"); false
// when the write failed (reported).
bool AjouteSiAbsent(dao::Recordset* file, const QString& code);

// Takes a deleted element out of the works holding it: each holder queued,
// each of its lines using the element deleted (`composantes` on an index
// beginning with `CodeCompo`). False when a write failed (reported);
// `queued` says whether any holder was queued.
bool RetireDesOuvrages(dao::Recordset* composantes, dao::Recordset* file, const QString& code, bool& queued);

// Queues the element itself when it is a work (unless `parentsSeuls`) and
// every work that has it as a component; true when anything was queued.
// Errors are ignored. Given recordsets are cloned.
bool MarqueOuvragesARecalculer(const QString& code, dao::Recordset* ouvrages = nullptr,
                               dao::Recordset* composantes = nullptr, dao::Recordset* file = nullptr,
                               bool parentsSeuls = false);

// The same on the recordsets as given, not cloned, for a caller marking
// many elements in a row: `ouvrages` on "Code" (unused with `parentsSeuls`),
// `composantes` on "CodeCompo", `file` on "Code"; their positions move.
bool MarqueOuvragesARecalculerSur(const QString& code, dao::Recordset& ouvrages, dao::Recordset& composantes,
                                  dao::Recordset& file, bool parentsSeuls = false);

// Prices the queued works, and the works that hold them, and empties the
// queue. A progress window shows when more than one is queued; stopping it
// leaves the rest queued.
void RecalculeOuvrage();

// When the work is queued: prices it now and takes it off the queue.
void RecalculeOuvrageEnAttente(const QString& code, dao::Recordset* file = nullptr);

// Prices every work of the library (right 38), after a question and with a
// final report unless `silencieux`.
void RecalculeTousOuvrages(bool silencieux = false);
