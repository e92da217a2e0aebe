#pragma once

#include "lists/window/frmZUVListe.h"

#include <QObject>
#include <QPointer>

#include <memory>

class RechercheFamille;
class frmDFCorps;

namespace body {

// The article and work lists of one body, kept between uses: shown again
// rather than opened anew, positioned on the current line's reference,
// and their selection written into the body.
class ElementLists : public QObject {
    Q_OBJECT
public:
    explicit ElementLists(frmDFCorps* corps);
    ~ElementLists() override;
    // The body's own, made on first use.
    static ElementLists* of(frmDFCorps* corps);

    // Shows the kept list of `typeListe` again (and hides the other);
    // false when there is none yet.
    bool showAgain(const QString& typeListe);
    // The icons Articles and Ouvrages: the list opens from any column,
    // once the cell is validated; nothing on a read-only document.
    void open(bool ouvrages);
    // The list callback for "ELEMARTDF" and "ELEMOUVDF".
    void FromZUVListe(lists::frmZUVListe* F, int indexBouton);

    lists::frmZUVListe* articles() const { return articles_; }
    lists::frmZUVListe* ouvrages() const { return ouvrages_; }

private:
    void kept(lists::frmZUVListe* F);
    void setBoxes(lists::frmZUVListe* F);
    void boxClicked(lists::frmZUVListe* F, int index);
    void position(lists::frmZUVListe* F);
    void integrate(lists::frmZUVListe* F);
    bool isWorkList(lists::frmZUVListe* F) const;

    frmDFCorps* corps_;
    QPointer<lists::frmZUVListe> articles_;
    QPointer<lists::frmZUVListe> ouvrages_;
    std::unique_ptr<RechercheFamille> familleArticles_;
    std::unique_ptr<RechercheFamille> familleOuvrages_;
};

// Fills the body's element-list callback and the Fiche button (F7).
void installElementLists();

} // namespace body
