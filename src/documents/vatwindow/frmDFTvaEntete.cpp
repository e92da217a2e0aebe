/*
 * Lets the user choose a document's VAT codes for supplies, labour and equipment, and offers to
 * refresh its rates when they differ from the company's list. ActiveForm() fills and opens the
 * window first, then asks its question over it. The codes reach the parent only through
 * "&Valider"; the rates are updated as soon as the question is answered yes.
 */
#include "documents/vatwindow/frmDFTvaEntete.h"

#include "company/vat/ListeTva.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/OwnerTie.h"
#include "core/messages/AfficheMessage.h"
#include "documents/engine/VatWindowParents.h"
#include "documents/vatwindow/VatCodeText.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

const QString kRatesTitle = QStringLiteral("Taux de TVA");

} // namespace

frmDFTvaEntete::frmDFTvaEntete(QWidget* owner) : QWidget(nullptr, Qt::Dialog), owner_(owner)
{
    // The parent may go away while the window is open; once parent_ is null, the calls to it are
    // skipped.
    forms::tieToOwner(this, owner, [this] { parent_ = nullptr; });
    setObjectName(QStringLiteral("frmDFTvaEntete"));
    setWindowTitle(kRatesTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout;
    const char* const labels[] = {"Fourniture:", "Main d'oeuvre:", "Matériel:"};
    for (int i = 0; i < 3; ++i) {
        Choix[size_t(i)] = new ctl::StdSais(this);
        Choix[size_t(i)]->setObjectName(QStringLiteral("Choix%1").arg(i));
        Choix[size_t(i)]->setMinimumWidth(Choix[size_t(i)]->fontMetrics().horizontalAdvance(
                                              QStringLiteral("Taux de la Bibliothèque")) + 24);
        form->addRow(QString::fromUtf8(labels[i]), Choix[size_t(i)]);
    }
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    auto* buttons = ctl::barreBoutons(Bouton, captions, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void frmDFTvaEntete::fill(const QString& rates, const QString& codes)
{
    // The library's entry comes ahead of the rates, so each field can leave the code to the
    // library element.
    const QString format = QStringLiteral("Taux de la &Bibliothèque;") + rates + QStringLiteral(";@1");
    for (int i = 0; i < 3; ++i) {
        Choix[size_t(i)]->setFormat(format);
        Choix[size_t(i)]->setTypeChamp(entry::TypeChoice);
        // One character per field: with "1B2", supplies get 1, labour B and equipment 2.
        Choix[size_t(i)]->SetText(codes.mid(i, 1));
    }
}

QString frmDFTvaEntete::codes() const
{
    QString joined;
    for (ctl::StdSais* c : Choix)
        joined += c->Text();
    // Normalising gives the parent three characters drawn from "0" to "5" and "B", even if a field
    // holds something else.
    return vatcodes::normalised(joined);
}

void frmDFTvaEntete::ActiveForm(VatCodesParent* F, const QString& TypeDF, const QString& FormatTva,
                                const QString& ListeTvaElement)
{
    parent_ = F;
    fill(FormatTva, vatcodes::normalised(ListeTvaElement));
    CentreFeuille(this);
    OuvreFeuille(owner_, this, nullptr, 0);
    Choix[0]->setFocus();
    // Identical lists mean the document already has the company's rates, so there is nothing to
    // ask.
    if (FormatTva == ListeTva())
        return;
    const QString words = vatcodes::documentWords(TypeDF);
    const QString question = QStringLiteral("?#Les taux de ") + words + QStringLiteral(" ne tiennent pas compte des")
                             + QStringLiteral("@dernières mises à jour des taux de référence du")
                             + QStringLiteral("@dossier courant.")
                             + QStringLiteral("@@Voulez-vous mettre à jour les taux de TVA de") + QStringLiteral("@")
                             + words + QStringLiteral(" selon les taux de référence du dossier ?");
    if (AfficheMessage(question, QStringLiteral("Taux de référence"), QStringLiteral("&Oui;+-&Non")) != 1)
        return;
    // Tested again because the window's owner may have gone while the question was on screen.
    if (parent_)
        parent_->MajTauxTva();
    // codes() is evaluated before fill() changes the fields, so the choices already made carry
    // over to the new list of rates.
    fill(ListeTva(), codes());
}

void frmDFTvaEntete::Bouton_Click(int Index)
{
    // Index 0 and the title bar close without sending the codes; rates already updated stay
    // updated.
    if (Index == 1 && parent_)
        parent_->MajTvaElement(codes());
    close();
}

void frmDFTvaEntete::keyPressEvent(QKeyEvent* e)
{
    // Keys the helper does not take go on to the base class.
    if (!ctl::valideOuQuitte(e, [this](int n) { Bouton_Click(n); }))
        QWidget::keyPressEvent(e);
}

void frmDFTvaEntete::closeEvent(QCloseEvent* e)
{
    LibereFeuille(this);
    QWidget::closeEvent(e);
}
