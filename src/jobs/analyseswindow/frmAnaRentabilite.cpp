/*
 * Fills a work table with profitability figures for one site or all of them, prints it, and works
 * out further figures row by row while the print runs. Lance turns the fields into
 * ProfitabilityCriteria; the engine then calls back through FROMZUVIMPR, which seeks the wanted
 * row in print_, a recordset on table_ opened at the first such request and kept for the next
 * ones. print_ has to be reset before the table is prepared again or emptied. formerSite_ and
 * formerType_ hold the last values taken over, so that leaving a field unchanged does not wipe the
 * tranche.
 */
#include "jobs/analyseswindow/frmAnaRentabilite.h"

#include "jobs/analyses/ProfitabilityAnalysis.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/WorkstationTables.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutfield/LayoutField.h"

#include <QGridLayout>
#include <QLabel>

namespace {

const QString kTitreRenta = QStringLiteral("Analyse de la rentabilité");
const QString kEditionRenta = QStringLiteral("RENTAG");

// The test comes first because at(0) is not allowed on an empty string.
QChar letterOf(const ctl::StdSais* field, QChar whenEmpty)
{
    const QString t = field->Text();
    return t.isEmpty() ? whenEmpty : t.at(0);
}

} // namespace

frmAnaRentabilite::frmAnaRentabilite(QWidget* parent)
    : AnalysisListWindow(QStringLiteral("frmAnaRentabilite"), kTitreRenta, parent)
{
    build();
}

frmAnaRentabilite::~frmAnaRentabilite() = default;

void frmAnaRentabilite::build()
{
    const auto field = [&](int index, const char* caption, int type, const char* format, int nameWidth = -1,
                           int row = -1) {
        // Both pointers start null, so a field created without a name width stores a null in
        // Label; typeChanged tests for that before clearing a name.
        QLabel* texte = nullptr;
        QLabel* nom = nullptr;
        Saisie[size_t(index)] = addCriterion({index, QString::fromUtf8(caption), type, QString::fromUtf8(format),
                                              nameWidth, row, type != entry::TypeChoice},
                                             nameWidth >= 0 ? &nom : nullptr, &texte);
        Texte[size_t(index)] = texte;
        Label[size_t(index)] = nom;
    };
    field(kSuivi, "Suivi:", entry::TypeText, "A8 Car=M RCH", 200);
    field(kType, "Type d'analyse :", entry::TypeChoice, "&Globale;&Tranche;&Sous-tranche;&Ouvrage;#F");
    field(kTranches, "Tranches:", entry::TypeNumber, "N9.0 AFF=0: Plg=0->", 200);
    field(kAvancement, "Avancement:", entry::TypeChoice, "&Complet;&Facturé;&Spécifié;#F");
    field(kPourcentage, "", entry::TypeNumber, "N3.2 AFF=0: Plg=0->");
    QGridLayout* grid = criteriaGrid();
    const LayoutRows rows = addLayoutRows(grid, grid->rowCount(), kEditionRenta);
    Saisie[kParametrage] = rows.parametrage;
    Label[kParametrage] = rows.nom;
    Saisie[kSortie] = rows.sortie;
    addButtonBar({"&Quitter;Esc", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmAnaRentabilite* frmAnaRentabilite::ActiveForm(QWidget* parent)
{
    auto* form = new frmAnaRentabilite(parent);
    return openedOver(parent, form, form->charge(), form->Saisie[kSuivi]);
}

// Needs a default layout and at least one site. The layout is looked up first, before any field is
// filled.
bool frmAnaRentabilite::charge()
{
    const int numero = printing::LitParamDefaut(kEditionRenta);
    if (numero <= 0) {
        printing::AvertitAucunParametrage(kTitreRenta);
        return false;
    }
    bool opened = false;
    // Two results are combined at the end: handleErrors has to report success and the block has to
    // reach its last line, which the return for an empty site list prevents.
    const bool ok = handleErrors(QStringLiteral("Rentabilité (FL)"), [&] {
        showLayout(numero);
        Saisie[kType]->SetText(QStringLiteral("G"));
        Saisie[kAvancement]->SetText(QStringLiteral("C"));
        Saisie[kSortie]->SetText(QString(printing::SortieParDefaut()));
        // Called by hand so that the enabled states match the defaults just set: G closes the
        // tranche field and C closes the percentage.
        typeChanged();
        avancementChanged();
        bool sites = false;
        // Whether a row exists is all that matters, so one is enough; on an empty table the
        // callback does not run and sites stays false.
        dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT TOP 1 Code FROM Suivi"),
                      [&](const dao::RowReader&) { sites = true; });
        if (!sites) {
            AfficheMessage(QStringLiteral("!#Analyse impossible : la liste des suivis est vide."), kTitreRenta);
            return;
        }
        opened = true;
    });
    return placeLoaded(ok && opened);
}

// The tranche field serves one site and a detailed analysis only.
void frmAnaRentabilite::typeChanged()
{
    const QString type = Saisie[kType]->Text();
    // Remembered so that criterionLeft can tell a real change of type from merely passing through
    // the field.
    formerType_ = type;
    // A tranche number has a meaning only within one site and one type. Kept after a change, it
    // could select an unrelated row.
    Saisie[kTranches]->SetText(QString());
    if (Label[kTranches])
        Label[kTranches]->clear();
    Texte[kTranches]->setText(type == QLatin1String("O") ? QStringLiteral("Ouvrages:") : QStringLiteral("Tranches:"));
    // With a site entered, type T opens the field; type G, an empty type or a blank site closes
    // it. Lance relies on this state to decide whether the number counts.
    const bool enabled = !Saisie[kSuivi]->Text().trimmed().isEmpty() && type != QLatin1String("G") && !type.isEmpty();
    Saisie[kTranches]->setEnabled(enabled);
    Texte[kTranches]->setEnabled(enabled);
}

// Only S opens the percentage. Its value is not cleared for the other letters, and Lance passes it
// along with the letter.
void frmAnaRentabilite::avancementChanged()
{
    Saisie[kPourcentage]->setEnabled(Saisie[kAvancement]->Text() == QLatin1String("S"));
}

// Checks the typed site and shows its name. A blank code counts as found without a query and is
// shown as "Tous".
void frmAnaRentabilite::showSite()
{
    const QString code = Saisie[kSuivi]->Text().trimmed();
    QString libelle;
    bool found = code.isEmpty();
    // The code travels as a query parameter, so a quote in it stays part of the value.
    if (!code.isEmpty())
        dao::ReadRows(*companyDatabase(),
                      QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Libelle FROM Suivi WHERE Code = [pSuivi]"),
                      [&](const dao::RowReader& r) {
                          found = true;
                          libelle = r.Text(0);
                      },
                      {code});
    if (!found) {
        AfficheMessage(QStringLiteral("!#Ce suivi n'existe pas !"), kTitreRenta);
        // An unknown code gives way to the last one accepted, and the second pass shows the name
        // belonging to it. If that code was blank, the pass ends without a query.
        Saisie[kSuivi]->SetText(formerSite_);
        return showSite();
    }
    // Reached only for an accepted code; criterionLeft compares this member before and after the
    // call to detect a change.
    formerSite_ = code;
    Label[kSuivi]->setText(code.isEmpty() ? QStringLiteral("Tous") : libelle);
}

void frmAnaRentabilite::showTranche()
{
    // Blank or non-numeric text converts to 0, which stands for all tranches.
    const int code = Saisie[kTranches]->Text().trimmed().toInt();
    QString nom;
    if (code > 0)
        dao::ReadRows(*companyDatabase(),
                      QStringLiteral("PARAMETERS [pSuivi] Text, [pCode] Long; SELECT Nom FROM SuiviTranche"
                                     " WHERE CodeSuivi = [pSuivi] AND Code = [pCode]"),
                      [&](const dao::RowReader& r) { nom = r.Text(0); }, {Saisie[kSuivi]->Text().trimmed(), code});
    // A number that gives no name for this site is wiped, so that the field agrees with the "all"
    // label shown next.
    if (code > 0 && nom.isEmpty())
        Saisie[kTranches]->SetText(QString());
    // The wording follows the gender of the caption: "Tous" for ouvrages, "Toutes" for tranches.
    const QString tous = Saisie[kType]->Text() == QLatin1String("O") ? QStringLiteral("Tous") : QStringLiteral("Toutes");
    Label[kTranches]->setText(nom.isEmpty() ? tous : nom);
}

void frmAnaRentabilite::criterionEntered(int index)
{
    QString etat;
    if (index == kSuivi)
        etat = QStringLiteral("F4 : Sélection des suivis");
    else if (index == kParametrage)
        etat = QStringLiteral("F4 : Liste des paramétrages");
    // For the other fields the text is empty, which removes the hint left by the previous one.
    AfficheEtat(etat);
}

void frmAnaRentabilite::criterionLeft(int index)
{
    guard(" (SLF)", [&] {
        if (index == kSuivi) {
            // showSite may accept the code or restore the former one, so the change is judged by
            // what it leaves behind. Retyping the same site keeps the tranche, another site resets
            // it.
            const QString before = formerSite_;
            showSite();
            if (formerSite_ != before)
                typeChanged();
        } else if (index == kType && Saisie[kType]->Text() != formerType_) {
            typeChanged();
        } else if (index == kTranches) {
            showTranche();
        } else if (index == kAvancement) {
            avancementChanged();
        }
    });
}

void frmAnaRentabilite::criterionSearched(int index)
{
    guard(" (SR)", [&] {
        if (index == kSuivi)
            lists::OuvreListe(this, QStringLiteral("SUIVI"), this, QStringLiteral("Recherche"));
        else if (index == kParametrage)
            chooseLayout();
    });
}

void frmAnaRentabilite::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    guard(" (OLI)", [&] {
        if (TypeListe.compare(QLatin1String("SUIVI"), Qt::CaseInsensitive) == 0 && indexBouton == 0
            && FListe->EnregValide()) {
            // showSite runs before typeChanged because it may put the former code back, and
            // typeChanged reads the field to decide whether tranches can be entered.
            Saisie[kSuivi]->SetText(FListe->GetID().toString());
            showSite();
            typeChanged();
        }
    });
}

bool frmAnaRentabilite::Lance(QChar sortie)
{
    bool printed = false;
    guard(" (A)", [&] {
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        // A former print may have left this recordset open on the very table about to be prepared
        // again, so it is let go first.
        print_.reset();
        if (!CreeTableTemporaire(QStringLiteral("SysAnaRenta"), table_)) {
            AfficheMessage(QStringLiteral("!#Impossible de réaliser l'analyse.@Veuillez lancez une réorganisation des"
                                          " données."),
                           kTitreRenta);
            return;
        }
        analyses::ProfitabilityCriteria c;
        const QString site = Saisie[kSuivi]->Text().trimmed();
        // A blank field leaves the list of sites empty, the case labelled "Tous" in the window.
        if (!site.isEmpty())
            c.sites << site;
        c.type = letterOf(Saisie[kType], u'G');
        const int tranche = Saisie[kTranches]->Text().trimmed().toInt();
        // A number in a closed field is ignored, and so is 0. With tranche 3 entered in an open
        // field, the list holds just 3.
        if (Saisie[kTranches]->isEnabled() && tranche > 0)
            c.tranches << tranche;
        c.avancement = letterOf(Saisie[kAvancement], u'C');
        c.percentage = Saisie[kPourcentage]->valeur();
        // Without rows there is nothing to print: the status text is removed before the message
        // appears and the method returns false.
        if (analyses::analyseRentabilite(*companyDatabase(), table_, c) == 0) {
            AfficheEtat(QString());
            AfficheMessage(QStringLiteral("i#Aucune donnée ne correpond aux critères spécifiés."), kTitreRenta);
            return;
        }
        printEdition(kEditionRenta, kTitreRenta, Saisie[kSortie], sortie);
        printed = true;
    });
    // Placed after the block so that its early returns also clear the "Préparation" text.
    AfficheEtat(QString());
    return printed;
}

// The row the engine prints comes with its keys (site, tranche); the
// margins and gaps are worked out from that row of the work table.
QVariant frmAnaRentabilite::computed(int numero)
{
    // The function handed over reads a column by name from the row print_ stands on, so the caller
    // has to seek first. Without a recordset each column reads as 0.
    return analyses::valeurRentabilite(
        [&](const QString& name) { return print_ ? print_->Fields(name).Value().toDouble() : 0.0; }, numero);
}

QVariant frmAnaRentabilite::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (FAI)", [&] {
        if (Msg == printing::kCallPrintAgain) {
            const QString sortie = ARG.value(0).toString();
            // Starts over from the current fields, refilling the work table before printing.
            Lance(sortie.isEmpty() ? QChar() : sortie.at(0));
        } else if (Msg == printing::kCallEditionStart || Msg == printing::kCallEditionEnd) {
            // Dropped at both ends of an edition: at the start so that rows are read through a
            // fresh recordset, at the end so that the table is no longer held open.
            print_.reset();
        } else if (Msg == printing::kCallValue) {
            const QString key = ARG.value(0).toString().trimmed().toUpper();
            if (key == QLatin1String("NOMTABLE"))
                answer = table_;
            else if (key == QLatin1String("TYPEIMPRESSION"))
                answer = 0;
        } else if (Msg == printing::kCallHeading && ARG.size() >= 3 && !table_.isEmpty()) {
            // ARG holds the number of the figure, the site and the tranche, in that order: {4,
            // "A1", 2} asks for figure 4 of tranche 2 of site A1. Fewer arguments, or no table
            // yet, get no answer.
            const QString site = ARG.value(1).toString();
            const int tranche = ARG.value(2).toInt();
            if (!print_) {
                // Seek works only on a table-type recordset with a current index, hence
                // dbOpenTable and SetIndex before the first search. The keys below follow the
                // order of that index, site then tranche.
                print_ = companyDatabase()->OpenRecordset(table_, dao::dbOpenTable);
                print_->SetIndex(QStringLiteral("Code"));
            }
            print_->Seek(QStringLiteral("="), {site, tranche});
            // A row not found leaves the answer invalid rather than 0.
            if (!print_->NoMatch())
                answer = computed(ARG.value(0).toInt());
        }
    });
    return answer;
}

void frmAnaRentabilite::release()
{
    // The recordset goes before the DELETE, so the table is not emptied while still open here.
    print_.reset();
    if (!table_.isEmpty()) {
        try {
            companyDatabase()->Execute(QStringLiteral("DELETE FROM [%1]").arg(table_));
        } catch (const runtime::RuntimeError&) {
            // the next run empties it anyway
        }
    }
    if (loaded())
        EcritPositionFiche(this);
}
