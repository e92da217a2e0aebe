#pragma once

#include "library/families/FamilyDrillDown.h"
#include "library/families/GenreFamille.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;

// The family search: the drill-down tree of the article or work families
// (or, when the company asks for no tree, the families list), giving the
// chosen code or the condition on `Famille` that filters the caller's list.
class frmFamilleRech : public QWidget, public RechercheFamille, public lists::ListOwner {
    Q_OBJECT
public:
    // Roles of the tree's items: the item's place in the tree and its
    // picture (FamilyDrillDown::Image).
    static constexpr int kIndexRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit frmFamilleRech(QWidget* parent = nullptr);
    ~frmFamilleRech() override;

    // FListe: the caller (a list window, or a record form); TypFam "O" or
    // "FAMOUV" for work families. Waits for the user's choice.
    QString Go(QWidget* FListe, const QString& TypFam, bool flAddWhere = false, bool flNoUnload = false) override;
    QString LibelleFamille() const override { return libelle_; }
    QString MakeFiltre() const override;
    Q_INVOKABLE void Bouton_Click(int Index);
    // The families list of list mode.
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return nullptr; }

    QTreeWidget* OutLine = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{};
    QFrame* Carre1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    bool charge(const QString& type);
    void unload();
    void setGenre(const QString& type);
    dao::Recordset* familles() const;
    bool premierAffichage(QWidget* appelant);
    QString goListe(QWidget* appelant);
    void ouvreListeFamilles(QWidget* parent);
    void prendFamille(lists::frmZUVListe* liste);
    bool autreTypeExiste();
    void afficheArbre(int courant);
    int indexCourant() const;
    void demande(int (FamilyDrillDown::*action)(int), int index);
    bool valide();
    void appliqueFiltre();
    void basculeType();
    void masque();
    void touche(int key, int shift);
    template <class Body>
    bool guard(const char* tag, Body&& body);

    GenreFamille genre_;
    std::unique_ptr<dao::Recordset> famillesArticle_;
    std::unique_ptr<dao::Recordset> famillesOuvrage_;
    std::unique_ptr<FamilyDrillDown> arbre_;
    QPointer<QWidget> appelant_;
    QPointer<lists::frmZUVListe> listeFamilles_;
    QString code_;
    QString libelle_;
    bool ajouteWhere_ = false;
    bool charge_ = false;
    bool arbrePret_ = false;
    bool remplissage_ = false;
    bool unloading_ = false;
};
