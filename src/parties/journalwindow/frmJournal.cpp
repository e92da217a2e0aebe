/*
 * Runs the criteria dialog shared by the three journals. Ouvre builds the window and Charge
 * prepares it: exclusive work, default layout, tables, then starting values. While the user works,
 * the entry and exit handlers check codes and keep the "Tous" or "Sélection" labels in step with
 * the lists held in held_. Validating starts an edition, during which the print engine's questions
 * come back through FROMZUVIMPR to reponses_, which reads the criteria afresh. release closes the
 * tables and lists, and gives up the work taken by Charge.
 */
#include "parties/journalwindow/frmJournal.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Dates.h"
#include "core/format/Libelles.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/Periode.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "parties/criteriawindow/CodeListChoice.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/KeptList.h"
#include "lists/window/frmZUVListe.h"
#include "lists/window/MarkedCodes.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "printing/ChercheParamEdition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/layouts/LayoutStore.h"

#include <QKeyEvent>
#include <QLabel>

using journals::Journal;

namespace {

const QString kTous = QStringLiteral("Tous");
// More than a caption: criteres compares the summary label with this text to decide whether marked
// codes apply.
const QString kSelection = QStringLiteral("Sélection");
const QString kCodeFormat = QStringLiteral("8;M;R;S");

// Gives each criterion its position in Saisie and Label. Position 4 is the retention for sales but
// the state for estimates, so the code must go through the roles rather than fixed numbers. A role
// below zero means that the journal has no such field; purchases set only the type here and
// otherwise keep the initial values of Roles.
frmJournal::Roles rolesOf(Journal journal)
{
    frmJournal::Roles r;
    if (journal == Journal::Achats) {
        r.type = 6;
        return r;
    }
    r.document = 0;
    r.tiers = 3;
    r.parametrage = 5;
    r.sortie = 6;
    r.classement = 7;
    if (journal == Journal::Ventes) {
        r.retenue = 4;
        r.type = 8;
    } else {
        r.etat = 4;
    }
    return r;
}

QString notFoundText(const QString& what)
{
    return QStringLiteral("!#%1 n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour "
                          "consulter la liste.")
        .arg(what);
}

} // namespace

frmJournal::frmJournal(Journal journal, QWidget* parent)
    : printing::CriteriaWindow(journals::definition(journal).form, journals::definition(journal).caption, parent),
      journal_(journal),
      def_(journals::definition(journal)),
      roles_(rolesOf(journal)),
      reponses_(journal)
{
    setKeys({Qt::KeyboardModifierMask, true});
    build();
    // Needs the fields created by build, so it cannot come earlier.
    followFields(Saisie);
    reponses_.titre = def_.caption;
    // The callbacks capture this window and are stored in one of its own members. They read the
    // fields when called, so the engine gets the entries as they stand at that moment.
    reponses_.criteres = [this] { return criteres(); };
    reponses_.avecRG = [this] { return roles_.retenue >= 0 ? Saisie[size_t(roles_.retenue)]->Text() : QString(); };
    reponses_.reimprime = [this](QChar sortie) { Imprime(sortie); };
}

frmJournal::~frmJournal() = default;

void frmJournal::addField(int index, const QString& caption, int type, const QString& format)
{
    Saisie[size_t(index)] = addCriterion({index, caption, type, format, 180}, &Label[size_t(index)]);
}

void frmJournal::build()
{
    criteriaGrid();
    const bool ventes = journal_ == Journal::Ventes;
    const bool devis = journal_ == Journal::Devis;
    if (roles_.document >= 0)
        addField(roles_.document, devis ? QStringLiteral("Devis:") : QStringLiteral("Facture:"), entry::TypeText,
                 kCodeFormat);
    addField(roles_.tiers, journal_ == Journal::Achats ? QStringLiteral("Fournisseurs:") : QStringLiteral("Client:"),
             entry::TypeText, kCodeFormat);
    addField(roles_.debut, QStringLiteral("Date de début:"), entry::TypeDate, QStringLiteral("D RCH"));
    addField(roles_.fin, QStringLiteral("Date de fin :"), entry::TypeDate, QStringLiteral("D RCH"));
    if (roles_.type >= 0)
        addField(roles_.type, QStringLiteral("Type de facture:"), entry::TypeChoice,
                 QStringLiteral("&Facture;&Avoir;&Toutes;#F"));
    if (roles_.etat >= 0) {
        // Works on a copy of the setting. The last three characters, the length of the ";#F" that
        // ends the other choice lists, are cut so that the choice for all states can go in before
        // that ending.
        QString etats = companyParameters().ListeChoixEtatsDevis;
        etats.chop(3);
        addField(roles_.etat, QStringLiteral("Etat des devis:"), entry::TypeChoice,
                 etats + QStringLiteral(";&T - Tous;#F"));
    }
    if (roles_.retenue >= 0)
        addField(roles_.retenue, QStringLiteral("Avec R.G:"), entry::TypeChoice, QStringLiteral("&Oui;&Non;#F"));
    // The first letter of the chosen entry becomes the sort letter read by the selection text, so
    // a new choice here needs its counterpart there.
    addField(roles_.classement, QStringLiteral("Classement:"), entry::TypeChoice,
             ventes   ? QStringLiteral("&Référence;&Date;&Client;#F")
             : devis  ? QStringLiteral("&Référence;&Date;&Client;&Etat;#F")
                      : QStringLiteral("&Référence;&Date;&Fournisseur;#F"));
    addField(roles_.parametrage, QStringLiteral("Paramétrage:"), entry::TypeNumber, QStringLiteral("2.0;B;G>0;R"));
    addField(roles_.sortie, QStringLiteral("Sortie:"), entry::TypeChoice,
             QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"));

    // The summary labels stand over their blank code field.
    for (QLabel** summary : {&TxtTous, &Txtftous}) {
        *summary = new QLabel(kTous, this);
        (*summary)->setAutoFillBackground(true);
        (*summary)->installEventFilter(this);
        (*summary)->hide();
    }
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    Txtftous->setObjectName(QStringLiteral("Txtftous"));

    addButtonBar({"&Quitter;Esc", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

// Charge runs before the window is handed to openedOver, which receives its outcome.
frmJournal* frmJournal::Ouvre(Journal journal, QWidget* parent)
{
    auto* form = new frmJournal(journal, parent);
    return openedOver(parent, form, form->Charge());
}

// Returns false at the first obstacle: work already refused, no layout, no estimates, or an error
// inside the guarded part. registered_ records that the work was obtained, so release knows
// whether there is something to give back.
bool frmJournal::Charge()
{
    registered_ = AjouteTravail(def_.travail);
    if (!registered_)
        return false;
    const auto editions = baseEditions();
    // Zero stands both for a base that could not be opened and for a journal without a default
    // layout.
    const int numero = editions ? printing::LitParamDefaut(editions.get(), def_.typeParam) : 0;
    if (numero == 0) {
        printing::AvertitAucunParametrage(def_.caption);
        return false;
    }
    // Becomes true only on the last guarded line. An error or the early return for an empty table
    // leaves it false, and the code after the guard can tell.
    bool opened = false;
    guard(" (FL)", [&] {
        ctl::StdSais* parametrage = Saisie[size_t(roles_.parametrage)];
        parametrage->SetText(QString::number(numero));
        ChercheParamEdition(def_.typeParam, numero, Label[size_t(roles_.parametrage)]);
        Saisie[size_t(roles_.sortie)]->SetText(startup::printEngine().destination.left(1));
        Saisie[size_t(roles_.classement)]->SetText(QStringLiteral("R"));
        if (roles_.retenue >= 0)
            Saisie[size_t(roles_.retenue)]->SetText(QStringLiteral("O"));
        // Sales start on both kinds of document, purchases on invoices without the credit notes.
        if (roles_.type >= 0)
            Saisie[size_t(roles_.type)]->SetText(journal_ == Journal::Ventes ? QStringLiteral("T") : QStringLiteral("F"));
        dao::Database* db = companyDatabase().get();
        if (journal_ != Journal::Devis) {
            // The invoice journals start wide open, from the beginning of 1980 to today.
            Saisie[size_t(roles_.debut)]->SetText(QStringLiteral("01/01/80"));
            Saisie[size_t(roles_.fin)]->setDateValue(QDate::currentDate());
            documents_ = openTableOnIndex(db, def_.tableDocuments, QStringLiteral("Code"));
            tiers_ = openTableOnIndex(db, def_.tableTiers, QStringLiteral("Code"));
        } else {
            documents_ = openTableOnIndex(db, def_.tableDocuments, QStringLiteral("Code"));
            // Checked before the other table is opened and the dates are queried, as neither is of
            // use without estimates. The return leaves only the guarded block.
            if (VerifieTableVide(documents_.get())) {
                AfficheMessage(QStringLiteral("i#Aucun devis n'a été défini.@Le journal des devis est vide."),
                               QStringLiteral("Journal des devis"));
                return;
            }
            tiers_ = openTableOnIndex(db, def_.tableTiers, QStringLiteral("Code"));
            // The table has no index on the date: the first and last dates
            // come from the engine.
            auto dates = db->OpenRecordset(QStringLiteral("SELECT Min(Date) AS Debut, Max(Date) AS Fin FROM Devis"),
                                           dao::dbOpenSnapshot);
            // Shown whole: the text alone would read back a century early past 2029.
            for (const auto& [role, column] : {std::pair{roles_.debut, 0}, std::pair{roles_.fin, 1}}) {
                const QVariant v = dates->Fields(column).Value();
                // Min and Max give null when no estimate has a date; the field is then left blank
                // instead of converting the null.
                Saisie[size_t(role)]->setDateValue(v.isNull() ? QDate() : runtime::CDate(v).date());
            }
            Saisie[size_t(roles_.etat)]->SetText(QStringLiteral("0"));
        }
        // With LockEdits off, DAO locks optimistically, so the dialog does not hold records locked
        // for other users.
        for (dao::Recordset* rs : {documents_.get(), tiers_.get()})
            if (rs)
                rs->SetLockEdits(false);
        // A borrowed pointer: the window keeps ownership, and release must clear it before closing
        // the table.
        reponses_.documents = documents_.get();
        reponses_.monnaie = journals::monnaieCourante();
        opened = true;
    });
    if (!opened)
        return false;
    // Purchases have a negative document role and so only one summary label to place.
    for (int index : {roles_.document, roles_.tiers})
        if (index >= 0)
            placeSummary(index, true);
    // Set only after a complete load, because release saves the window position just for a loaded
    // window.
    setLoaded(true);
    LitPositionFiche(this);
    return true;
}

// Purchases have a single code field, the supplier, and it uses the first label. In the other
// journals that label belongs to the document and the second one to the client.
QLabel* frmJournal::summaryOf(int index) const
{
    if (index == roles_.document || journal_ == Journal::Achats)
        return TxtTous;
    return Txtftous;
}

// Shows or hides the text that stands in for a blank code field. The description beside the field
// decides the wording: empty means "Tous", filled means that codes are marked in the list. Callers
// show the label only over a blank field, since it would hide a typed code.
void frmJournal::placeSummary(int index, bool shown)
{
    QLabel* summary = summaryOf(index);
    ctl::StdSais* field = Saisie[size_t(index)];
    if (!shown) {
        summary->hide();
        return;
    }
    summary->setText(Label[size_t(index)]->text().isEmpty() ? kTous : kSelection);
    summary->setGeometry(field->geometry());
    summary->raise();
    summary->show();
}

dao::Recordset* frmJournal::tableOf(int index) const
{
    // For purchases the document role matches no field, so the supplier field gets the table of
    // parties.
    return index == roles_.document ? documents_.get() : tiers_.get();
}

void frmJournal::fieldEntered(int index)
{
    guard(" (GF)", [&] {
        noteEntered(index);
        const bool devis = journal_ == Journal::Devis;
        QString etat;
        if (index == roles_.document)
            etat = devis ? QStringLiteral("F4 : Sélection des devis") : QStringLiteral("F4 : Sélection des factures");
        else if (index == roles_.tiers)
            etat = journal_ == Journal::Achats ? QStringLiteral("F4 : Sélection des fournisseurs")
                                               : QStringLiteral("F4 : Sélection des clients");
        else if (index == roles_.debut || index == roles_.fin)
            etat = QStringLiteral("F4 : Calendrier");
        else if (index == roles_.parametrage)
            etat = QStringLiteral("F4 : Liste des paramétrages");
        // Fields without a search key pass an empty text, which replaces the hint of the field
        // before.
        AfficheEtat(etat);
        // The label covers the field and must go before the user can see what is typed.
        if (isCodeField(index))
            placeSummary(index, false);
    });
}

// Reads the description from the current record, so the table must already stand on the right
// code; both callers search for it just before.
void frmJournal::showFound(int index, const QString& code)
{
    dao::Recordset* rs = tableOf(index);
    Saisie[size_t(index)]->SetText(code);
    if (index == roles_.document)
        Label[size_t(index)]->setText(FormateDateCourte(LitValeurChamp(rs, QStringLiteral("Date"))) +
                                      QStringLiteral(" - ") + LitValeurChamp(rs, QStringLiteral("Nom")).toString());
    else
        Label[size_t(index)]->setText(LitValeurChamp(rs, QStringLiteral("Nom")).toString());
}

void frmJournal::fieldLeft(int index)
{
    // Leaving is not checked when the window is closing, when another window has taken over, or
    // when the user is heading for the quit button: a message there would only get in the way.
    if (closing() || !isActiveWindow() || focusWidget() == Bouton[0])
        return;
    guard(" (SC)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (refusesEntry(field))
            return;
        const QString texte = field->Text().trimmed();
        if (isCodeField(index)) {
            // Erasing a code also drops its description, so the label returns to "Tous". A field
            // that was already blank keeps its description, and with it a selection made in the
            // list still reads "Sélection".
            if (texte.isEmpty()) {
                if (field->Text() != former_ && !Label[size_t(index)]->text().isEmpty())
                    Label[size_t(index)]->clear();
                placeSummary(index, true);
                return;
            }
            // An unchanged code was accepted earlier and is not searched again.
            if (field->Text() == former_)
                return;
            if (!ChercheCle(tableOf(index), QStringLiteral("="), {texte})) {
                const bool document = index == roles_.document;
                const bool devis = journal_ == Journal::Devis;
                const bool achats = journal_ == Journal::Achats;
                AfficheMessage(notFoundText(document ? (devis ? QStringLiteral("Ce devis") : QStringLiteral("Cette facture"))
                                                     : (achats ? QStringLiteral("Ce fournisseur") : QStringLiteral("Ce client"))),
                               document ? (devis ? QStringLiteral("Devis") : QStringLiteral("Facture"))
                                        : (achats ? QStringLiteral("Fournisseur") : QStringLiteral("Client")));
                // The former code is put back before the focus returns, so leaving again without
                // typing raises no second message.
                field->SetText(former_);
                DonneFocus(field);
                return;
            }
            showFound(index, field->Text());
            return;
        }
        if (index == roles_.parametrage) {
            printing::ValideParametrage(def_.typeParam, field, former_, Label[size_t(index)]);
            return;
        }
        // 13 is the Enter key: leaving the last field with it validates the dialog, while leaving
        // it by Tab or the mouse does not.
        if (index == roles_.sortie && KeyLostFocus() == 13)
            Bouton_Click(1);
    });
}

// A list already held is shown again with its marks; otherwise a new one is opened and answers
// through FromZUVListe. The start date passes both date fields to the calendar, the end date only
// itself.
void frmJournal::search(int index)
{
    if (isCodeField(index)) {
        const int role = index == roles_.document ? 0 : 1;
        if (!held_[size_t(role)])
            lists::OuvreListe(this, role == 0 ? def_.listeDocuments : def_.listeTiers, this, QStringLiteral("Selection"));
        else
            OuvreFeuille(this, held_[size_t(role)]);
    } else if (index == roles_.debut) {
        frmCalendrier::PopupCalendrier(this, Saisie[size_t(roles_.debut)], Saisie[size_t(roles_.fin)]);
    } else if (index == roles_.fin) {
        frmCalendrier::PopupCalendrier(this, Saisie[size_t(roles_.fin)]);
    } else if (index == roles_.parametrage) {
        printing::ChoisitParametrage(def_.typeParam, Saisie[size_t(index)], Label[size_t(index)]);
    }
}

// Receives the answer of a list window. Button 0 drops the selection and the list, button 1 takes
// the choice, and other buttons do nothing. The type of the list tells which code field is
// concerned.
void frmJournal::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0 || FListe->GetID().isNull())
        return;
    int role;
    // The emptiness test matters for purchases, which have no document list: an empty type must
    // not match it.
    if (!def_.listeDocuments.isEmpty() && TypeListe == def_.listeDocuments)
        role = 0;
    else if (TypeListe == def_.listeTiers)
        role = 1;
    else
        return;
    const int index = role == 0 ? roles_.document : roles_.tiers;
    guard(" (ZL)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (indexBouton == 0) {
            field->SetText(QString());
            Label[size_t(index)]->clear();
            // The field still has the focus, so its reference value follows; otherwise leaving it
            // would look like a change made by hand.
            if (focused_ == index)
                former_.clear();
            // The list may now unload, and forgetting it makes the next search open a fresh one.
            FListe->setNoUnload(false);
            held_[size_t(role)] = nullptr;
            return;
        }
        if (indexBouton != 1 || FListe->NbrTotal() == 0)
            return;
        const QVariant id = criteria::chosenCode(FListe, field, Label[size_t(index)], focused_ == index, former_);
        // A single code is looked up and shown as if it had been typed. Without one, the field and
        // its description stay as chosenCode left them.
        if (!id.isNull() && ChercheCle(tableOf(index), QStringLiteral("="), {id})) {
            showFound(index, id.toString());
            if (focused_ == index)
                former_ = id.toString();
        }
        // "Sélection" needs a description beside a blank field. With a code C001 in the field, or
        // with no description, the hidden label reads "Tous".
        summaryOf(index)->setText(Label[size_t(index)]->text().isEmpty() || !field->Text().isEmpty() ? kTous
                                                                                                   : kSelection);
        // Hidden rather than closed, because criteres reads the marked codes from this window when
        // the edition runs.
        criteria::keepHidden(FListe);
        held_[size_t(role)] = FListe;
    });
}

journals::Criteres frmJournal::criteres() const
{
    journals::Criteres c;
    c.journal = journal_;
    auto champ = [this](int index, int role) {
        journals::ChampCode code;
        code.code = Saisie[size_t(index)]->Text().trimmed();
        // Both conditions are needed: a code typed after marking takes over, and the marks are
        // then not passed on.
        code.selection = code.code.isEmpty() && summaryOf(index)->text() == kSelection;
        if (code.selection)
            code.marques = lists::markedCodes(held_[size_t(role)]);
        return code;
    };
    if (journal_ == Journal::Achats) {
        // The supplier goes into the documents criterion, although its list sits at position 1 of
        // held_ like the clients'.
        c.documents = champ(roles_.tiers, 1);
    } else {
        c.documents = champ(roles_.document, 0);
        c.clients = champ(roles_.tiers, 1);
    }
    c.debut = Saisie[size_t(roles_.debut)]->dateVariant();
    c.fin = Saisie[size_t(roles_.fin)]->dateVariant();
    // One member carries two meanings: the invoice type, or for estimates the state.
    c.type = Saisie[size_t(journal_ == Journal::Devis ? roles_.etat : roles_.type)]->Text();
    c.classement = Saisie[size_t(roles_.classement)]->Text();
    return c;
}

QVariant frmJournal::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    // Stays 0 if the guarded call fails, so the engine still gets an answer.
    QVariant answer = 0;
    guard(" (LI)", [&] { answer = reponses_.FROMZUVIMPR(Msg, ARG); });
    return answer;
}

void frmJournal::Imprime(QChar sortie)
{
    guard(" (LI)", [&] {
        // Lives until the end of the guarded block, so the busy state covers the whole launch and
        // also ends if an error cuts it short.
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Edition en cours ..."));
        printing::DescriptionEdition edition;
        edition.TypeEdition = def_.typeParam;
        edition.NumParam = Saisie[size_t(roles_.parametrage)]->Text().toInt();
        // A reprint can pass its own output in sortie; the choice in the field is given along with
        // it.
        edition.Sortie = outputOf(Saisie[size_t(roles_.sortie)], sortie);
        edition.Feuille = this;
        edition.Exemplaires = 1;
        edition.Titre = windowTitle();
        printing::LanceEdition(edition);
    });
}

void frmJournal::Bouton_Click(int Index)
{
    if (!isActiveWindow())
        return;
    // The period is checked before the edition starts, because both dates go straight into the
    // selection text.
    const auto valide = [this] {
        VerifiePeriode(Saisie[size_t(roles_.debut)], Saisie[size_t(roles_.fin)]);
        Imprime();
    };
    guard(" (BC)", [&] { ctl::pressButton(this, Index, {valide}); });
}

// Handles the summary labels and the Delete key on top of the base window's filter, which still
// receives the event in the end.
bool frmJournal::eventFilter(QObject* watched, QEvent* e)
{
    // Moving the mouse onto a label gives the focus to the field below, and entering that field
    // hides the label. Positions 0 and 3 are those of document and client in rolesOf.
    if (e->type() == QEvent::Enter) {
        if (watched == TxtTous && TxtTous->isVisible())
            DonneFocus(Saisie[0]);
        else if (watched == Txtftous && Txtftous->isVisible())
            DonneFocus(Saisie[3]);
    }
    // Delete in a field that is already blank is how the user cancels a selection: without its
    // description the field reads "Tous" on leaving, and the marks no longer count.
    const int blankDelete = journal_ == Journal::Achats ? roles_.tiers : roles_.document;
    if (e->type() == QEvent::KeyPress && watched == Saisie[size_t(blankDelete)]
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && Saisie[size_t(blankDelete)]->Text().trimmed().isEmpty())
        Label[size_t(blankDelete)]->clear();
    // The labels are placed by hand over the fields and would stay behind when the layout moves or
    // resizes them.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
        for (int index : {roles_.document, roles_.tiers})
            if (index >= 0 && watched == Saisie[size_t(index)])
                summaryOf(index)->setGeometry(Saisie[size_t(index)]->geometry());
    return CriteriaWindow::eventFilter(watched, e);
}

// Works after a partial load too: only what Charge obtained is given back, and the flag is cleared
// so that a second call does not repeat it.
void frmJournal::release()
{
    if (registered_)
        TravailExclusifEnCours(def_.travail);
    registered_ = false;
    for (auto& liste : held_)
        lists::closeKeptList(liste);
    // Cleared before the table is closed, so that a late question from the engine finds no table
    // and gets 0.
    reponses_.documents = nullptr;
    FermeRecordset(documents_);
    FermeRecordset(tiers_);
    if (loaded())
        EcritPositionFiche(this);
    forgetEntered();
}
