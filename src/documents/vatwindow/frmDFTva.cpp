/*
 * Shows a document's net amounts and VAT by code in a read-only grid, and lets an invoice's
 * declaration option be changed. ActiveForm() fills the grid and copies the option from the parent
 * into typeTva_, where the button or F7 changes it. The parent receives it once, on quitting or
 * closing, with handedBack_ guarding against a second call.
 */
#include "documents/vatwindow/frmDFTva.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/OwnerTie.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/VatWindowParents.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/Format.h"
#include "taxes/window/OptionTVA.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kAnalysisTitle = QStringLiteral("Analyse de la T.V.A.");

// The window draws its grid: each cell is framed.
QLabel* cell(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setMargin(2);
    return l;
}

} // namespace

frmDFTva::frmDFTva(QWidget* owner) : QWidget(nullptr, Qt::Dialog), owner_(owner)
{
    // parent_ is a plain pointer that, unlike the QPointer owner_, does not clear itself, so the
    // callback has to do it.
    forms::tieToOwner(this, owner, [this] { parent_ = nullptr; });
    setObjectName(QStringLiteral("frmDFTva"));
    setWindowTitle(kAnalysisTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(0);
    const char* const titles[] = {"Code", "Taux", "Montants H.T. Net", "Montants TVA"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(cell(QString::fromLatin1(titles[c]), frame), 0, c);
    const QString amount = QStringLiteral("N11.%1 AFF=0:").arg(documentSettings().DecPTot);
    for (int r = 0; r < kRows; ++r) {
        // Rows 0 to 5 match the code numbers, so r also indexes the amounts; row 6 holds the
        // totals and its rate stays blank.
        Code[size_t(r)] = cell(r < 6 ? QString::number(r) : QStringLiteral("Total"), frame);
        Taux[size_t(r)] = cell(QString(), frame);
        grid->addWidget(Code[size_t(r)], r + 1, 0);
        grid->addWidget(Taux[size_t(r)], r + 1, 1);
        for (int c = 0; c < 2; ++c) {
            auto* f = new ctl::StdSais(frame);
            f->setObjectName(QStringLiteral("%1%2").arg(c == 0 ? QStringLiteral("HTNet") : QStringLiteral("TVA")).arg(r));
            f->setEntryFormat(amount);
            f->setReadOnly(true);
            f->setFocusPolicy(Qt::NoFocus);
            (c == 0 ? HTNet : TVA)[size_t(r)] = f;
            grid->addWidget(f, r + 1, 2 + c);
        }
    }
    // Code 0 carries a word instead of a rate, which is why ActiveForm() leaves this label alone.
    Taux[0]->setText(QStringLiteral("Aucun"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = {"Déclaration &TVA;F7", "&Quitter;Ech"};
    for (int i = 0; i < 2; ++i) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void frmDFTva::ActiveForm(const ParCodeTva& taux, const ParCodeTva& htNet, const ParCodeTva& tva, double totalHTNet,
                          double totalTVA, VatAnalysisParent* F, const QString& TypeDF)
{
    const bool shown = handleErrors(kAnalysisTitle + QStringLiteral(" (AF)"), [&] {
        parent_ = F;
        for (int code = 0; code < 6; ++code) {
            if (code > 0)
                Taux[size_t(code)]->setText(runtime::Format(taux[size_t(code)], QStringLiteral("0.00")));
            HTNet[size_t(code)]->setValeur(htNet[size_t(code)]);
            // Code 0 shows no VAT, whatever the array holds for it.
            TVA[size_t(code)]->setValeur(code == 0 ? 0.0 : tva[size_t(code)]);
        }
        // The totals are the caller's figures, not a sum of the rows above.
        HTNet[6]->setValeur(totalHTNet);
        TVA[6]->setValeur(totalTVA);
        // The parent's option is the starting value, so quitting without a change hands the same
        // one back. Without a parent it is false.
        typeTva_ = F && F->GetTypeTva();
        const bool estimate = TypeDF == QLatin1String("DEVCLI");
        Bouton[0]->setVisible(!estimate);
        Bouton[0]->setEnabled(!estimate);
        CentreFeuille(this);
        OuvreFeuille(owner_, this, nullptr, 0);
        Bouton[1]->setFocus();
    });
    if (!shown) {
        // Cleared before close(), so that closeEvent() hands nothing back from a window that
        // failed to open.
        parent_ = nullptr;
        close();
    }
}

void frmDFTva::Bouton_Click(int Index)
{
    if (Index == 0) {
        // F7 comes here directly, so the button's state is tested again; on an estimate it is
        // hidden and the key does nothing.
        if (Bouton[0]->isVisible() && Bouton[0]->isEnabled())
            typeTva_ = OptionTVA::demande(this, 1, typeTva_, parent_ && owner_ && parent_->IsPieceLock());
        return;
    }
    quit();
}

void frmDFTva::quit()
{
    if (parent_ && owner_ && !handedBack_) {
        // Set before the call and before close(), whose closeEvent() would otherwise hand the
        // option back a second time.
        handedBack_ = true;
        parent_->SetTypeTva(typeTva_);
    }
    close();
}

void frmDFTva::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F7:
        Bouton_Click(0);
        return;
    case Qt::Key_Escape:
        Bouton_Click(1);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void frmDFTva::closeEvent(QCloseEvent* e)
{
    // Closed from its title bar: the option goes back as "&Quitter" gives it.
    if (parent_ && owner_ && !handedBack_) {
        // Reached with the flag still unset only when quit() was not used.
        handedBack_ = true;
        parent_->SetTypeTva(typeTva_);
    }
    LibereFeuille(this);
    QWidget::closeEvent(e);
}
