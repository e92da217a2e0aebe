/*
 * Prints statistics per site or per client over a period, in the order the user selects. The flag
 * parChantier_, fixed at construction, selects the edition, the tables, the list and the wording.
 * Lance writes the figures to table_; the order comes in later, when the engine asks for NOMTABLE
 * and FROMZUVIMPR answers with a select built from the Classement field. The codes come from the
 * field or, when it is blank, from chosen_. The list window is kept hidden in liste_ between uses
 * and given up in release, which also makes the call matching the access check in charge.
 */
#include "jobs/analyseswindow/frmStatistiques.h"

#include "jobs/analyses/Statistics.h"
#include "jobs/analyseswindow/AnalysisCurrency.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Dates.h"
#include "core/format/Libelles.h"
#include "core/forms/FormOpening.h"
#include "core/forms/Periode.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/WorkstationTables.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutfield/LayoutField.h"
#include "security/rights/Works.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

namespace {

const QString kTitreStatistiques = QStringLiteral("Statistiques");
const QString kTous = QStringLiteral("Tous");
const QString kSelection = QStringLiteral("Sélection");

} // namespace

frmStatistiques::frmStatistiques(bool parChantier, QWidget* parent)
    : AnalysisListWindow(QStringLiteral("frmStatistiques"),
                         parChantier ? QStringLiteral("Statistiques Chantiers") : QStringLiteral("Statistiques Clients"),
                         parent),
      parChantier_(parChantier)
{
    QLabel* texte = nullptr;
    Saisie[kCode] = addCriterion({kCode, parChantier ? QStringLiteral("Suivi :") : QStringLiteral("Client :"),
                                  entry::TypeText, QStringLiteral("A8 Car=M RCH"), 200, -1, true},
                                 &Label0, &texte);
    Texte[kCode] = texte;
    Saisie[kDebut] = addCriterion({kDebut, QStringLiteral("Date de début :"), entry::TypeDate, QStringLiteral("D RCH")},
                                  nullptr, &texte);
    Texte[kDebut] = texte;
    Saisie[kFin] = addCriterion({kFin, QStringLiteral("Date de fin :"), entry::TypeDate, QStringLiteral("D RCH")}, nullptr,
                                &texte);
    Texte[kFin] = texte;
    // The digit is the value of the field and goes as it stands to statistiquesSelect, so these
    // captions and that function have to agree. Sites have five orders, clients six.
    const QString classement =
        parChantier ? QStringLiteral("&1 - Code suivi;&2 - Déboursé;&3 - Prix de revient;&4 - Montant H.T.;&5 - Marge;#F")
                    : QStringLiteral("&1 - Code client;&2 - Chiffre d'affaires;&3 - P.R. prévu;&4 - P.R. réalisé;"
                                     "&5 - Marge prévue;&6 - Marge réalisée;#F");
    Saisie[kClassement] =
        addCriterion({kClassement, QStringLiteral("Classement :"), entry::TypeChoice, classement}, nullptr, &texte);
    Texte[kClassement] = texte;
    QGridLayout* grid = criteriaGrid();
    const LayoutRows rows = addLayoutRows(grid, grid->rowCount(), edition());
    Saisie[kParametrage] = rows.parametrage;
    Saisie[kSortie] = rows.sortie;
    addButtonBar({"&Quitter;Esc", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmStatistiques::~frmStatistiques() = default;

frmStatistiques* frmStatistiques::ActiveForm(QWidget* parent, bool statistiquesChantier)
{
    auto* form = new frmStatistiques(statistiquesChantier, parent);
    return openedOver(parent, form, form->charge(), form->Saisie[kCode]);
}

// Used for the layout rows, the default layout and the print; the three have to name the same
// edition.
QString frmStatistiques::edition() const { return parChantier_ ? QStringLiteral("STATCHT") : QStringLiteral("STATCLI"); }

// One class serves two windows, so each keeps a position of its own. Reading in charge and writing
// in release have to use the same name.
QString frmStatistiques::positionName() const
{
    return parChantier_ ? QStringLiteral("StatChantier") : QStringLiteral("StatClient");
}

// The word is put into messages such as "Aucun suivi" and "Ce client"; both words are masculine,
// so one sentence fits either.
QString frmStatistiques::kind() const { return parChantier_ ? QStringLiteral("suivi") : QStringLiteral("client"); }

bool frmStatistiques::charge()
{
    // Kept in a member because release has to know whether the access was granted; a refused
    // window makes no closing call.
    registered_ = security::VerifieDroitAcces(droit());
    if (!registered_)
        return false;
    const int numero = printing::LitParamDefaut(edition());
    if (numero <= 0) {
        printing::AvertitAucunParametrage(kTitreStatistiques);
        return false;
    }
    const bool opened = load(" (FL)", [&] {
        // Existence is tested before any field is filled, and a return of false from the block
        // refuses the window.
        bool any = false;
        dao::ReadRows(*companyDatabase(),
                      parChantier_ ? QStringLiteral("SELECT TOP 1 Code FROM Suivi")
                                   : QStringLiteral("SELECT TOP 1 Code FROM Client"),
                      [&](const dao::RowReader&) { any = true; });
        if (!any) {
            AfficheMessage(QStringLiteral("!#Aucun ") + kind() + QStringLiteral(" n'a été défini@dans la société en cours."),
                           windowTitle());
            return false;
        }
        showLayout(numero);
        const QDate today = QDate::currentDate();
        // The period runs from 1 January to today: opened on 17 May 2024, it proposes 01/01/2024
        // to 17/05/2024.
        Saisie[kDebut]->setDateValue(QDate(today.year(), 1, 1));
        Saisie[kFin]->setDateValue(today);
        Saisie[kClassement]->SetText(QStringLiteral("1"));
        Saisie[kSortie]->SetText(QString(printing::SortieParDefaut()));
        // Nothing is chosen yet, so this puts "Tous" in the blank code field.
        showChoice();
        return true;
    });
    // The saved position is applied only to a window that did open.
    if (opened)
        LitPositionFiche(this, positionName());
    return opened;
}

// "Tous" over an empty field, "Sélection" when several were chosen.
void frmStatistiques::showChoice()
{
    Saisie[kCode]->setPlaceholderText(chosen_.isEmpty() ? kTous : kSelection);
    if (chosen_.isEmpty()) {
        // The label is left alone when the field holds a code, because it then shows the name
        // showCode found for it.
        if (Saisie[kCode]->Text().trimmed().isEmpty())
            Label0->clear();
        return;
    }
    Label0->setText(LibelleMarques(chosen_));
}

// Checks a typed code and shows its name. A blank field is no error: it falls back on the list
// choice, or on all.
void frmStatistiques::showCode()
{
    const QString code = Saisie[kCode]->Text().trimmed();
    if (code.isEmpty()) {
        showChoice();
        return;
    }
    // Done before the lookup, so an unknown code also ends the former list choice and the window
    // goes back to "Tous".
    chosen_.clear();
    QString nom;
    // Kept apart from nom, since a record that exists may have an empty name.
    bool found = false;
    dao::ReadRows(*companyDatabase(),
                  parChantier_ ? QStringLiteral("PARAMETERS [pCode] Text; SELECT Libelle FROM Suivi WHERE Code = [pCode]")
                               : QStringLiteral("PARAMETERS [pCode] Text; SELECT Nom FROM Client WHERE Code = [pCode]"),
                  [&](const dao::RowReader& r) {
                      found = true;
                      nom = r.Text(0);
                  },
                  {code});
    if (!found) {
        AfficheMessage(QStringLiteral("!#Ce ") + kind()
                           + QStringLiteral(" n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche "
                                            "pour consulter la liste."),
                       windowTitle());
        // The field is emptied before showChoice, which looks at its text to decide whether the
        // label must be cleared.
        Saisie[kCode]->SetText(QString());
        Saisie[kCode]->setFocus();
        showChoice();
        return;
    }
    // The placeholder may still say "Sélection" from an earlier multiple choice.
    Saisie[kCode]->setPlaceholderText(kTous);
    Label0->setText(nom);
}

void frmStatistiques::criterionEntered(int index)
{
    QString etat;
    if (index == kCode)
        etat = parChantier_ ? QStringLiteral("F4 : Liste des suivis") : QStringLiteral("F4 : Liste des clients");
    else if (index == kDebut || index == kFin)
        etat = QStringLiteral("F4 : Calendrier");
    // Fields without a hint pass an empty text, which removes the previous one.
    AfficheEtat(etat);
}

void frmStatistiques::criterionLeft(int index)
{
    // Button 0 is "Quitter": a user on the way out is not held back by a message about an unknown
    // code.
    if (index != kCode || focusWidget() == Bouton[0])
        return;
    guard(" (SLF)", [this] {
        // Text unchanged since the field got the focus needs no new lookup, and a multiple choice
        // behind a blank field stays as it is.
        if (Saisie[kCode]->Text() != Saisie[kCode]->ValeurGotFocus())
            showCode();
    });
}

void frmStatistiques::criterionSearched(int index)
{
    guard(" (SR)", [&] {
        if (index == kCode) {
            // The list stays loaded, hidden, between uses.
            if (liste_ && !liste_->isUnloaded()) {
                // The hidden list is shown again instead of opening a second one; isUnloaded() is
                // tested because the window may have been closed in the meantime.
                OuvreFeuille(this, liste_);
                return;
            }
            lists::OuvreListe(this, parChantier_ ? QStringLiteral("SUIVI") : QStringLiteral("CLIENT"), this,
                              QStringLiteral("Selection"));
        } else if (index == kDebut) {
            // The start date hands over both fields, whereas the end date below hands over only
            // its own.
            frmCalendrier::PopupCalendrier(this, Saisie[kDebut], Saisie[kFin]);
        } else if (index == kFin) {
            frmCalendrier::PopupCalendrier(this, Saisie[kFin]);
        } else if (index == kParametrage) {
            chooseLayout();
        }
    });
}

void frmStatistiques::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    const QString type = parChantier_ ? QStringLiteral("SUIVI") : QStringLiteral("CLIENT");
    if (!FListe || TypeListe.compare(type, Qt::CaseInsensitive) != 0)
        return;
    // The list announces itself once loaded, so it is remembered even if the user never confirms a
    // choice.
    if (indexBouton == lists::NoticeLoaded)
        liste_ = FListe;
    if (indexBouton != 1)
        return;
    guard(" (ZL)", [&] {
        // The codes are read while the list is still up. The flag against unloading is set before
        // the window is released and hidden, because liste_ is to serve again at the next F4.
        const QStringList codes = chosenCodes(FListe);
        FListe->setNoUnload(true);
        LibereFeuille(FListe);
        FListe->hide();
        liste_ = FListe;
        if (codes.size() == 1) {
            chosen_.clear();
            Saisie[kCode]->SetText(codes.first());
            // A single code takes the same path as a typed one, which checks it, fetches its name
            // and resets the placeholder.
            showCode();
            return;
        }
        // Several codes, or none, are kept here with the field blank, since a text in the field
        // would take precedence in Lance. Two codes show as "Sélection", none as "Tous".
        chosen_ = codes;
        Saisie[kCode]->SetText(QString());
        showChoice();
    });
}

// F4 typed in a criterion, as its search icon.
void frmStatistiques::searchFocused(QWidget* focus, bool)
{
    searchIn(Saisie, focus);
}

bool frmStatistiques::Lance(QChar sortie)
{
    bool printed = false;
    guard(" (S)", [&] {
        // Comes before the work table is prepared; the dates are read from the fields only after
        // this check.
        VerifiePeriode(Saisie[kDebut], Saisie[kFin]);
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        // Sites and clients have separate table models. table_ is the name used from here on for
        // filling, printing and emptying.
        if (!CreeTableTemporaire(parChantier_ ? QStringLiteral("SysStatCht") : QStringLiteral("SysStatCli"), table_)) {
            AfficheMessage(QStringLiteral("!#Impossible de réaliser les statistiques.@Veuillez lancez une réorganisation "
                                          "des données."),
                           windowTitle());
            return;
        }
        analyses::StatisticsRequest request;
        request.parChantier = parChantier_;
        const QString code = Saisie[kCode]->Text().trimmed();
        // A typed code stands alone; otherwise the list choice is used, which may be empty.
        request.codes = code.isEmpty() ? chosen_ : QStringList{code};
        request.debut = Saisie[kDebut]->dateValue();
        request.fin = Saisie[kFin]->dateValue();
        request.monnaie = companyCurrency();
        request.unitPriceDecimals = decimalSettings().unitPriceDecimals;
        // The order chosen in Classement is not part of the request: the same figures are stored
        // whatever the order.
        analyses::statistiques(*companyDatabase(), table_, request);
        printEdition(this->edition(), windowTitle(), Saisie[kSortie], sortie);
        printed = true;
    });
    // Outside the block, so the status text also goes when the table could not be prepared.
    AfficheEtat(QString());
    return printed;
}

// Serves the print engine during and after an edition. A message or key not handled here returns
// an invalid QVariant.
QVariant frmStatistiques::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (S)", [&] {
        const QVariant question = ARG.value(0);
        if (Msg == printing::kCallHeading) {
            const int which = question.toInt();
            // 1 gives the start and 2 the end of the period, as a date value and not as text.
            if (which == 1 || which == 2)
                answer = Saisie[which == 1 ? kDebut : kFin]->dateValue();
        } else if (Msg == printing::kCallValue) {
            // The answer is a select over the work table, not its bare name, and Classement is
            // read at this moment.
            if (question.toString().trimmed().toUpper() == QLatin1String("NOMTABLE"))
                answer = analyses::statistiquesSelect(table_, parChantier_, Saisie[kClassement]->Text());
        } else if (Msg == printing::kCallPrintAgain) {
            // An empty output becomes a null QChar, the same value a run from the window passes.
            const QString output = question.toString();
            Lance(output.isEmpty() ? QChar() : output.at(0));
        }
    });
    return answer;
}

void frmStatistiques::release()
{
    // Still empty if no run took place. A failed delete is passed over so that the steps below are
    // carried out.
    if (!table_.isEmpty()) {
        try {
            companyDatabase()->Execute(QStringLiteral("DELETE FROM ") + table_);
        } catch (const runtime::RuntimeError&) {
            // The next run empties it anyway.
        }
    }
    // The list was barred from unloading, so it is given up here. deleteLater waits for the event
    // loop, which lets a call still running in that window finish.
    if (liste_)
        liste_->deleteLater();
    if (loaded())
        EcritPositionFiche(this, positionName());
    // Matches the check in charge and depends on registered_ rather than loaded(), since the
    // access may have been granted to a window that then failed to open.
    if (registered_)
        security::TravailExclusifEnCours(droit());
}
