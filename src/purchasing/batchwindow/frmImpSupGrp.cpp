/*
 * Window that prints or deletes a batch of estimates, invoices or orders, the operation and the
 * kind being fixed when it is built. ActiveForm creates it, and charge checks the user's right,
 * then fills the lists and defaults. On validation the period is checked, criteres gathers the
 * document, date and party choices, and imprime or supprime passes them to the batch code. The
 * printing fields exist only for printing, so shared code must not touch them unguarded. release
 * undoes what charge registered.
 */
#include "purchasing/batchwindow/frmImpSupGrp.h"

#include "company/services/CompanyServices.h"
#include "core/format/SqlText.h"
#include "core/forms/ButtonBar.h"
#include "core/forms/Periode.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryFormat.h"
#include "printing/ChercheParamEdition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/SourceField.h"
#include "printing/layoutfield/LayoutField.h"
#include "purchasing/batchdocuments/ImpressionGroupee.h"
#include "purchasing/batchdocuments/BatchDeletion.h"
#include "security/rights/Works.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kNotFound = QStringLiteral("@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour "
                                         "consulter la liste.");

const documents::DocumentKind& kindOf(const QString& type)
{
    // Static because callers keep the returned reference; the descriptions are built on the first
    // call and last for the whole run.
    static const documents::DocumentKind factures{
        QStringLiteral("Facture:"), QStringLiteral("Facture"), QStringLiteral("FACCLI"),
        QStringLiteral("F4 : Sélection des factures"), QStringLiteral("Sélection des factures"),
        QStringLiteral("!#Cette facture n'existe pas.") + kNotFound, QStringLiteral("Facture"), QString()};
    static const documents::DocumentKind commandes{
        QStringLiteral("Commande:"), QStringLiteral("CmdFou"), QStringLiteral("CMDFOU"),
        QStringLiteral("F4 : Sélection des commandes"), QStringLiteral("Sélection des commandes"),
        QStringLiteral("!#Cette commande n'existe pas.") + kNotFound, QStringLiteral("Commande"), QString()};
    if (type == QLatin1String("FACCLI"))
        return factures;
    if (type == QLatin1String("CMDFOU"))
        return commandes;
    // Every type other than the two codes above is treated as an estimate, an unknown one
    // included.
    return documents::devis();
}

const documents::DocumentKind& partyKind(bool suppliers)
{
    static const documents::DocumentKind clients{
        QStringLiteral("Client:"), QStringLiteral("Client"), QStringLiteral("CLIENT"),
        QStringLiteral("F4 : Sélection des clients"), QStringLiteral("Sélection des clients"),
        QStringLiteral("!#Ce client n'existe pas.") + kNotFound, QStringLiteral("Client"), QString()};
    static const documents::DocumentKind fournisseurs{
        QStringLiteral("Fournisseur:"), QStringLiteral("Fournisseur"), QStringLiteral("FOURNI"),
        QStringLiteral("F4 : Sélection des fournisseurs"), QStringLiteral("Sélection des fournisseurs"),
        QStringLiteral("!#Ce fournisseur n'existe pas.") + kNotFound, QStringLiteral("Fournisseur"), QString()};
    // Orders are addressed to suppliers; invoices and estimates go to customers.
    return suppliers ? fournisseurs : clients;
}

QString partyName(const QString& table, const QString& code)
{
    auto rs = companyDatabase()->OpenRecordset(
        QStringLiteral("SELECT Nom FROM ") + table + QStringLiteral(" WHERE Code = ") + sqlText(code),
        dao::dbOpenSnapshot);
    // An unknown code gives an empty name rather than an error, so the label is just left blank.
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString().trimmed();
}

} // namespace

// The party chooser is built from genre_, so genre_ must be declared before tiers_ in the class:
// members are initialised in declaration order, whatever the order written here.
frmImpSupGrp::frmImpSupGrp(int operation, const QString& typePiece, QWidget* parent)
    : documents::BatchWindowFrame(QStringLiteral("frmImpSupGrp"), QStringLiteral("Impressions/Suppressions groupées"),
                                  kindOf(typePiece), parent),
      operation_(operation), genre_(purchasing::genrePiece(typePiece)), tiers_(partyKind(genre_.commande))
{
    build();
}

// Defined here, where ImpressionGroupee is a complete type, as the unique_ptr holding it needs in
// order to delete it.
frmImpSupGrp::~frmImpSupGrp() = default;

void frmImpSupGrp::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    addDocumentRow(grid, 0);
    // Builds one labelled date field on the given grid row and returns it, so that both bounds
    // share the same type and entry format.
    const auto dateField = [&](const QString& caption, const QString& name, int row) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(name);
        field->setTypeChamp(entry::TypeDate);
        field->setEntryFormat(QStringLiteral("D RCH Obl=N"));
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        return field;
    };
    Debut = dateField(QStringLiteral("Date de début :"), QStringLiteral("Debut"), 1);
    Fin = dateField(QStringLiteral("Date de fin :"), QStringLiteral("Fin"), 2);
    tiers_.addRow(this, grid, 3);
    // The chooser creates these controls; the window keeps its own pointers to them, so addRow has
    // to come first.
    Tiers = tiers_.code;
    Tiers->setObjectName(QStringLiteral("Tiers"));
    LibelleTiers = tiers_.label;
    LibelleTiers->setObjectName(QStringLiteral("LibelleTiers"));
    tiers_.all->setObjectName(QStringLiteral("TxtTiers"));
    // For a deletion these fields are not created. Code that runs for both operations must test
    // the pointer first, as searchFocused does with Parametrage.
    if (operation_ == kImpression) {
        grid->addWidget(new QLabel(QStringLiteral("Paramétrage:"), this), 4, 0);
        Parametrage = new ctl::StdSais(this);
        Parametrage->setObjectName(QStringLiteral("Parametrage"));
        Parametrage->setEntryFormat(QStringLiteral("N2.0 RCH AFF=0: Cad=G"));
        grid->addWidget(Parametrage, 4, 1);
        NomParametrage = new QLabel(this);
        NomParametrage->setObjectName(QStringLiteral("NomParametrage"));
        grid->addWidget(NomParametrage, 4, 2);
        grid->addWidget(new QLabel(QStringLiteral("Sortie:"), this), 5, 0);
        Sortie = new ctl::StdSais(this);
        Sortie->setObjectName(QStringLiteral("Sortie"));
        Sortie->setTypeChamp(entry::TypeChoice);
        Sortie->setFormat(QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"));
        grid->addWidget(Sortie, 5, 1);
        connect(Parametrage, &ctl::StdSais::gotFocus, this, [this] {
            // The value on entry is remembered so that ValideParametrage receives it along with
            // the new text when the field is left.
            formerLayout_ = Parametrage->Text();
            AfficheEtat(QStringLiteral("F4 : Liste des paramétrages"));
        });
        connect(Parametrage, &ctl::StdSais::lostFocus, this, [this] {
            // No validation while the window is loading or closing, nor when the focus moves to
            // the Quit button; otherwise a wrong number could hold back a user who just wants to
            // leave.
            if (!closing() && loaded() && Bouton[0] && !Bouton[0]->hasFocus())
                guard(" (SLF)", [this] {
                    printing::ValideParametrage(genre_.edition, Parametrage, formerLayout_, NomParametrage);
                });
        });
    }
    for (ctl::StdSais* date : {Debut, Fin})
        connect(date, &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Calendrier")); });
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    // The order fixes the indexes that Bouton_Click receives: 0 quits, 1 validates.
    forms::addButtonBar(this, layout, {"&Quitter;Ech", "&Valider;F2"}, Bouton.data(),
                        [this](int n) { Bouton_Click(n); });
}

frmImpSupGrp* frmImpSupGrp::ActiveForm(QWidget* FParent, int OpCode, const QString& TypePiece, const QString& Code)
{
    auto* form = new frmImpSupGrp(OpCode, TypePiece, FParent);
    // Opening depends on the result of charge: openedOver receives it as a flag, together with the
    // new window and its document field.
    return openedOver(FParent, form, form->charge(Code), form->Code);
}

bool frmImpSupGrp::charge(const QString& code)
{
    const bool impression = operation_ == kImpression;
    // The right differs between printing and deleting. The result is kept because release has to
    // know whether there is something to undo.
    registered_ = security::VerifieDroitAcces(impression ? genre_.droitImpression : genre_.droitSuppression);
    if (!registered_)
        return false;
    setWindowTitle((impression ? QStringLiteral("Edition des ") : QStringLiteral("Suppression des ")) + genre_.mot);
    return load(" (FL)", [&] {
        if (impression) {
            const int numero = printing::LitParamDefaut(genre_.edition);
            // Number 0 stands for no layout at all; the user is warned and loading fails, since
            // nothing could be printed.
            if (numero == 0) {
                printing::AvertitAucunParametrage(windowTitle());
                return false;
            }
            Parametrage->SetText(QString::number(numero));
            // Fills in the layout's name beside the number just set, without waiting for the field
            // to be edited.
            ChercheParamEdition(genre_.edition, numero, NomParametrage);
            Sortie->SetText(QString(printing::SortieParDefaut()));
        }
        const QString vide = (impression ? QStringLiteral("!#Impression") : QStringLiteral("!#Suppression"))
                             + QStringLiteral(" impossible : la liste des ") + genre_.mot
                             + QStringLiteral(" est vide.");
        if (!openDocuments(vide, windowTitle(), false))
            return false;
        // Besides returning the text shown next to a document, this fills in the party field and
        // its name from that document. A document dated 5 March 2024 reads 05/03/24, a dash, then
        // the name.
        documentChoice().describeWith([this](dao::Recordset* rs) {
            const QString tiers = LitValeurChamp(rs, genre_.champTiers).toString();
            const QString nom = partyName(genre_.tiers, tiers);
            Tiers->SetText(tiers);
            LibelleTiers->setText(nom);
            return LitValeurChamp(rs, genre_.champDate).toDate().toString(QStringLiteral("dd/MM/yy"))
                   + QStringLiteral(" - ") + nom;
        });
        // The party list is opened after the documents; if either cannot be opened, loading fails.
        if (!tiers_.open(QString(), windowTitle()))
            return false;
        tiers_.attach(this, this, false);
        tiers_.describeWith([](dao::Recordset* rs) { return LitValeurChamp(rs, QStringLiteral("Nom")).toString(); });
        connect(Tiers, &ctl::StdSais::lostFocus, this, [this] {
            // The same conditions as for the layout field: leaving the party field is processed
            // only in a loaded window that is not closing, and not on the way to Quit.
            if (!closing() && loaded() && Bouton[0] && !Bouton[0]->hasFocus())
                guard(" (SLF)", [this] { tiers_.left(); });
        });
        // A code given by the caller that cannot be chosen brings up a message, but the window
        // still opens and another document can be picked.
        if (!code.isEmpty() && !documentChoice().choose(code))
            AfficheMessage(kindOf(genre_.type).missing, kindOf(genre_.type).missingTitle);
        return true;
    });
}

void frmImpSupGrp::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    bool handled = false;
    // The party chooser is offered the list's answer first; if it does not recognise it, the base
    // class deals with it as a document list.
    guard(" (ZL)", [&] { handled = tiers_.FromZUVListe(FListe, TypeListe, indexBouton); });
    if (!handled)
        BatchWindowFrame::FromZUVListe(FListe, TypeListe, indexBouton);
}

void frmImpSupGrp::searchFocused(QWidget* focus, bool shift)
{
    if (focus == Tiers)
        guard(" (SR)", [this] { tiers_.search(); });
    else if (Parametrage && focus == Parametrage)
        guard(" (SR)", [this] { printing::ChoisitParametrage(genre_.edition, Parametrage, NomParametrage); });
    else
        BatchWindowFrame::searchFocused(focus, shift);
}

purchasing::BatchCriteria frmImpSupGrp::criteres() const
{
    // Collects the window's choices afresh on each call, so printing and deletion work from what
    // the fields hold at that moment.
    purchasing::BatchCriteria c;
    c.pieces = choice();
    c.debut = Debut->dateValue();
    c.fin = Fin->dateValue();
    const documents::BatchChoice tiers = tiers_.choice();
    // One party is passed by its code, several as a flag with the marked list. In the remaining
    // case neither is set and the party fields keep their defaults.
    if (tiers.kind == documents::BatchChoice::One) {
        c.tiers = tiers.code;
    } else if (tiers.kind == documents::BatchChoice::Selection) {
        c.selectionTiers = true;
        c.tiersMarques = tiers.selection;
    }
    return c;
}

void frmImpSupGrp::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0) {
            close();
            return;
        }
        // Checked before either operation, because both read the two dates afterwards through
        // criteres.
        VerifiePeriode(Debut, Fin);
        if (operation_ == kImpression)
            imprime();
        else
            supprime();
    });
}

// The optional argument is an output chosen for a reprint; a null character means the window's own
// field decides.
void frmImpSupGrp::imprime(QChar sortie)
{
    const purchasing::BatchCriteria c = criteres();
    // A separate walk used just to learn whether at least one document matches. The printing below
    // gets the criteria themselves, not this walk, so the document fetched here is not lost to it.
    purchasing::BatchDocumentWalk premier(*companyDatabase(), genre_, c);
    if (premier.suivant().isEmpty()) {
        AfficheMessage(QStringLiteral("i#") + genre_.aucun + QStringLiteral(" ne correspond aux critères spécifiés."));
        return;
    }
    AfficheEtat(QStringLiteral("Impression en cours ..."));
    printing::DescriptionEdition edition;
    edition.TypeEdition = genre_.edition;
    edition.NumParam = Parametrage->Text().toInt();
    const QString choisie = Sortie->Text();
    // Three sources in order: the argument, then the first character of the output field, then the
    // default. The empty test also protects at(0), which needs at least one character.
    edition.Sortie = !sortie.isNull() ? sortie : choisie.isEmpty() ? printing::SortieParDefaut() : choisie.at(0);
    edition.Exemplaires = 1;
    edition.Titre = QStringLiteral("Impression des ") + genre_.mot;
    // Fax details are filled in only when a single party was chosen; with a marked selection
    // c.tiers stays empty and there is no one recipient to name.
    if (edition.Sortie == QLatin1Char(printing::kOutputFax) && !c.tiers.isEmpty()) {
        auto tiers = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Fax, Nom FROM ") + genre_.tiers
                                                          + QStringLiteral(" WHERE Code = ") + sqlText(c.tiers),
                                                      dao::dbOpenSnapshot);
        // If the party is not found, its number and name are left unset while the code and the
        // sending time are still recorded.
        if (!tiers->Eof()) {
            edition.NumFax = tiers->Fields(0).Value().toString();
            edition.NomTiers = tiers->Fields(1).Value().toString();
        }
        edition.IdTiers = c.tiers;
        // Date and time come from one reading of the clock, so they cannot disagree when midnight
        // falls between them.
        const QDateTime maintenant = QDateTime::currentDateTime();
        edition.DateEnv = maintenant.date().toString(QStringLiteral("dd/MM/yyyy"));
        edition.HeureEnv = maintenant.time().toString(QStringLiteral("hh:mm"));
    }
    // Held by the window because the description takes a plain pointer to it below, and its
    // callback refers back to this window.
    impression_ = std::make_unique<purchasing::ImpressionGroupee>(companyDatabase(), genre_, c, &printing::sourceField);
    impression_->reimprime = [this](const QString& autre) {
        // An empty choice becomes a null character, so the reprint goes back to the output field;
        // otherwise its first character overrides that field.
        imprime(autre.isEmpty() ? QChar() : autre.at(0));
    };
    edition.Feuille = impression_.get();
    printing::LanceEdition(edition);
    AfficheEtat(QString());
}

void frmImpSupGrp::supprime()
{
    purchasing::DeletionSummary bilan;
    // Stays false when the batch did not start: choice not specified, no match, or a confirmation
    // declined.
    bool lance = false;
    runWithProgress([&](documents::BatchProgress&) {
        AfficheEtat(QStringLiteral("Suppression en cours ..."));
        // The criteria are read here, after the period check, and the counts come back through
        // bilan.
        lance = purchasing::SupprimeDocumentsGroupes(*companyDatabase(), genre_, criteres(), bilan);
        AfficheEtat(QString());
    });
    // The window stays open so the criteria can be changed; the count message would have nothing
    // to report.
    if (!lance)
        return;
    // Shown after a batch that was stopped midway too, since the documents deleted before the stop
    // are gone for good. The window then closes.
    AfficheMessage(purchasing::MessageBilan(genre_, bilan));
    close();
}

void frmImpSupGrp::release()
{
    tiers_.release();
    BatchWindowFrame::release();
    // The print object goes after the base class has released its own part, and before the
    // registration is dealt with.
    impression_.reset();
    // Runs only if charge obtained the right, and uses the same right as charge did for this
    // operation. Clearing the flag afterwards keeps a second release from repeating it.
    if (registered_)
        security::TravailExclusifEnCours(operation_ == kImpression ? genre_.droitImpression : genre_.droitSuppression);
    registered_ = false;
}
