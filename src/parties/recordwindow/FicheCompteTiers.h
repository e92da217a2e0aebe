#pragma once

#include "parties/recordwindow/FicheTiers.h"
#include "platform/entry/EntryFormat.h"

#include <functional>

class QGridLayout;
class QGroupBox;
namespace address {
class AddressCompletion;
class TitleCompletion;
} // namespace address

// One field of the form: its caption (empty: placed beside another field),
// its entry format and its type.
struct ChampFiche {
    const char* libelle;
    const char* format;
    int type = entry::TypeText;
};

// What the customer and supplier record forms share past the third-party
// frame: the code, title, name, address and postcode fields first, an
// accounting account, a payment mode named beside its field, the address
// and financial frames side by side, and an amount recomputed from the
// invoices and the payments.
class FicheCompteTiers : public FicheTiers {
    Q_OBJECT
protected:
    // The fields from the code to the town, the same on every form of the kind.
    static constexpr int kChampsCoordonnees = 7;

    // `retourModeReg`: how the payment mode chosen in its list is checked.
    FicheCompteTiers(DefinitionFicheTiers definition, int champs, int champModeReg, qint16 retourModeReg,
                     QWidget* parent);

    // Builds every field: the address ones, then the form's own, `suite`
    // describing them from field `kChampsCoordonnees` on.
    void creeChamps(const ChampFiche* suite);
    const ChampFiche& champ(int index) const;
    // The caption of field `index`.
    QLabel* libelleChamp(int index) { return libelle(index, champ(index).libelle); }
    // The address frame's grid, its rows down to the postcode and town placed.
    QGridLayout* grilleCoordonnees(QGroupBox* cadre);
    // The address and financial frames side by side, over the buttons.
    void placeCadres(QWidget* coordonnees, QWidget* financier);
    // The title and address completions, and the account chosen in the
    // accounting's chart when it is linked.
    void prepareCoordonnees();
    // On confirmation, field `champ` takes the amount `calcul` gives, under a
    // wait message; false when the user declined.
    bool recalculeMontant(int champ, const QString& question, const QString& titre, const QString& attente,
                          const std::function<double()>& calcul);

    bool quitteChamp(int index) override;
    QString fieldStatusText(int index) const override;
    void recherche(int index, bool shift) override;
    void ownListAnswered(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;

    QLabel* libelleModeReg_ = nullptr;   // the form's label beside the payment mode
    address::TitleCompletion* civilites_ = nullptr;
    address::AddressCompletion* adresse_ = nullptr;

private:
    const int champs_;
    const ChampFiche* suite_ = nullptr;
    const int champModeReg_;
    const qint16 retourModeReg_;
};
