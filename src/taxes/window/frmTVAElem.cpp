/*
 * Edits the four accounts tied to one VAT code and returns them to the frmTVAEncais window that
 * opened it. ActiveForm loads the values and keeps a copy in former_, fieldLeft checks each field
 * as it is left, and Valide sends all four back together. Until then the caller hears of no
 * change. Closing deletes the window, so an instance serves for one opening.
 */
#include "taxes/window/frmTVAElem.h"

#include "company/services/AccountingLink.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "taxes/window/AccountFields.h"
#include "taxes/window/frmTVAEncais.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The formats and the checks below are indexed like Saisie: only index 1, the purchase account,
// begins with 6, the others with 7.
const char* const kFormats[] = {"A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=7[0-9]*",
                                "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=6[0-9]*",
                                "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=7[0-9]*",
                                "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=7[0-9]*"};
const char* const kChecks[] = {"7;F", "6;F", "7;F", "7;F"};


} // namespace

frmTVAElem::frmTVAElem(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTVAElem"));
    // Pointers to this window are no longer valid once it has closed, so nobody may keep one for a
    // later use.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* frame = new QGroupBox(QStringLiteral("Comptes associés"), this);
    auto* form = new QFormLayout(frame);
    const char* const labels[] = {"Vente Fourniture:", "Achat Fourniture:", "Main d'oeuvre:", "Matériel:"};
    for (int i = 0; i < 4; ++i) {
        auto* field = new ctl::StdSais(frame);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(QString::fromLatin1(kFormats[i]));
        field->setTypeChamp(entry::TypeAccount);
        field->setFormat(QString::fromLatin1(kChecks[i]));
        Saisie[size_t(i)] = field;
        form->addRow(QString::fromUtf8(labels[i]), field);
        // linked_ is read when the focus arrives, because ActiveForm sets it only after these
        // connections are made.
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] {
            focused_ = i;
            AfficheEtat(linked_ ? QStringLiteral("F4 : Plan comptable") : QString());
        });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
        connect(field, &ctl::StdSais::searchRequested, this, [this, field] {
            if (linked_)
                handleErrors(QStringLiteral("TVA (SC)"), [&] { ChoisitCompteCompta(this, field, field->Format()); });
        });
    }
    Bouton = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton->setObjectName(QStringLiteral("Bouton"));
    connect(Bouton, &QPushButton::clicked, this, [this] { Valide(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void frmTVAElem::ActiveForm(frmTVAEncais* fTva, int codeTva, double tauxTva, const QString& venteF,
                            const QString& achatF, const QString& mo, const QString& mat)
{
    caller_ = fTva;
    code_ = codeTva;
    rate_ = tauxTva;
    // Code 0 gives "TVA 0 - Aucun"; code 2 at 19.6 gives "TVA 2 - 19,60 %".
    setWindowTitle(QStringLiteral("TVA ") + QString::number(codeTva) + QStringLiteral(" - ")
                   + (codeTva == 0 ? QStringLiteral("Aucun") : taxes::rateText(tauxTva)));
    // Has to come before the loop, which adds the search mark to the formats only when the
    // accounting link is there.
    linked_ = VerifieLogicielCompta();
    const QString values[] = {venteF, achatF, mo, mat};
    for (int i = 0; i < 4; ++i) {
        if (linked_)
            Saisie[size_t(i)]->setFormat(QString::fromLatin1(kChecks[i]) + QStringLiteral(";R"));
        Saisie[size_t(i)]->SetText(values[i]);
        // The first wrong entry in a field therefore goes back to the value the window was opened
        // with.
        former_[size_t(i)] = values[i];
    }
    OuvreFeuille(fTva, this, nullptr, 0);
    Saisie[0]->setFocus();
}

void frmTVAElem::fieldLeft(int index)
{
    // A null caller_ means that Valide has already run: the focus lost while closing must not
    // start a check or a second validation.
    if (!isActiveWindow() || !caller_)
        return;
    handleErrors(QStringLiteral("TVA (SLF)"), [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        QString& former = former_[size_t(index)];
        if (taxes::entryErrorRestored(field, former))
            return;
        // An unchanged account is not checked again, and without the accounting link any text that
        // passes the entry check is accepted.
        if (field->Text() != former && linked_) {
            const QString label =
                (index == 1 ? QStringLiteral("Achat T.V.A. ") : QStringLiteral("Vente T.V.A. ")) + taxes::rateText(rate_);
            if (!ControleCompteCompta(field, field->Text(), label)) {
                // Returning here also keeps Enter in the last field from validating a refused
                // account.
                field->SetText(former);
                DonneFocus(field);
                return;
            }
        }
        // Updated before the Enter test, so former_ holds the accepted text when Valide runs.
        former = field->Text();
        // Index 3 is the last field; Enter (13) there validates the window, as F2 does.
        if (index == 3 && KeyLostFocus() == 13)
            Valide();
    });
}

void frmTVAElem::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    // The list answers for the field entered last, whose index gotFocus stored.
    taxes::takeChosenAccount(FListe, indexBouton, Saisie[size_t(focused_)]);
}

void frmTVAElem::Valide()
{
    if (caller_)
        caller_->FromTVAElem(code_, Saisie[0]->Text().trimmed(), Saisie[1]->Text().trimmed(),
                             Saisie[2]->Text().trimmed(), Saisie[3]->Text().trimmed());
    // Cleared before close() so that fieldLeft, if closing triggers it, returns at once and the
    // caller gets the accounts only once.
    caller_ = nullptr;
    close();
}

void frmTVAElem::keyPressEvent(QKeyEvent* e)
{
    // Echap validates, as F2 does.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Escape) {
        Valide();
        return;
    }
    if (e->key() == Qt::Key_F4) {
        // The slot behind this signal tests linked_, so F4 does nothing without the accounting
        // program.
        emit Saisie[size_t(focused_)]->searchRequested();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmTVAElem::closeEvent(QCloseEvent* e)
{
    // The title bar's close arrives here without going through Valide, so the accounts are not
    // handed over by it.
    LibereFeuille(this);
    QWidget::closeEvent(e);
}
