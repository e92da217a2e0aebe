#pragma once

#include <QList>
#include <QString>

// The named backup methods, one section "Méthode " + slot of the shared
// settings each.
namespace backup {

inline constexpr int kMethodSlots = 99;   // slots looked through, 0 to 98
inline constexpr int kMaxMethods = 98;    // slot 98 is never taken
inline constexpr int kMethodNameLength = 30;

struct Methode {
    int slot = -1;
    QString nom;
    QString standard;      // "1" copy, "1 (+)" compressed copy, "0" advanced
    QString sauvegarde;    // copy: the directory; advanced: commands joined by "<>"
    QString restauration;

    bool copie() const { return standard.contains(QLatin1Char('1')); }
    bool compresse() const { return standard.contains(QLatin1Char('+')); }
};

Methode LireMethode(int slot);
// The saved methods in slot order.
QList<Methode> methodesEnregistrees();
// The saved method of that name (case ignored); slot -1 when none.
Methode methodeNommee(const QString& nom);

enum class SaveOutcome { Saved, Refused, Full };
// Writes the method under its name: a method of the same name is replaced
// once the user agrees, else the first free slot is taken. `slot` gets
// the slot written.
SaveOutcome EnregistreMethode(const Methode& methode, int* slot = nullptr);
// Deletes a method; the later ones move one slot down.
void SupprimeMethode(int slot);

// The first "$Dossier" replaced by the company folder name.
QString remplaceDossier(QString texte, const QString& dossier);

} // namespace backup
