#pragma once

#include <QString>

class QWidget;

// Opening modes of OuvreFeuille (bit flags).
inline constexpr int kModeModal = 1;
inline constexpr int kModeKeepVisible = 4;

// Opens (shows) a form from its parent: disables the parent while the
// child is open and refuses a window already in use. True when the form is
// shown or brought forward.
bool OuvreFeuille(QWidget* parent, QWidget* form, QWidget* refocusControl = nullptr, int mode = 0,
                  bool visibleListsOnly = false);
// Every registered form calls it when it is unloaded.
void LibereFeuille(QWidget* form);
bool EstFeuilleInscrite(QWidget* form);
bool AucuneAutreFenetre(QWidget* form);
bool FeuilleChargee(QWidget* form);

// Waits, letting events run, until the form is unloaded or hidden after it
// was seen visible.
void AttendFermetureFeuille(QWidget* form);
void AttendFermetureFeuilleNom(const QString& name);

void CentreFeuille(QWidget* form, bool keepIcon = false);
void CentreControle(QWidget* control, QWidget* form);
void PositionneSousControle(QWidget* popup, QWidget* parent, QWidget* control);

void ActiveControles(QWidget* form, QWidget* keyField, QWidget* referenceControl);
bool EstApplicationActive();
