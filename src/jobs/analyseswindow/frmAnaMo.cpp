/*
 * Takes a code, a date range and detail options, has the hours totalled into a work table and
 * prints that table through one of two editions. The flag byEmployee_, set at construction,
 * selects the captions, the edition, the list opened on F4 and the table that must not be empty.
 * Lance copies the Saisie fields into a LabourAnalysisRequest and fills workTable_; the print
 * engine then asks for that name and for the options through FROMZUVIMPR. Several chosen codes
 * live in chosen_ beside the code field, and after a list choice at most one of the two is filled.
 */
#include "jobs/analyseswindow/frmAnaMo.h"

#include "jobs/analyses/LabourAnalysis.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"

#include "core/format/Dates.h"
#include "core/forms/Periode.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "core/tables/WorkstationTables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/entry/EntryFormat.h"
#include "printing/engine/PrintEngine.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layoutfield/LayoutField.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

namespace {

const QString kTitle = QStringLiteral("Analyse de la main d'oeuvre");

} // namespace

frmAnaMo::frmAnaMo(bool byEmployee, QWidget* parent)
    : AnalysisListWindow(QStringLiteral("frmAnaMo"),
                         kTitle + (byEmployee ? QStringLiteral(" par salarié") : QStringLiteral(" par chantier")),
                         parent),
      byEmployee_(byEmployee)
{
    QGridLayout* grid = criteriaGrid();
    Saisie[Code] = addCriterion({Code, byEmployee ? QStringLiteral("Salarié:") : QStringLiteral("Suivi:"),
                                 entry::TypeText, byEmployee ? QStringLiteral("4;G;M;B;>0;R") : QStringLiteral("8;M;R"),
                                 180},
                                &Label0);
    Saisie[Debut] = addCriterion({Debut, QStringLiteral("Date de début :"), entry::TypeDate, QStringLiteral("D RCH")});
    Saisie[Fin] = addCriterion({Fin, QStringLiteral("Date de fin :"), entry::TypeDate, QStringLiteral("D RCH")});
    Saisie[DetailAutre] = addCriterion({DetailAutre,
                                        byEmployee ? QStringLiteral("Détail par suivi:")
                                                   : QStringLiteral("Détail par salarié:"),
                                        entry::TypeChoice, QStringLiteral("&Oui;&Non;#F")});
    Saisie[DetailDate] = addCriterion(
        {DetailDate, QStringLiteral("Détail par date:"), entry::TypeChoice, QStringLiteral("&Oui;&Non;#F")});
    Saisie[TypePeriode] = addCriterion({TypePeriode, QStringLiteral("Type de période:"), entry::TypeChoice,
                                        QStringLiteral("&Jour;&Semaine;&Mois;#F")});
    // rowCount() is read only now, after the criteria were added, so that the layout and output
    // rows come below them.
    const LayoutRows rows = addLayoutRows(grid, grid->rowCount(), editionType());
    Saisie[Parametrage] = rows.parametrage;
    Saisie[Sortie] = rows.sortie;
    addButtonBar({"&Quitter;Esc", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmAnaMo::~frmAnaMo() = default;

// The same name selects the layout rows, the default layout read in load() and the edition printed
// by Lance, so all three have to go through this method.
QString frmAnaMo::editionType() const
{
    return byEmployee_ ? QStringLiteral("AnaMo") : QStringLiteral("AnaMoCht");
}

frmAnaMo* frmAnaMo::ActiveForm(QWidget* F, const QString& TypeEdition)
{
    // Blanks and case are ignored: " salari" also opens the analysis per employee.
    auto* form = new frmAnaMo(TypeEdition.trimmed().toUpper() == QLatin1String("SALARI"), F);
    // load() runs as an argument, so the defaults are set and a refusal has been shown before
    // openedOver receives the result.
    return openedOver(F, form, form->load(), form->Saisie[Code]);
}

bool frmAnaMo::load()
{
    const int numero = printing::LitParamDefaut(editionType());
    if (numero == 0) {
        printing::AvertitAucunParametrage(windowTitle());
        return false;
    }
    // Stays false unless the block below runs to its last line, so an early return refuses the
    // window.
    bool opened = false;
    guard(" (FL)", [&] {
        showLayout(numero);
        Saisie[Sortie]->SetText(QString(printing::SortieParDefaut()));
        const QDate today = QDate::currentDate();
        // The period runs from the first of the current month to today: opened on 17 May, it
        // proposes 1 May to 17 May.
        Saisie[Debut]->setDateValue(QDate(today.year(), today.month(), 1));
        Saisie[Fin]->setDateValue(today);
        // The fields hold the letter of the choice, N for "Non" and J for "Jour"; Lance compares
        // these same letters.
        Saisie[DetailAutre]->SetText(QStringLiteral("N"));
        Saisie[DetailDate]->SetText(QStringLiteral("N"));
        Saisie[TypePeriode]->SetText(QStringLiteral("J"));
        // Count(*) yields one row even on an empty table, so the test has to be on the value and
        // not on whether the callback ran.
        int count = 0;
        dao::ReadRows(*companyDatabase(),
                      byEmployee_ ? QStringLiteral("SELECT Count(*) FROM Salarie")
                                  : QStringLiteral("SELECT Count(*) FROM Suivi"),
                      [&](const dao::RowReader& r) { count = r.Int(0); });
        if (count == 0) {
            AfficheMessage(QStringLiteral("!#Analyse impossible : la liste des ") +
                               (byEmployee_ ? QStringLiteral("salariés") : QStringLiteral("suivis")) +
                               QStringLiteral(" vide."),
                           windowTitle());
            return;
        }
        opened = true;
    });
    return placeLoaded(opened);
}

// The result turns true only once printEdition has returned; a refused table or an analysis
// without rows leaves it false.
bool frmAnaMo::Lance(QChar sortie)
{
    bool printed = false;
    guard(" (A)", [&] {
        // The period is checked before the work table is touched, and the dates are read from the
        // fields only afterwards, so the request carries them as the check left them.
        VerifiePeriode(Saisie[Debut], Saisie[Fin]);
        // Lives to the end of the block, so the early returns and an exception end the busy state
        // too.
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        if (!CreeTableTemporaire(QStringLiteral("SysAnaMo"), workTable_)) {
            AfficheMessage(QStringLiteral("!#Impossible de réaliser l'analyse.@Veuillez lancez une réorganisation des"
                                          " données."),
                           windowTitle());
            return;
        }
        analyses::LabourAnalysisRequest request;
        request.byEmployee = byEmployee_;
        // A typed code wins over the list choice. With neither, the request goes out with an empty
        // list of codes.
        const QString code = Saisie[Code]->Text().trimmed();
        if (!code.isEmpty())
            request.codes = {code};
        else
            request.codes = chosen_;
        request.start = Saisie[Debut]->dateValue();
        request.end = Saisie[Fin]->dateValue();
        // Only "O" asks for the split; "N" or an empty field leaves it off.
        request.splitOther = Saisie[DetailAutre]->Text() == QLatin1String("O");
        request.splitDate = Saisie[DetailDate]->Text() == QLatin1String("O");
        const QString type = Saisie[TypePeriode]->Text();
        // at(0) must not be called on an empty string, hence the fallback to J, the same default
        // as in load().
        request.periodType = type.isEmpty() ? QLatin1Char('J') : type.at(0);
        // Zero means that nothing was written for these criteria, and the run stops before an
        // empty edition is printed.
        if (analyses::fillLabourAnalysis(*companyDatabase(), workTable_, request) == 0) {
            AfficheMessage(QStringLiteral("i#Aucune donnée ne correpond aux critères spécifiés."), windowTitle());
            return;
        }
        printEdition(editionType(), kTitle, Saisie[Sortie], sortie, QChar());
        printed = true;
    });
    return printed;
}

// Answers the print engine by message number: 3 asks for a date, 2 for a named value, 11 for
// another run. A question not recognised here gets an invalid QVariant.
QVariant frmAnaMo::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (LI)", [&] {
        const QVariant question = ARG.value(0);
        if (Msg == 3) {
            // 1 is the start and 2 the end of the period, given as text such as "17/05/2024". An
            // argument that is not a number converts to 0 and gets no answer.
            const int which = question.toInt();
            if (which == 1 || which == 2)
                answer = Saisie[which == 1 ? Debut : Fin]->dateValue().toString(QStringLiteral("dd/MM/yyyy"));
        } else if (Msg == 2) {
            // Keys are compared in upper case and without outer blanks. DETAILSUI and DETAILSAL
            // read the same field, because the "other" dimension is the site in one analysis and
            // the employee in the other.
            const QString key = question.toString().trimmed().toUpper();
            if (key == QLatin1String("NOMTABLE"))
                answer = workTable_;
            else if (key == QLatin1String("DETAILSUI") || key == QLatin1String("DETAILSAL"))
                answer = Saisie[DetailAutre]->Text() == QLatin1String("O");
            else if (key == QLatin1String("DETAILDATE"))
                answer = Saisie[DetailDate]->Text() == QLatin1String("O");
        } else if (Msg == 11) {
            // A new run refills the table from the fields as they stand now, so criteria changed
            // since the last print take effect.
            const QString output = question.toString();
            Lance(output.isEmpty() ? QChar() : output.at(0));
        }
    });
    return answer;
}

void frmAnaMo::criterionSearched(int index)
{
    if (index != Code)
        return;
    guard(" (SK)", [this] {
        lists::ListOptions options;
        if (byEmployee_)
            options.titre = QStringLiteral("Sélection des salariés");
        // The type passed here has to match the one FromZUVListe tests, or the choice made in the
        // list would be ignored.
        lists::OuvreListe(this, byEmployee_ ? QStringLiteral("SALARI") : QStringLiteral("SUIVI"), this,
                          QStringLiteral("Selection"), options);
    });
}

void frmAnaMo::searchFocused(QWidget* focus, bool)
{
    if (focus == Saisie[Code])
        criterionSearched(Code);
}

// Leaving the field blank keeps chosen_, so passing through it after a multiple choice loses
// nothing.
void frmAnaMo::criterionLeft(int index)
{
    // A code typed replaces the codes chosen in the list.
    if (index == Code && !Saisie[Code]->Text().trimmed().isEmpty())
        chosen_.clear();
}

void frmAnaMo::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton != 1 ||
        TypeListe != (byEmployee_ ? QLatin1String("SALARI") : QLatin1String("SUIVI")))
        return;
    guard(" (ZL)", [&] {
        // One code goes into the field as if typed; any other number goes to chosen_, so an empty
        // choice also drops the former one.
        const QStringList codes = chosenCodes(FListe);
        if (codes.size() == 1) {
            chosen_.clear();
            Saisie[Code]->SetText(codes.first());
            Label0->clear();
            return;
        }
        chosen_ = codes;
        // The field has to be blank, since Lance prefers its text to chosen_.
        Saisie[Code]->SetText(QString());
        // Up to three codes are shown: A, B, C, D gives "A, B, C ...", while A, B, C has no dots.
        Label0->setText(codes.mid(0, 3).join(QStringLiteral(", ")) +
                        (codes.size() > 3 ? QStringLiteral(" ...") : QString()));
    });
}

void frmAnaMo::release()
{
    // The name is empty when no run took place, and then there is nothing to delete. A failing
    // delete must not stop the position from being saved below.
    if (!workTable_.isEmpty()) {
        try {
            companyDatabase()->Execute(QStringLiteral("DELETE FROM [%1]").arg(workTable_));
        } catch (const runtime::RuntimeError&) {
            // the next run empties it anyway
        }
    }
    if (loaded())
        EcritPositionFiche(this);
}
