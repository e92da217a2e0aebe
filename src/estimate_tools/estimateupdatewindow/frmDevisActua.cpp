/*
 * Updates the prices and VAT of a batch of estimates from one dialog, whose boxes and O/N fields
 * are read into an Options value. Actualisation creates the form, and charge fills it before it
 * opens. Validation goes through valide, which has the options checked and confirmed, then hands
 * them to lance for the run and its report. appliqueRegles keeps the VAT choices consistent with
 * one another; it runs once at loading, then whenever a box or one of the first three VAT choices
 * changes.
 */
#include "estimate_tools/estimateupdatewindow/frmDevisActua.h"

#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "estimate_tools/updatereportwindow/BatchRunWindow.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace estimateupdate;

namespace {

const QString kCaption = QStringLiteral("Actualisation des tarifs");
const QString kTitreMessages = QStringLiteral("Actualisation des devis");
const QString kOui = QStringLiteral("O");
const QString kNon = QStringLiteral("N");

// The comparison is exact: an empty field, or text other than "O", counts as no.
bool oui(const ctl::StdSais* field) { return field->Text() == kOui; }

} // namespace

frmDevisActua::frmDevisActua(QWidget* parent)
    : documents::BatchWindowFrame(QStringLiteral("frmDevisActua"), kCaption, documents::devis(), parent)
{
    build();
}

// The field starts at "N" before any signal is connected, so its first text triggers no rule.
// Adding it to a group box's grid later makes that group box its parent.
ctl::StdSais* frmDevisActua::yesNo(const QString& name)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(name);
    field->setTypeChamp(entry::TypeChoice);
    field->setFormat(QStringLiteral("&Oui;&Non;#F"));
    field->SetText(kNon);
    return field;
}

void frmDevisActua::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    addDocumentRow(top, 0);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);

    auto* tarifs = new QGroupBox(this);
    auto* gt = new QGridLayout(tarifs);
    Tarifs = new ctl::StdCoche(QStringLiteral("Tarifs"), tarifs);
    Tarifs->setObjectName(QStringLiteral("Tarifs"));
    gt->addWidget(Tarifs, 0, 0, 1, 2);
    const char* const tarifCaptions[] = {"Recalcul du P.V.:", "M.A.J. sous-traitance :"};
    for (int i = 0; i < 2; ++i) {
        OptionTarifs[size_t(i)] = yesNo(QStringLiteral("OptionTarifs%1").arg(i));
        gt->addWidget(new QLabel(QString::fromUtf8(tarifCaptions[i]), tarifs), i + 1, 0);
        gt->addWidget(OptionTarifs[size_t(i)], i + 1, 1);
    }
    layout->addWidget(tarifs);

    auto* tva = new QGroupBox(this);
    auto* gv = new QGridLayout(tva);
    Tva = new ctl::StdCoche(QStringLiteral("TVA"), tva);
    Tva->setObjectName(QStringLiteral("Tva"));
    gv->addWidget(Tva, 0, 0, 1, 2);
    const char* const tvaCaptions[] = {"Appliquer les taux du dossier:", "Appliquer les codes des fiches:",
                                       "Appliquer un taux unique :", "Appliquer les comptes associés:"};
    // Rows are counted apart from i because CodeTva takes one of its own: options 0 to 2 go to
    // rows 1 to 3, CodeTva to row 4 and option 3 to row 5.
    int row = 1;
    for (int i = 0; i < 4; ++i) {
        OptionTva[size_t(i)] = yesNo(QStringLiteral("OptionTva%1").arg(i));
        if (i == 3) {
            CodeTva = new ctl::StdSais(tva);
            CodeTva->setObjectName(QStringLiteral("CodeTva"));
            CodeTva->setTypeChamp(entry::TypeChoice);
            gv->addWidget(new QLabel(QStringLiteral("Taux TVA:"), tva), row, 0);
            gv->addWidget(CodeTva, row++, 1);
        }
        gv->addWidget(new QLabel(QString::fromUtf8(tvaCaptions[i]), tva), row, 0);
        gv->addWidget(OptionTva[size_t(i)], row++, 1);
    }
    layout->addWidget(tva);

    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    auto* buttons = ctl::barreBoutons(Bouton, captions, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    layout->addLayout(buttons);

    for (ctl::StdCoche* box : {Tarifs, Tva})
        connect(box, &QCheckBox::toggled, this, [this] { appliqueRegles(); });
    // The loop stops at 3 because no rule depends on the accounts choice, nor on the text of
    // CodeTva.
    for (int i = 0; i < 3; ++i)
        connect(OptionTva[size_t(i)], &QLineEdit::textChanged, this, [this] { appliqueRegles(); });
}

frmDevisActua* frmDevisActua::Actualisation(QWidget* parent)
{
    auto* form = new frmDevisActua(parent);
    // charge() is evaluated as an argument, so loading has ended before openedOver starts and
    // receives its result.
    return openedOver(parent, form, form->charge(), form->Code);
}

bool frmDevisActua::charge()
{
    return load(" (FL)", [&] {
        if (!openDocuments(QStringLiteral("!#Actualisation impossible : la liste est vide."), kTitreMessages, true))
            return false;
        CodeTva->setFormat(ListeTva());
        CodeTva->SetText(QString::number(TauxTvaDefaut()));
        CentreFeuille(this);
        // No box has changed yet, so the enabled states must be set once by hand; otherwise the
        // choices would look available under unticked boxes.
        appliqueRegles();
        return true;
    });
}

// Setting a field to "N" below emits textChanged, which calls this method again; applying_ makes
// that inner call return at once, so the rules run as one pass.
void frmDevisActua::appliqueRegles()
{
    if (applying_)
        return;
    applying_ = true;
    for (ctl::StdSais* f : OptionTarifs)
        f->setEnabled(Tarifs->isChecked());
    const bool tva = Tva->isChecked();
    ctl::StdSais* const taux = OptionTva[0];
    ctl::StdSais* const fiches = OptionTva[1];
    ctl::StdSais* const unique = OptionTva[2];
    taux->setEnabled(tva);
    if (tva) {
        const auto enable = [](ctl::StdSais* f, bool on) {
            f->setEnabled(on);
            if (!on && f->Text() != kNon)
                f->SetText(kNon);
        };
        // Library codes and the single rate exclude each other, and the single rate also needs the
        // company rates at "O". A choice that becomes unavailable goes back to "N", so a disabled
        // field cannot keep a hidden yes.
        enable(fiches, !oui(unique));
        enable(unique, oui(taux) && !oui(fiches));
        // Needed again because the line above may have changed unique. With taux at "N" and unique
        // at "O", fiches is first disabled, then unique falls back to "N", and fiches must be
        // available again.
        fiches->setEnabled(!oui(unique));
        CodeTva->setEnabled(unique->isEnabled() && oui(unique));
        OptionTva[3]->setEnabled(oui(fiches) || oui(unique));
    } else {
        // The texts stay as they are, so ticking the box again finds the former choices; options()
        // ignores them meanwhile.
        for (ctl::StdSais* f : {fiches, unique, CodeTva, OptionTva[3]})
            f->setEnabled(false);
    }
    applying_ = false;
}

// Each sub-choice counts only when its box is ticked, whatever text a disabled field still holds.
Options frmDevisActua::options() const
{
    Options o;
    o.tarifs = Tarifs->isChecked();
    o.recalculPV = o.tarifs && oui(OptionTarifs[0]);
    o.sousTraitance = o.tarifs && oui(OptionTarifs[1]);
    o.tva = Tva->isChecked();
    o.tauxDossier = o.tva && oui(OptionTva[0]);
    o.codesFiches = o.tva && oui(OptionTva[1]);
    o.tauxUnique = o.tva && oui(OptionTva[2]);
    // Filled even when tauxUnique is false, so it has a meaning only together with that flag. Text
    // that is not a number gives 0.
    o.codeTva = quint8(CodeTva->Text().toInt());
    o.comptes = o.tva && oui(OptionTva[3]);
    return o;
}

void frmDevisActua::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0)
            close();
        else if (Index == 1)
            valide();
    });
}

void frmDevisActua::valide()
{
    const Options o = options();
    const QString refus = refusOptions(o);
    if (!refus.isEmpty()) {
        AfficheMessage(refus, kTitreMessages);
        // With neither box ticked, the focus is left where it is.
        if (o.tarifs || o.tva)
            DonneFocus(OptionTva[0]);
        return;
    }
    // Read once before the question, so the confirmation text and the run use the same choice.
    // Declining leaves the window open with its entries.
    const documents::BatchChoice choix = choice();
    if (!documents::confirmeLot(texteConfirmation(o, portee(choix), choix.code), kTitreMessages))
        return;
    guard(" (Trait)", [&] { lance(o, choix); });
    if (!closing())
        close();
}

void frmDevisActua::lance(const Options& o, const documents::BatchChoice& choix)
{
    dao::Database& db = *companyDatabase();
    const QStringList codes = devisATraiter(db, choix);
    // With no estimate to process, neither the progress nor the report is shown.
    if (codes.isEmpty())
        return;
    Resultat resultat;
    runWithProgress([&](Suivi& suivi) { resultat = actualiseDevis(db, o, codes, suivi); });
    montreResultat(this, resultat, kCaption, QStringLiteral("Compte-rendu de l'actualisation des tarifs"));
}
