#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// The drill-down tree of a family table: the first level, or the path from
// the top to one family (open items) followed by its direct sub-families.
// Window-free: the search form shows the items and hands back the clicks.
class FamilyDrillDown {
public:
    enum Image { Fermee = 0, Ouverte = 1, Feuille = 2 };
    struct Element {
        QString texte;  // the code (first level) or the segment below the parent, a space, the label
        int retrait = 1;
        Image image = Feuille;
        QString code;   // full code of the family
    };

    // `familles`: a table recordset of the family table (its index is set
    // to "NiveauCode" here); kept by the caller.
    explicit FamilyDrillDown(dao::Recordset* familles);

    void vide() { elements_.clear(); }
    // The families of the lowest level present; false when the table is empty.
    bool remplitPremierNiveau();
    // Double click, Space: a closed or open item becomes the end of the
    // path, its sub-families below; the first item, when it is the only
    // open one, goes back to the first level; a leaf does nothing. Gives
    // the index of the chosen item afterwards.
    int choisit(int index);
    // "+": a closed item is opened. "-": an open item is collapsed to, any
    // other one moves to its parent on the path. Both give the current index.
    int plus(int index);
    int moins(int index);

    // The item's family when it still exists (sought with its level), else
    // empty; `libelle` receives its label.
    QString codeExistant(int index, QString* libelle = nullptr) const;

    const QList<Element>& elements() const { return elements_; }

private:
    bool aSousFamilles(const QString& code) const;
    Element element(const QString& code, const QString& libelle, const QString& parent, int retrait) const;
    int ouvreChemin(int index);

    dao::Recordset* familles_;
    QList<Element> elements_;
};
