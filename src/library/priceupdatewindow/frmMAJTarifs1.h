#pragma once

#include "library/priceupdate/PriceUpdateWalk.h"
#include "library/updatewindow/UpdateWindowFrame.h"
#include "platform/ctl/Forward.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace lists {
class frmZUVListe;
}

// The article-by-article price update: each article of the scope with its
// current prices beside the new ones, corrected and written one at a time.
class frmMAJTarifs1 : public UpdateWindowFrame {
public:
    explicit frmMAJTarifs1(QWidget* parent = nullptr);
    ~frmMAJTarifs1() override;

    // False when no article of the scope can be shown (the window then closes).
    bool MAJ_Tarifs_Manuelle(const PorteeTarifs& portee, const QString& modif, const QString& codeFour,
                             double valeur, bool pourcentage, bool pvFixe);

    // The articles list the selection came from: its page is drawn again
    // when this window goes, the prices having changed.
    void setListe(lists::frmZUVListe* liste);

    void Bouton_Click(int index) override;
    void PRECSUIV_CLICK(int index);

    std::array<ctl::StdSais*, 20> Saisie{};  // 0, 1, 2 to 9 and 12 to 19
    std::array<QLabel*, 20> Texte{};
    QLineEdit* Libelle = nullptr;
    QLabel* Txt = nullptr;
    std::array<ctl::StdBout*, 2> PrecSuiv{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void affiche();
    // "Valider": the article shown is written and the next one comes.
    void validateArticle();
    // The article shown and all that follow it, written without being shown.
    void updateAllFollowing();
    void fieldLeft(int champ);
    void setEnabledField(int champ, bool on);
    bool leavingToQuit() const;

    ChangeTarif change_;
    QString fournisseur_;
    PorteeTarifs portee_;
    std::unique_ptr<PriceUpdateWalk> parcours_;
    int dernier_ = 12;  // the last new-value field that had the focus
    QString entree_;    // its text on entry
    bool sets_ = false;  // fields being filled: their exits are not entries
    QPointer<lists::frmZUVListe> liste_;
};
