#pragma once

#include "library/purchase/GrillePrixAchat.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QWidget>

#include <optional>

class HoteArticle;
class PurchasePriceGridView;

// "Fournisseurs": the up to three suppliers of a supply with their
// reference, public price, discount and net price, in a 3 x 6 grid drawn by
// the form with one edit field moved over the current cell. It keeps the
// article's dry cost, default supplier and default row in step; one per
// article form, hidden rather than closed when the user leaves it.
class frmElemPA : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmElemPA(QWidget* parent = nullptr);

    void ActiveScroll(int NumPA);
    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    void FromElements(HoteArticle* F, const QString& Code);
    QString ModifPaNetExterne(int NumPA, double PaNet);
    // After the article is saved; false when the rows could not be written.
    bool ValideScroll(const QString& NewCode = QString());
    void Bouton_Click(int Index);

    // A move of the current cell (codes of achats::CibleDeplacement, 109 to
    // the given cell, 114 commit only); false when the cell refused.
    bool DeplaceCellule(int code, int ligne = 0, int col = 0);
    void ChoisitFournisseurDefaut(int n);

    const achats::GrillePrixAchat& grille() const { return grille_; }
    int ligneCourante() const { return ligne_; }
    int colonneCourante() const { return col_; }
    PurchasePriceGridView* surface() const { return surface_; }
    QWidget* ownerForm() override { return this; }

    ctl::StdSais* Cellule = nullptr;
    ctl::StdBout* Bouton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool touche(QKeyEvent* e);
    int mouvement(const QKeyEvent* e) const;
    bool valideCellule();
    bool existeFournisseur(qint16 mode, dao::Recordset* table, const QString& code);
    std::optional<QString> verifieFournisseur(const QString& code);
    void placeCellule();
    void ouvreListe();
    void ouvreFiche();
    void clic(QMouseEvent* e);
    QString tag(const char* suffixe) const;

    achats::GrillePrixAchat grille_;
    PurchasePriceGridView* surface_ = nullptr;
    HoteArticle* hote_ = nullptr;
    QString code_;
    QString texteEntree_;
    int ligne_ = 1;
    int col_ = 0;
    bool charge_ = false;
    bool change_ = false;
};
