#pragma once

#include <QString>

class QWidget;

// Opening modes of OuvreFeuille (bit flags).
inline constexpr int kModeModal = 1;
inline constexpr int kModeKeepVisible = 4;

// Opens (shows) a form from its parent: disables the parent while the
// child is open and refuses a window already in use. True when the form is
// shown or brought forward.
bool OuvreFeuille(QWidget* parent, QWidget* feuille, QWidget* controleFocus = nullptr, int mode = 0,
                  bool listesVisibles = false);
// Every registered form calls it when it is unloaded.
void LibereFeuille(QWidget* feuille);
bool EstFeuilleInscrite(QWidget* feuille);
bool AucuneAutreFenetre(QWidget* feuille);
bool FeuilleChargee(QWidget* feuille);

// Waits, letting events run, until the form is unloaded or hidden after it
// was seen visible.
void AttendFermetureFeuille(QWidget* feuille);
void AttendFermetureFeuilleNom(const QString& nom);

void CentreFeuille(QWidget* feuille, bool gardeIcone = false);
void CentreControle(QWidget* controle, QWidget* feuille);
void PositionneSousControle(QWidget* popup, QWidget* parent, QWidget* controle);

void ActiveControles(QWidget* feuille, QWidget* champCle, QWidget* controleReference);
bool EstApplicationActive();
