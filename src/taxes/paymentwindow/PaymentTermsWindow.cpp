#include "taxes/paymentwindow/PaymentTermsWindow.h"

#include "core/forms/FormTable.h"
#include "core/forms/OpenerWindow.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "taxes/paymentwindow/PaymentTermsListWindow.h"
#include "taxes/paymentwindow/frmModReg.h"

#include <QApplication>

namespace taxes {

frmModReg* PaymentTermsWindow::window() const
{
    return form_;
}

PaymentTermsWindow::~PaymentTermsWindow()
{
    close();
}

void PaymentTermsWindow::show(ClsRgl& record, QWidget* parent)
{
    const bool fresh = !form_;
    if (fresh) {
        form_ = new frmModReg(forms::mainWindow() ? forms::mainWindow() : parent);
        if (!form_->charge()) {
            delete form_.data();
            // The record object waits for an answer: the window never came.
            record.setIndexBouton(0);
            return;
        }
    }
    form_->SetCls(&record);
    // A child of the main window, so that a list disabled meanwhile leaves
    // it alive, yet kept in front of the window it was opened from.
    if (fresh)
        forms::declareTransient(form_, parent ? parent : forms::mainWindow());
    form_->ActiveForm(parent, record.mode());
    form_->show();
    form_->raise();
    form_->activateWindow();
    if (fresh)
        form_->focusRetour();
}

void PaymentTermsWindow::refresh(ClsRgl& record)
{
    if (form_ && form_->Isload())
        form_->AfficheDonnees(record.mode());
}

void PaymentTermsWindow::close()
{
    if (!form_)
        return;
    frmModReg* form = form_;
    form_ = nullptr;
    form->unload();
    form->deleteLater();
}

void installPaymentTermsForm()
{
    ClsRgl::setFormFactory([] { return std::make_unique<PaymentTermsWindow>(); });
}

namespace {

// The list's owner, a child of the list window so that it goes with it.
class ListHolder : public QObject {
public:
    PaymentTermsListOwner owner;
};

} // namespace

void OuvreListeModesReglement(QWidget* parent, const QString& mode)
{
    auto* holder = new ListHolder;
    lists::OuvreListe(parent, QStringLiteral("MODREG"), &holder->owner, mode);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* liste = qobject_cast<lists::frmZUVListe*>(w); liste && liste->GetFeuille() == &holder->owner) {
            holder->setParent(liste);
            return;
        }
    delete holder;
}

} // namespace taxes
