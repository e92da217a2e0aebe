/*
 * Lets the order window split one of its lines: it names the order with FromCdeFour, opens each
 * line with ActiveScroll, and the buttons act through Bouton_Click. The window is its own list
 * owner, so a follow-up picked in the list comes back through FromZUVListe. Widgets are public,
 * but the split can be read from outside only through a const pointer.
 */
#pragma once

#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QScrollBar;
class GrilleDessinee;
class frmCdeFour;
namespace purchasing {
class RepartitionLigne;
}

// "Suivis": the split of one order line between the company stock (the
// first row, always there) and job follow-ups. One per order window,
// hidden between lines; it writes working quantities only, which the
// order's save commits.
class frmDestCdeFour : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    // Also the keys of Bouton and the indexes of the captions, so the three must change together.
    enum : int { kQuitter = 0, kValider = 1, kSupprimer = 2 };

    explicit frmDestCdeFour(QWidget* parent = nullptr);
    // Defined in the source file, where RepartitionLigne is complete, as unique_ptr needs to
    // delete it.
    ~frmDestCdeFour() override;

    void FromCdeFour(frmCdeFour* FCdeFour, const QString& CodeCde);
    void ActiveScroll(frmCdeFour* F, qint32 ID, const QString& CodeElem, double Quantite);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    // Null until a line is loaded, and again after FromCdeFour.
    const purchasing::RepartitionLigne* repartition() const { return repartition_.get(); }
    int ligneCourante() const { return ligne_; }
    int colonneCourante() const { return col_; }

    ctl::StdSais* Cellule = nullptr;
    GrilleDessinee* Grille = nullptr;
    QScrollBar* BarreScroll = nullptr;
    QLabel* TxtQte = nullptr;
    std::map<int, ctl::StdBout*> Bouton;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString texteCellule(int ligne, int col) const;
    bool valideCellule();
    bool deplace(int ligne, int col);
    void placeCellule();
    bool touche(QKeyEvent* e);
    void cache();
    template <class Body>
    void guard(const char* tag, Body&& body);

    QPointer<frmCdeFour> commande_;
    QString code_;
    std::unique_ptr<purchasing::RepartitionLigne> repartition_;
    // Text of the cell when entry began, restored if a follow-up is refused.
    QString texteEntree_;
    int ligne_ = 1;
    int col_ = 0;
};
