#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

namespace lists {

class frmZUVListe;

// What a list window calls back: every form or class that opens a list
// implements it.
class ListOwner {
public:
    virtual ~ListOwner() = default;
    // indexBouton: a button's index, or a ListNotice (-1 current record
    // changed, -2 loaded, -3 first activation, -4 query about to run).
    virtual void FromZUVListe(frmZUVListe* FListe, const QString& TypeListe, int indexBouton) = 0;
    virtual QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG)
    {
        Q_UNUSED(Msg);
        Q_UNUSED(ARG);
        return {};
    }
    // The owner's window when it is a form; none for a class.
    virtual QWidget* ownerForm() { return nullptr; }
};

} // namespace lists
