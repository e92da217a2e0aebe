#pragma once

#include "lists/window/ListOwner.h"
#include "taxes/payment/ClsRgl.h"

#include <QPointer>

namespace lists {
class frmZUVListe;
}

namespace taxes {

// The generic list window as the payment-terms record sees it.
class PaymentTermsListWindow : public PaymentTermsList {
public:
    void setWindow(lists::frmZUVListe* liste) { liste_ = liste; }
    lists::frmZUVListe* window() const { return liste_; }

    QString currentCode() const override;
    // The ticked rows, or the current one when none is ticked.
    QStringList selectedCodes() const override;
    bool confirmDeletion(const QString& note) override;
    void removeCode(const QString& code) override;
    void regenerate(const QString& field, const QString& value) override;
    void reload() override;
    void print(const QString& view) override;
    QWidget* opener() const override;

private:
    QPointer<lists::frmZUVListe> liste_;
};

// The owner of a "MODREG" list: its buttons act on a payment-terms record
// of its own, through the record's list callback, or its search callback
// when the list serves to choose a code.
class PaymentTermsListOwner : public lists::ListOwner {
public:
    explicit PaymentTermsListOwner(bool recherche = false) : recherche_(recherche) {}
    ClsRgl& record() { return record_; }

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;

private:
    bool recherche_;
    PaymentTermsListWindow window_;
    ClsRgl record_;
};

} // namespace taxes
