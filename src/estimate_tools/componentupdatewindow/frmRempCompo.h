#pragma once

#include "library/listfilters/FiltresListe.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "printing/editionwindow/EditionWindowFrame.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QGridLayout;

// Adds a component to library works, replaces one by another or removes
// one, for one work, the works ticked in the works list, or all of them.
class frmRempCompo : public printing::EditionWindowFrame, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmRempCompo(QWidget* parent = nullptr);
    ~frmRempCompo() override;

    // Op: 0 add, 1 replace, 9 remove. None when the window cannot open.
    static frmRempCompo* ActiveForm(QWidget* F, int Op);

    void Bouton_Click(int Index);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    int mode() const { return mode_; }
    // The works list kept between uses; none before the first search.
    lists::frmZUVListe* listeOuvrages() const;

    std::array<ctl::StdSais*, 4> Saisie{};
    std::array<QLabel*, 4> Texte{};
    std::array<QLabel*, 4> Label{};
    QLabel* TxtTous = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void criterionEntered(int index) override { fieldEntered(index); }
    void criterionLeft(int index) override { fieldLeft(index); }
    void criterionSearched(int index) override { search(index, false); }
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge(int Op);
    void build();
    void disposeByMode();
    void placeTxtTous(bool shown);
    void fieldEntered(int index);
    void fieldLeft(int index);
    bool composanteQuittee(int index);
    bool litComposante(int index, const QString& code, dao::Recordset* table);
    void search(int index, bool shift);
    void prendChoix(lists::frmZUVListe* FListe);
    QStringList ouvragesCoches() const;
    bool selectionListe() const;
    void valide();

    int mode_ = 0;
    int nbOuvrages_ = 0;
    bool composanteOuvrage_ = false;
    QPointer<lists::frmZUVListe> liste_;
    std::unique_ptr<RechercheFamille> filtreArticles_;
    std::unique_ptr<RechercheFamille> filtreOuvrages_;
    std::unique_ptr<dao::Recordset> ouvrages_;
    std::unique_ptr<dao::Recordset> articles_;
    QGridLayout* grille_ = nullptr;
    int focused_ = -1;
    int lastField_ = 0;
    QString former_;
    bool registered_ = false;
};
