/*
 * Lets a payment-terms record work on the generic list window through the PaymentTermsList
 * interface. PaymentTermsListOwner receives the list's button events, points its window_ at that
 * list and passes the request to its own record_, which gets window_ to act through. The list is
 * held by a QPointer, so once it is destroyed the methods do nothing or return an empty result.
 */
#include "taxes/paymentwindow/PaymentTermsListWindow.h"

#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "taxes/paymentwindow/FormPlaces.h"

namespace taxes {

QString PaymentTermsListWindow::currentCode() const
{
    return liste_ ? liste_->GetID().toString() : QString();
}

QStringList PaymentTermsListWindow::selectedCodes() const
{
    QStringList codes;
    if (!liste_)
        return codes;
    if (liste_->NbrSelect() == 0) {
        const QString code = currentCode();
        if (!code.isEmpty())
            codes << code;
        return codes;
    }
    // A null id ends the walk over the ticked rows.
    for (QVariant id = liste_->MoveFirst(); !id.isNull(); id = liste_->MoveNext())
        codes << id.toString();
    return codes;
}

bool PaymentTermsListWindow::confirmDeletion(const QString& note)
{
    return liste_ && lists::ConfirmeSuppression(liste_, QStringLiteral("suppression"), QStringLiteral("mode"), false, note);
}

void PaymentTermsListWindow::removeCode(const QString& code)
{
    if (!liste_)
        return;
    liste_->ChercherPremier(QStringLiteral("Code"), code);
    // The search may not land on the code; without this check another row would be deleted.
    if (currentCode() == code)
        liste_->Delete();
}

void PaymentTermsListWindow::regenerate(const QString& field, const QString& value)
{
    RegenereListeRgl(liste_, field, value);
}

void PaymentTermsListWindow::reload()
{
    if (liste_)
        liste_->MajListe();
}

void PaymentTermsListWindow::print(const QString& view)
{
    if (liste_)
        ImprimeListeFiche(liste_, liste_->GetTitre(), nullptr, view, 0);
}

QWidget* PaymentTermsListWindow::opener() const
{
    return liste_;
}

void PaymentTermsListOwner::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Set before either callback, since both are handed window_.
    window_.setWindow(FListe);
    if (recherche_)
        record_.FromRgltRech(&window_, TypeListe, indexBouton);
    else
        record_.FromZUVListe(&window_, TypeListe, indexBouton);
}

QVariant PaymentTermsListOwner::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    return record_.FROMZUVIMPR(Msg, ARG);
}

} // namespace taxes
