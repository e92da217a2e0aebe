/*
 * Lets the user adjust the totals, discount, payment terms and due dates of a supplier invoice in
 * a window over it. AffichPied creates the window and waits; Ouvre builds pied_ from the invoice's
 * header and totals. From then on pied_ holds the figures and the widgets only show them: leaving
 * a changed field hands its value to pied_, then showFigures and the schedule's fill repaint from
 * it. Valider passes the result to the invoice through a callback, and validated_ carries the
 * answer back to AffichPied. Ouvre must come before any edit, so the handlers test pied_ first.
 */
#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "grid/view/GridPicture.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdLabel.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "taxes/labels/AfficheMonnaie.h"
#include "taxes/paymentwindow/PaymentTermsCode.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"
#include "taxes/window/OptionTVA.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using purchasing::PiedFactureFournisseur;

namespace {

const QString kTitrePied = QStringLiteral("Pied de la facture Fournisseur ");

// Two decimals give "N11.2 AFF=0: Plg=0->". Ouvre applies it again once the number of decimals is
// known.
QString amountFormat(int decimales)
{
    return QStringLiteral("N11.%1 AFF=0: Plg=0->").arg(decimales);
}

} // namespace

// The schedule panel gets this form as its owner before the body runs. It is declared last in the
// class, so pied_ is already a null pointer when the panel is built, and still exists when the
// panel is destroyed.
frmPiedFacFour::frmPiedFacFour(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmPiedFacFour"), kTitrePied, parent),
      schedule_(*this, this,
                {.type = QStringLiteral("frmPiedFacF"),
                 .amountDigits = 7,
                 .rowsInView = 5,
                 .pictureName = QStringLiteral("PictScroll_Ech"),
                 .barName = QStringLiteral("VBarreScroll_Ech"),
                 .cellName = QStringLiteral("Cellule")})
{
    // The invoice reads the answer once the footer is closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setErrorCaption(kTitrePied);
    build();
}

frmPiedFacFour::~frmPiedFacFour() = default;

// Creates one entry with its label and currency, and wires its focus and search events. Each
// lambda captures f, so one set of handlers serves every field.
ctl::StdSais* frmPiedFacFour::addField(QGridLayout* grid, InvoiceFooterField f, const char* caption, const QString& format,
                                       int row, bool currency)
{
    auto* sais = new ctl::StdSais(this);
    // The name ends in the enum's value: TTC becomes Saisie2 and ModeReg Saisie6.
    sais->setObjectName(QStringLiteral("Saisie%1").arg(static_cast<int>(f)));
    sais->setEntryFormat(format);
    // The discount amount shares row 3 with its rate: label in column 0, rate in 1, percent sign
    // in 2, amount in 3 and currency in 4.
    const int column = f == InvoiceFooterField::Escompte ? 3 : 1;
    // A null caption leaves the field without a label of its own. With one, the buddy link lets
    // the mnemonic in "Montant &T.T.C:" move the focus to the entry.
    if (caption) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(sais);
        grid->addWidget(label, row, column - 1);
    }
    if (f != InvoiceFooterField::ModeReg)
        sais->setAlignment(Qt::AlignRight);
    grid->addWidget(sais, row, column);
    if (currency) {
        auto* devise = new ctl::StdLabel(this);
        // The currency labels share one name on purpose: Ouvre gives that single name to
        // AfficheMonnaie. The text set here only stands until then.
        devise->setObjectName(QStringLiteral("LblMonnaie"));
        devise->setText(QStringLiteral("Eur."));
        grid->addWidget(devise, row, column + 1);
        if (f == InvoiceFooterField::Escompte)
            discountWidgets_ << devise;
    }
    fields_.insert(f, sais);
    connect(sais, &ctl::StdSais::lostFocus, this, [this, f] { fieldLeft(f); });
    connect(sais, &ctl::StdSais::gotFocus, this, [this, f] {
        // Complément, Insérer and Suppr. work on a schedule row, so entering a footer field
        // switches them off; scheduleCellEntered switches them on again.
        for (int i : {2, 3, 4})
            Bouton[size_t(i)]->setEnabled(false);
        AfficheEtat(f == InvoiceFooterField::ModeReg ? QStringLiteral("F4 : Liste des modes de règlement") : QString());
    });
    connect(sais, &ctl::StdSais::searchRequested, this, [this, f] {
        // Only the payment terms have a list to search. The choice comes back later through
        // FromZUVListe, not as a result of this call.
        if (f == InvoiceFooterField::ModeReg && field(f)->isEnabled())
            guard(" (BC)", [this] { lists::OuvreListe(this, QStringLiteral("MODREG"), this, QStringLiteral("Recherche")); });
    });
    return sais;
}

void frmPiedFacFour::build()
{
    // A provisional value, as no invoice is known yet: Ouvre sets the amount formats again with
    // the decimals of pied_. The rate is left out there and keeps its own format.
    const int dec = 2;
    auto* layout = new QVBoxLayout(this);
    auto* totaux = new QGroupBox(this);
    auto* grid = new QGridLayout(totaux);
    // HT and TVA are shown but never typed. fieldLeft has no case for them, and adapteAvoir leaves
    // them alone.
    addField(grid, InvoiceFooterField::HT, "Montant H.T.:", amountFormat(dec), 0, true)->setReadOnly(true);
    addField(grid, InvoiceFooterField::TVA, "Montant T.V.A:", amountFormat(dec), 1, true)->setReadOnly(true);
    addField(grid, InvoiceFooterField::TTC, "Montant &T.T.C:", amountFormat(dec), 2, true);
    addField(grid, InvoiceFooterField::Taux, "Escompte:", QStringLiteral("N2.2 AFF=0: Plg=0->"), 3, false);
    auto* pourcent = new QLabel(QStringLiteral("%"), this);
    grid->addWidget(pourcent, 3, 2);
    addField(grid, InvoiceFooterField::Escompte, nullptr, amountFormat(dec), 3, true);
    // addField returns the entry and not its label, so the discount's label is fetched back from
    // its grid cell. A widget missing from this list would stay visible on a credit note.
    discountWidgets_ << grid->itemAtPosition(3, 0)->widget() << field(InvoiceFooterField::Taux) << pourcent
                     << field(InvoiceFooterField::Escompte);
    addField(grid, InvoiceFooterField::Net, "Montant Net:", amountFormat(dec), 4, true);
    addField(grid, InvoiceFooterField::ModeReg, "Mode de règlement:", QStringLiteral("A4 Car=M RCH Sel=-1"), 5, false);
    NomModReg = new QLabel(this);
    NomModReg->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(NomModReg, 5, 2, 1, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(totaux);

    PanEch = new QGroupBox(QStringLiteral("Echéancier"), this);
    PanEch->setObjectName(QStringLiteral("PanEch"));
    auto* ech = new QVBoxLayout(PanEch);
    PictScroll_Ech = schedule_.build(PanEch);
    Cellule = schedule_.cell();
    VBarreScroll_Ech = schedule_.bar();
    ech->addWidget(PictScroll_Ech);
    layout->addWidget(PanEch, 1);

    auto* buttons = new QHBoxLayout;
    const char* captions[kButtons] = {"&Quitter;Ech", "&Valider;F2",   "&Complément;F5",
                                      "&Insérer;F9",  "S&uppr.;F10", "Déclaration &TVA;F7"};
    // The position of a caption is the index given to Bouton_Click and used throughout for Bouton,
    // so moving one means changing the {2, 3, 4} loops, keyPressEvent and the list of actions too.
    for (int i = 0; i < kButtons; ++i) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[size_t(i)]);
    }
    // Tab passes over these three buttons, so moving by keyboard does not stop on them.
    for (int i : {2, 3, 4})
        Bouton[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
    layout->addLayout(buttons);
}

bool frmPiedFacFour::AffichPied(frmFactureFour& FParent, const QString& lectureSeule)
{
    // Not a child: the invoice window is disabled while its footer is open.
    QPointer<frmPiedFacFour> pied(new frmPiedFacFour);
    pied->Ouvre(FParent, lectureSeule);
    AttendFermetureFeuille(pied);
    // The window outlives its closing, so the answer can still be read here. If it was destroyed
    // during the wait, the QPointer is null and the result is false.
    const bool validated = pied && pied->validated();
    if (pied)
        pied->deleteLater();
    return validated;
}

// Binds the window to an invoice and shows it. The model comes first, because the formats, the
// enabled states and the first focus all depend on it.
void frmPiedFacFour::Ouvre(frmFactureFour& FParent, const QString& lectureSeule)
{
    guard(" (AP)", [&] {
        parent_ = &FParent;
        validated_ = false;
        const purchasing::FactureFournisseur& f = FParent.facture();
        pied_ = std::make_unique<PiedFactureFournisseur>(*companyDatabase(), f.entete, f.totaux, lectureSeule);
        for (InvoiceFooterField a : {InvoiceFooterField::HT, InvoiceFooterField::TVA, InvoiceFooterField::TTC, InvoiceFooterField::Escompte, InvoiceFooterField::Net})
            field(a)->setEntryFormat(amountFormat(pied_->decimales()));
        setWindowTitle(kTitrePied);
        taxes::AfficheMonnaie(this, QStringLiteral("LblMonnaie"), f.entete.CalculEuro);
        // Must precede openOver: TTC is given the first focus only when modifiable, and a disabled
        // entry could not take it. Otherwise the focus goes to Valider.
        adapteAvoir();
        setLoaded(true);
        openOver(&FParent, true, pied_->modifiable() ? static_cast<QWidget*>(field(InvoiceFooterField::TTC)) : Bouton[1]);
        // Disabling the invoice window leaves its focused field, whose
        // handler may close the window, and the footer with it, before the
        // footer shows: shown then, no button of it would answer.
        if (closing() || !parent_ || !parent_->isVisible()) {
            hide();
            refuse(purchasing::FooterRefusal::InvoiceClosed, {});
            return;
        }
        // The rows are read into pied_ between the reset of the grid and its filling, since the
        // panel takes its lines from pied_->echeances.
        if (!pied_->avoir()) {
            schedule_.Ech_InitScroll();
            pied_->litEcheances();
            schedule_.fill();
        }
        showFigures();
        if (pied_->lectureSeule())
            AfficheEtat(lectureSeule);
    });
}

// A credit note has no discount and no schedule; a read-only invoice shows
// them without letting them change.
void frmPiedFacFour::adapteAvoir()
{
    const bool modifiable = pied_->modifiable();
    const bool facture = !pied_->avoir();
    for (InvoiceFooterField f : {InvoiceFooterField::TTC, InvoiceFooterField::Taux, InvoiceFooterField::Escompte, InvoiceFooterField::Net})
        field(f)->setEnabled(modifiable);
    // The payment terms depend on lectureSeule() alone, while the amounts and the schedule depend
    // on modifiable(). The two tests are not interchangeable.
    field(InvoiceFooterField::ModeReg)->setEnabled(!pied_->lectureSeule());
    for (QWidget* w : discountWidgets_)
        w->setVisible(facture);
    PanEch->setVisible(facture);
    PanEch->setEnabled(modifiable);
    for (int i : {2, 3, 4}) {
        Bouton[size_t(i)]->setVisible(facture);
        // A starting state only: after this the buttons follow the focus, off in a footer field
        // and on in a schedule cell if the footer is modifiable.
        Bouton[size_t(i)]->setEnabled(modifiable);
    }
    // Hiding the discount and the schedule leaves empty space, so the window is fitted again.
    adjustSize();
}

// Copies every figure from pied_, not just the edited one, because changing one amount can move
// others.
void frmPiedFacFour::showFigures()
{
    // While this is set, fieldLeft ignores the fields, so values written by the code are not taken
    // for typing and sent back to pied_.
    filling_ = true;
    const purchasing::ChiffresPied& c = pied_->chiffres;
    field(InvoiceFooterField::HT)->setValeur(c.HT);
    field(InvoiceFooterField::TVA)->setValeur(c.TVA);
    field(InvoiceFooterField::TTC)->setValeur(c.TTC);
    field(InvoiceFooterField::Taux)->setValeur(c.Taux);
    field(InvoiceFooterField::Escompte)->setValeur(c.Escompte);
    field(InvoiceFooterField::Net)->setValeur(c.Net);
    field(InvoiceFooterField::ModeReg)->SetText(pied_->modeReg);
    filling_ = false;
    // Cleared before the lookup, so that empty or unknown terms do not keep the name of the
    // previous ones.
    NomModReg->clear();
    if (!pied_->modeReg.isEmpty()) {
        taxes::PaymentTermsRecord terms;
        if (terms.Lit(pied_->modeReg))
            NomModReg->setText(terms.vNom());
    }
}

void frmPiedFacFour::fieldLeft(InvoiceFooterField f)
{
    ctl::StdSais* sais = field(f);
    // The text is compared with what it was on entry. Without that, tabbing through Taux, Escompte
    // and Net untouched would call three setters in turn, each able to recalculate the others.
    if (filling_ || closing() || !pied_ || sais->Text() == sais->ValeurGotFocus())
        return;
    guard(" (LF)", [&] {
        const double v = sais->valeur();
        switch (f) {
        case InvoiceFooterField::TTC:
            // On a refusal the message gives the accepted range, worked out from HT and the
            // calculated VAT. The repaint below then replaces the typed amount with the one pied_
            // holds.
            if (!pied_->setMontantTTC(v)) {
                const purchasing::PlageTTC plage =
                    purchasing::plageMontantTTC(pied_->chiffres.HT, pied_->tvaCalculee(), pied_->decimales());
                AfficheMessage(purchasing::refusMontantTTC(pied_->tvaCalculee(), plage, pied_->decimales()),
                               QStringLiteral("Montant TTC"));
            }
            break;
        case InvoiceFooterField::Taux:
            pied_->setTauxEscompte(v);
            break;
        case InvoiceFooterField::Escompte:
            pied_->setMontantEscompte(v);
            break;
        case InvoiceFooterField::Net:
            pied_->setNet(v);
            break;
        case InvoiceFooterField::ModeReg:
            modRegLeft();
            break;
        // Leaves the lambda, so the repaint is skipped too.
        default:
            return;
        }
        // Both repaints run after a refusal as well as after a change. The schedule is included
        // because the panel measures its rows against the net amount.
        showFigures();
        schedule_.fill();
    });
}

// The terms must exist; their lines give the schedule again.
bool frmPiedFacFour::modRegLeft()
{
    ctl::StdSais* sais = field(InvoiceFooterField::ModeReg);
    // Unknown terms are replaced by the last accepted code, still held in pied_->modeReg.
    if (!taxes::LitCodeModeReglement(this, sais, NomModReg, pied_->modeReg)) {
        sais->SetText(pied_->modeReg);
        return false;
    }
    QString erreur;
    if (!pied_->changeModeReg(sais->Text().trimmed(), &erreur))
        AfficheMessage(QStringLiteral("!#") + erreur, QStringLiteral("Financier"));
    return true;
}

void frmPiedFacFour::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Acts on button 0 of the payment terms list only. An answer arriving before Ouvre, or for a
    // read-only invoice, is dropped.
    if (!FListe || indexBouton != 0 || TypeListe != QLatin1String("MODREG") || !pied_ || pied_->lectureSeule())
        return;
    guard(" (BC)", [&] {
        const QVariant id = FListe->GetID();
        if (id.isNull())
            return;
        field(InvoiceFooterField::ModeReg)->SetText(id.toString().trimmed());
        // Called directly because text set by code is no edit that fieldLeft would notice; the two
        // repaints of fieldLeft are repeated here for the same reason.
        modRegLeft();
        showFigures();
        schedule_.fill();
    });
}

void frmPiedFacFour::Bouton_Click(int Index)
{
    // Closed already: a footer still shown then goes rather than stay dead.
    if (closing() || !pied_) {
        hide();
        return;
    }
    guard(" (BC)", [&] {
        // The actions follow the order of the captions in build, starting after Quitter: valider
        // belongs to button 1 and declarationTva to button 5.
        ctl::pressButton(this, Index,
                         {[this] { valider(); }, [this] { Ech_Complement(); }, [this] { schedule_.insertDueDate(); },
                          [this] { schedule_.deleteDueDate(); }, [this] { declarationTva(); }});
    });
}

void frmPiedFacFour::valider()
{
    if (pied_->lectureSeule()) {
        // Nothing is written: said, rather than the footer closing as if it were.
        AfficheMessage(QStringLiteral("i#") + pied_->raisonLectureSeule(), QStringLiteral("Information"));
        close();
        return;
    }
    // Without its invoice window nothing can take the footer: said, and it goes.
    if (!parent_) {
        refuse(purchasing::FooterRefusal::InvoiceClosed, {});
        close();
        return;
    }
    // Filled by FromPied while valide is running, and shown only after it has returned.
    purchasing::LaterRefusal ditParLaFacture;
    // The first argument is false for a credit note, whose schedule is hidden, and for a footer
    // that cannot be modified, whose schedule is disabled.
    const auto r = pied_->valide(PanEch->isVisible() && PanEch->isEnabled(),
                                 [this, &ditParLaFacture](const purchasing::PiedFactureFour& p) {
                                     // The invoice is tested again at the moment of the call,
                                     // since it may have gone since the check above; the callback
                                     // then answers false.
                                     return parent_ && parent_->FromPied(p, &ditParLaFacture);
                                 });
    switch (r) {
    case PiedFactureFournisseur::Validation::EcheancierFaux:
        AfficheMessage(purchasing::refusEcheancier(pied_->chiffres.Net, pied_->entete().CalculEuro, pied_->decimales()),
                       QStringLiteral("Echéancier"));
        // The footer stays open with the focus in the schedule, so the due dates can be corrected
        // and Valider pressed again.
        schedule_.focus();
        return;
    case PiedFactureFournisseur::Validation::Echec:
        // Said once the transaction is over: other workstations never wait on it.
        if (pied_->refusal() == purchasing::FooterRefusal::InvoiceRefused && !parent_) {
            refuse(purchasing::FooterRefusal::InvoiceClosed, {});
            // Leaves the switch to reach close(): with the invoice gone, another try could not
            // succeed. Other failures return and keep the footer open.
            break;
        }
        refuse(pied_->refusal(), ditParLaFacture);
        return;
    case PiedFactureFournisseur::Validation::Validee:
        // The only place where the answer becomes true; all other ways of closing leave it false.
        validated_ = true;
        break;
    case PiedFactureFournisseur::Validation::LectureSeule:
        break;
    }
    close();
}

// A footer left up after Valider says why: the invoice's own words when it
// gave some, else the refusal's.
void frmPiedFacFour::refuse(purchasing::FooterRefusal refusal, const purchasing::LaterRefusal& ditParLaFacture)
{
    const QString code = pied_->entete().Code;
    // A closed invoice window is also written to the journal, in addition to the message; other
    // refusals are only shown.
    if (refusal == purchasing::FooterRefusal::InvoiceClosed)
        purchasing::journalFooterRefusal(refusal, code);
    if (!ditParLaFacture.texte.isEmpty())
        AfficheMessage(ditParLaFacture.texte, ditParLaFacture.titre);
    else
        AfficheMessage(purchasing::footerRefusalMessage(refusal, code), QStringLiteral("Validation"));
}

void frmPiedFacFour::declarationTva()
{
    // No field of the footer displays this choice, so nothing is repainted.
    pied_->tvaEnc = OptionTVA::demande(this, 2, pied_->tvaEnc, pied_->lectureSeule());
}

void frmPiedFacFour::keyPressEvent(QKeyEvent* e)
{
    // The keypad flag is ignored, but Shift, Ctrl or Alt with F5, F9 or F10 goes to the base
    // class.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    int button = -1;
    if (plain && schedule_.hasFocus()) {
        if (e->key() == Qt::Key_F5)
            button = 2;
        else if (e->key() == Qt::Key_F9)
            button = 3;
        else if (e->key() == Qt::Key_F10)
            button = 4;
    }
    if (button >= 0) {
        e->accept();
        // The key is already accepted, so with a disabled button it does nothing instead of
        // reaching the base class.
        if (Bouton[size_t(button)]->isEnabled())
            Bouton_Click(button);
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}
