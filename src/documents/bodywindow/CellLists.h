#pragma once

#include "lists/window/ListOwner.h"

#include <QObject>

class frmDFCorps;

namespace body {

// The search requests of the body's cells and the lists they open; the
// chosen value goes into the cell and is validated as if typed.
class CellLists : public QObject, public lists::ListOwner {
    Q_OBJECT
public:
    explicit CellLists(frmDFCorps* corps);
    // The body's own, made on first use.
    static CellLists* of(frmDFCorps* corps);

    // F4 (Shift+F4 with `shift`); false when the column searches nothing.
    bool request(bool shift);

    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override;

    // Element lists are the library elements' to take over; until then
    // nothing is integrated.
    static std::function<void(frmDFCorps*, lists::frmZUVListe*, int indexBouton)>& elementList();

private:
    void openSupplierRecord();
    void editDesignation();
    void takeValue(const QString& valeur);

    frmDFCorps* corps_;
};

} // namespace body
