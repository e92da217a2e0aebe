#pragma once

#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace lists {

class FrmFiltre;

// The selection criteria of a window that prepares a batch edition: its
// own fields, its filter window and the named sets they are saved in. One
// per calling window, kept by it.
struct ContexteCriteres {
    QPointer<QWidget> FormeParent;
    QPointer<FrmFiltre> FormeFiltre;
    QPointer<ctl::StdBout> BoutonFiltre;   // its picture tells whether a filter is set
    bool ClassementInvisible = false;
    QString ClassementNomChamp;
    QString TypeEdition;
    QString NomEdition;
    QString TableEdition;
    bool UneSeuleTableClass = false;
    QString ChampsSauves;                  // "/1/3/": the parent's fields saved; empty for all
    bool SansImprimante = false;           // no printer remembered or chosen per set
};

// What the set list asks when a test answers in place of the window: the
// chosen name, none when the list was left.
struct RestoreCriteriaRequest {
    using Answer = std::optional<QString>;
    QString type;
    QString nom;
};

// What the save dialog asks: (1 save under the name, 2 rename the current
// set, 0 cancelled; the name entered).
struct SaveCriteriaRequest {
    using Answer = std::pair<int, QString>;
    QString type;
    QString nom;
};

// Pictures of the filter button: no filter set, a filter set.
inline constexpr int kImageSansFiltre = 18;
inline constexpr int kImageFiltre = 19;

// Creates the tables when missing, makes the filter window and restores
// the type's default set.
void InitialiseCriteres(ContexteCriteres& contexte);
// Shows the filter window over the calling window until it hides.
void OuvreFiltreEdition(ContexteCriteres& contexte);
void RestaureCriteres(ContexteCriteres& contexte);
void SauveCriteres(ContexteCriteres& contexte);
void LibereCriteres(ContexteCriteres& contexte);

// The fields chosen in the filter window (its six "Tag"s), and back.
QString SauveTagsCriteres(const ContexteCriteres& contexte);
void RestaureTagsCriteres(const QString& texte, ContexteCriteres& contexte);

// Makes the printer remembered for the key (type "@" set) on this
// workstation the editions' printer.
void ChoisitImprimantePoste(const QString& cle);

} // namespace lists
