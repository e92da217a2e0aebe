#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Works in progress and document reservations in the shared task file.
// Keys: n (work of right n), "X " + n (exclusive work), n "=" code
// (document reserved under right n), -1 (company open), -2 (a list opening).
// Conflict keys, tab-separated: "*" the same key, "X " any exclusive work,
// "{" + text any key beginning with text ("{" alone: every entry of the
// company), anything else that exact key.
namespace security {

// The key a work of the right is registered under.
QString workKey(int droit);

// The check every option makes before its window opens.
bool VerifieDroitAcces(int droit, const QString& clesConflit = QStringLiteral("X "));
bool AjouteTravail(int droit, const QString& clesConflit = QStringLiteral("X "));
void TravailExclusifEnCours(int droit);

// Empty when reserved; otherwise who holds the document. The further rights
// conflict with the same code.
QString ReserveDocument(int droit, const QString& code, const QList<int>& autresDroits = {});
void SupprimeTravail(int droit, const QString& code);
// A document open where other workstations may open it too: refused only
// while it is reserved under `exclusif` (a purge taking it away). Empty when
// held; let go with SupprimeTravail.
QString shareDocument(int droit, const QString& code, int exclusif);
// The same for several documents at once: a batch lets go of its own together.
void SupprimeTravaux(int droit, const QStringList& codes);

// While the rights editor opens, every workstation's company-open entry is
// set aside too.
void setOpenEntriesIgnored(bool ignored);

} // namespace security
