/*
 * Runs the consumption analysis from a window and prints its result. charge sets the defaults at
 * opening; typeChanged and niveauChanged then keep the dependent fields in step when criterionLeft
 * or a list choice calls them. run creates a work table, has analyseConsumption fill it and starts
 * the print, for which FROMZUVIMPR supplies the table name and headings. release empties the
 * table.
 */
#include "jobs/analyseswindow/frmAnaConso.h"

#include "jobs/analyses/ConsumptionAnalysis.h"

#include "core/format/Dates.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/WorkstationTables.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/entry/EntryFormat.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutfield/LayoutField.h"
#include "security/rights/Works.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

namespace {

const QString kTitreAna = QStringLiteral("Analyse des consommations");
const QString kGlobale = QStringLiteral("AnaConso");
const QString kHistorique = QStringLiteral("AnaConsoD");
// A choice field holds the letter marked with & in its format, in capitals. The code sets and
// compares those letters, so a format and the tests on it must change together.
const QString kChoixGlobale = QStringLiteral("&Facultatives;&Obligatoires;#F");
const QString kChoixPeriode = QStringLiteral("&Jour;&Semaine;&Mois;#F");

// Falls back to defaut on an empty field, since at(0) needs at least one character.
QChar lettre(const ctl::StdSais* field, QChar defaut)
{
    const QString t = field->Text();
    return t.isEmpty() ? defaut : t.at(0);
}

} // namespace

frmAnaConso::frmAnaConso(QWidget* parent) : AnalysisListWindow(QStringLiteral("frmAnaConso"), kTitreAna, parent)
{
    build();
}

frmAnaConso::~frmAnaConso() = default;

void frmAnaConso::build()
{
    const auto field = [&](int index, const char* caption, int type, const char* format) {
        QLabel* texte = nullptr;
        Saisie[size_t(index)] = addCriterion({index, QString::fromUtf8(caption), type, QString::fromUtf8(format), -1,
                                              -1, type != entry::TypeChoice},
                                             nullptr, &texte);
        Texte[size_t(index)] = texte;
    };
    field(kSuivi, "Suivi:", entry::TypeText, "A8 Car=M RCH");
    field(kDebut, "Date de début :", entry::TypeDate, "D RCH");
    field(kFin, "Date de fin :", entry::TypeDate, "D RCH");
    field(kType, "Type d'analyse :", entry::TypeChoice, "&Globale;&Historique;#F");
    field(kOption, "Consommations:", entry::TypeChoice, "&Facultatives;&Obligatoires;#F");
    field(kNiveau, "Analyse détaillée:", entry::TypeChoice, "&Non;par &tranche;par &sous-tranche;par &ouvrage;#F");
    field(kTranches, "Tranches:", entry::TypeText, "A8 Car=M RCH");
    field(kInfo, "Information:", entry::TypeText, "A50 Car=m RCH");
    QGridLayout* grid = criteriaGrid();
    const LayoutRows rows = addLayoutRows(grid, grid->rowCount(), kGlobale);
    Saisie[kParametrage] = rows.parametrage;
    NomParametrage = rows.nom;
    Saisie[kSortie] = rows.sortie;
    // The order matters: Bouton_Click validates on index 1 and closes on the other.
    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmAnaConso* frmAnaConso::ActiveForm(QWidget* parent)
{
    auto* form = new frmAnaConso(parent);
    // charge is evaluated as an argument, so the window is filled or refused before openedOver
    // starts.
    return openedOver(parent, form, form->charge(), form->Saisie[kSuivi]);
}

// Gives false when the right is refused, when neither edition has a layout or when no site exists.
bool frmAnaConso::charge()
{
    // Remembered for release, which makes its security call only when the right was granted.
    registered_ = security::VerifieDroitAcces(kDroit);
    if (!registered_)
        return false;
    const int globale = printing::LitParamDefaut(kGlobale);
    const int historique = printing::LitParamDefaut(kHistorique);
    if (globale <= 0 && historique <= 0) {
        printing::AvertitAucunParametrage(QStringLiteral("Analyse des fournitures"));
        return false;
    }
    return load(QStringLiteral("Analyse (FL)"), [&] {
        bool sites = false;
        dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT TOP 1 Code FROM Suivi"),
                      [&](const dao::RowReader&) { sites = true; });
        if (!sites) {
            AfficheMessage(QStringLiteral("!#Analyse impossible : la liste des suivis est vide."), kTitreAna);
            return false;
        }
        const QDate today = QDate::currentDate();
        Saisie[kDebut]->setDateValue(QDate(today.year(), today.month(), 1));
        Saisie[kFin]->setDateValue(today);
        // Starts on a kind that has a layout, global first, and locks the field when the other has
        // none; typeChanged(false) below therefore finds a layout.
        Saisie[kType]->SetText(globale > 0 ? QStringLiteral("G") : QStringLiteral("H"));
        Saisie[kType]->setEnabled(globale > 0 && historique > 0);
        Saisie[kNiveau]->SetText(QStringLiteral("N"));
        // These two set the former values, labels and dependent fields from the kind and level, so
        // they must follow both SetText calls.
        typeChanged(false);
        niveauChanged();
        Saisie[kSortie]->SetText(QString(printing::SortieParDefaut()));
        return true;
    });
}

// The edition, its layout and the choices of field 4 follow the kind of
// analysis; false when the new edition has no layout (the old kind back).
void frmAnaConso::typeChanged(bool askLayout)
{
    const bool histo = Saisie[kType]->Text() == QLatin1String("H");
    const QString edition = histo ? kHistorique : kGlobale;
    const int numero = printing::LitParamDefaut(edition);
    // Tested before anything changes: a refused kind leaves edition_, the layout and the labels as
    // they were, and putting formerType_ back keeps criterionLeft from seeing a change again.
    if (numero <= 0 && askLayout) {
        printing::AvertitAucunParametrage(QStringLiteral("Analyse des fournitures"));
        Saisie[kType]->SetText(formerType_);
        Saisie[kType]->setFocus();
        return;
    }
    edition_ = edition;
    setLayoutType(edition_);
    if (numero > 0)
        showLayout(numero);
    formerType_ = Saisie[kType]->Text();
    Texte[kOption]->setText(histo ? QStringLiteral("Type de période:") : QStringLiteral("Consommations:"));
    // The format goes first, as the letter set next must belong to the new choices: J exists only
    // among the periods.
    Saisie[kOption]->setFormat(histo ? kChoixPeriode : kChoixGlobale);
    Saisie[kOption]->SetText(histo ? QStringLiteral("J") : QStringLiteral("F"));
}

void frmAnaConso::niveauChanged()
{
    const QString n = Saisie[kNiveau]->Text();
    formerNiveau_ = n;
    Saisie[kTranches]->SetText(QString());
    Texte[kTranches]->setText(n == QLatin1String("O") ? QStringLiteral("Ouvrages:") : QStringLiteral("Tranches:"));
    // Open only with a site and a level other than N; run ignores the field while it is closed.
    Saisie[kTranches]->setEnabled(!Saisie[kSuivi]->Text().trimmed().isEmpty() && n != QLatin1String("N")
                                  && !n.isEmpty());
}

void frmAnaConso::criterionLeft(int index)
{
    // Kind and level act only when they differ from their former value. The site has no former
    // value kept, so leaving it refreshes the tranche field each time, which also empties it.
    guard(" (SLF)", [&] {
        if (index == kType && Saisie[kType]->Text() != formerType_)
            typeChanged(true);
        else if (index == kNiveau && Saisie[kNiveau]->Text() != formerNiveau_)
            niveauChanged();
        else if (index == kSuivi)
            niveauChanged();
    });
}

void frmAnaConso::criterionSearched(int index)
{
    QWidget* focus = index >= 0 && index < kChamps ? Saisie[size_t(index)] : nullptr;
    guard(" (SR)", [&] {
        if (focus == Saisie[kSuivi]) {
            lists::OuvreListe(this, QStringLiteral("SUIVI"), this, QStringLiteral("Recherche"));
        } else if (focus == Saisie[kDebut]) {
            frmCalendrier::PopupCalendrier(this, Saisie[kDebut], Saisie[kFin]);
        } else if (focus == Saisie[kFin]) {
            frmCalendrier::PopupCalendrier(this, Saisie[kFin]);
        } else if (focus == Saisie[kInfo]) {
            lists::DefListe def;
            def.typeListe = QStringLiteral("SUIVINFOS");
            def.table = QStringLiteral("SuiviConsoInfo");
            def.boutons = QStringLiteral("1,&Fermer,Ech,") + QString::number(27) + QStringLiteral(", 2")
                          + QStringLiteral(";0,&Valider,Ent,") + QString::number(13) + QStringLiteral(", 1");
            def.sqlDefaut = QStringLiteral("SELECT DISTINCT SuiviConsoInfo.CodeInfo, SuiviConsoInfo.Info FROM SuiviConsoInfo");
            def.feuille = this;
            def.titre = QStringLiteral("Informations des suivis");
            def.simple = true;
            lists::InitialiseListe(this, def);
        } else if (focus == Saisie[kParametrage]) {
            chooseLayout();
        }
    });
}

void frmAnaConso::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    guard(" (OLI)", [&] {
        if (TypeListe.compare(QLatin1String("SUIVI"), Qt::CaseInsensitive) == 0) {
            if (indexBouton == 0 && FListe->EnregValide()) {
                Saisie[kSuivi]->SetText(FListe->GetID().toString());
                // The site was set here rather than typed, so the tranche field is refreshed at
                // once instead of waiting for criterionLeft.
                niveauChanged();
            }
        } else if (TypeListe.compare(QLatin1String("SUIVINFOS"), Qt::CaseInsensitive) == 0) {
            if (indexBouton == 0 && FListe->EnregValide())
                Saisie[kInfo]->SetText(FListe->valeur(QStringLiteral("Info")).toString());
            FListe->close();
        }
    });
}

// Does the whole job each time, for a first print as for a reprint, from the fields as they stand
// at that moment.
void frmAnaConso::run(QChar output)
{
    guard(" (A)", [&] {
        QDate debut = Saisie[kDebut]->dateValue();
        QDate fin = Saisie[kFin]->dateValue();
        // Reversed dates are swapped and shown again in the fields, because FROMZUVIMPR reads the
        // heading dates from there. With a date missing there is no order to restore.
        if (debut.isValid() && fin.isValid() && debut > fin) {
            std::swap(debut, fin);
            Saisie[kDebut]->setDateValue(debut);
            Saisie[kFin]->setDateValue(fin);
        }
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        const bool histo = Saisie[kType]->Text() == QLatin1String("H");
        // Each kind has its own table model, so the choice here must agree with c.type below.
        // table_ is kept for the print and for release.
        if (!CreeTableTemporaire(histo ? QStringLiteral("SysAnaConsoHisto") : QStringLiteral("SysAnaConso"), table_)) {
            AfficheMessage(QStringLiteral("!#Impossible de réaliser l'analyse.@Veuillez lancez une réorganisation des "
                                          "données."),
                           windowTitle());
            return;
        }
        analyses::ConsumptionCriteria c;
        const QString site = Saisie[kSuivi]->Text().trimmed();
        if (!site.isEmpty())
            c.sites << site;
        c.debut = debut;
        c.fin = fin;
        c.type = histo ? u'H' : u'G';
        c.option = lettre(Saisie[kOption], histo ? u'J' : u'F');
        c.niveau = lettre(Saisie[kNiveau], u'N');
        const QString tranche = Saisie[kTranches]->Text().trimmed();
        // One number at most goes in: "12" gives 12, and text that is not a number gives 0.
        if (Saisie[kTranches]->isEnabled() && !tranche.isEmpty())
            c.tranches << tranche.toInt();
        c.info = Saisie[kInfo]->Text();
        // With no row written the print is not started, and the status text set above is cleared.
        if (analyses::analyseConsumption(*companyDatabase(), table_, c) == 0) {
            AfficheEtat(QString());
            AfficheMessage(QStringLiteral("i#Aucune donnée ne correpond aux critères spécifiés."), windowTitle());
            return;
        }
        printEdition(edition_, windowTitle(), Saisie[kSortie], output);
    });
}

// Answers the print engine. A reprint runs the analysis again, headings are asked by number (1 and
// 2 the dates, 3 the option letter) and values by name. An invalid QVariant means there is no
// answer.
QVariant frmAnaConso::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    if (Msg == printing::kCallPrintAgain) {
        const QString sortie = ARG.value(0).toString();
        run(sortie.isEmpty() ? QChar() : sortie.at(0));
        return QVariant();
    }
    const QString question = ARG.value(0).toString().toUpper();
    if (Msg == printing::kCallHeading) {
        const int n = ARG.value(0).toInt();
        if (n == 1)
            return Saisie[kDebut]->dateValue();
        if (n == 2)
            return Saisie[kFin]->dateValue();
        if (n == 3)
            return Saisie[kOption]->Text();
        return QVariant();
    }
    if (Msg == printing::kCallValue) {
        if (question == QLatin1String("NOMTABLE"))
            return table_;
        // Missing arguments become an empty text and 0, as value gives an invalid QVariant past
        // the end of the list.
        if (question == QLatin1String("LIBELLEDECALE"))
            return analyses::indentedLabel(ARG.value(1).toString(), ARG.value(2).toInt());
    }
    return QVariant();
}

// Empties the work table rather than dropping it. The name is blank when no run has set one, and a
// failed delete must not stop the security call that follows.
void frmAnaConso::release()
{
    try {
        if (!table_.isEmpty())
            companyDatabase()->Execute(QStringLiteral("DELETE FROM ") + table_);
    } catch (...) {
        // The table is emptied again by the next run.
    }
    if (registered_)
        security::TravailExclusifEnCours(kDroit);
}
