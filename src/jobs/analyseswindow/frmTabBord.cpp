/*
 * Prints a one-page summary of a period: the user picks two dates, a layout and an output, and the
 * print engine then asks this window for its lines and values. Lance gathers the figures once into
 * figures_, and the engine's calls to FROMZUVIMPR walk through that copy with two cursors,
 * estimatesRead_ and kind_, while running_ adds up the estimates handed out. A copy start must
 * come first to reset these three; then a line question moves a cursor, and value answers for the
 * line the cursor has just passed.
 */
#include "jobs/analyseswindow/frmTabBord.h"

#include "company/format/ValueFormat.h"
#include "core/format/Dates.h"
#include "core/forms/Periode.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "jobs/analyseswindow/AnalysisCurrency.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutfield/LayoutField.h"
#include "security/rights/Works.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>

namespace {

const QString kTitreTabBord = QStringLiteral("Tableau de bord");
const QString kEditionTabBord = QStringLiteral("TABBORD");

} // namespace

frmTabBord::frmTabBord(QWidget* parent)
    : AnalysisWindowFrame(QStringLiteral("frmTabBord"), kTitreTabBord, parent)
{
    Saisie[kDebut] = addCriterion({kDebut, QStringLiteral("Date de début:"), entry::TypeDate, QStringLiteral("D RCH")});
    Saisie[kFin] = addCriterion({kFin, QStringLiteral("Date de fin:"), entry::TypeDate, QStringLiteral("D RCH")});
    QGridLayout* grid = criteriaGrid();
    // The layout and output rows go in at rowCount(), so they land below the two dates added
    // before them.
    const LayoutRows rows = addLayoutRows(grid, grid->rowCount(), kEditionTabBord);
    Saisie[kParametrage] = rows.parametrage;
    Saisie[kSortie] = rows.sortie;
    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmTabBord::~frmTabBord() = default;

frmTabBord* frmTabBord::ActiveForm(QWidget* parent)
{
    auto* form = new frmTabBord(parent);
    return openedOver(parent, form, form->charge(), form->Saisie[kDebut]);
}

bool frmTabBord::charge()
{
    // The outcome is kept because release ends the registered work only when access was granted
    // here.
    registered_ = security::VerifieDroitAcces(kDroit);
    if (!registered_)
        return false;
    const int numero = printing::LitParamDefaut(kEditionTabBord);
    if (numero <= 0) {
        printing::AvertitAucunParametrage(kTitreTabBord);
        return false;
    }
    const bool ok = handleErrors(QStringLiteral("Tableau de bord (FL)"), [&] {
        const QDate today = QDate::currentDate();
        // The proposed period runs from the first of the month to today: opened on 17 March, it
        // shows 1 March to 17 March.
        Saisie[kDebut]->setDateValue(QDate(today.year(), today.month(), 1));
        Saisie[kFin]->setDateValue(today);
        showLayout(numero);
        Saisie[kSortie]->SetText(QString(printing::SortieParDefaut()));
    });
    return placeLoaded(ok);
}

// The status panel speaks of this window's fields only while it is active.
void frmTabBord::changeEvent(QEvent* e)
{
    AnalysisWindowFrame::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        AfficheEtat(QString());
}

void frmTabBord::criterionEntered(int index)
{
    AfficheEtat(index == kDebut || index == kFin ? QStringLiteral("F4 : Calendrier") : QString());
}

void frmTabBord::criterionSearched(int index)
{
    guard(" (SR)", [&] {
        if (index == kDebut)
            frmCalendrier::PopupCalendrier(this, Saisie[kDebut], Saisie[kFin]);
        else if (index == kFin)
            frmCalendrier::PopupCalendrier(this, Saisie[kFin]);
        else if (index == kParametrage)
            chooseLayout();
    });
}

// F4 typed in a criterion, as its search icon.
void frmTabBord::searchFocused(QWidget* focus, bool)
{
    searchIn(Saisie, focus);
}

bool frmTabBord::Lance(QChar sortie)
{
    bool printed = false;
    guard(" (BC)", [&] {
        VerifiePeriode(Saisie[kDebut], Saisie[kFin]);
        // Lives until the lambda ends, so it covers both the gathering and the printing and also
        // ends on the early return below.
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        figures_ = analyses::dashboardFigures(*companyDatabase(), Saisie[kDebut]->dateValue(),
                                           Saisie[kFin]->dateValue(), companyCurrency());
        if (figures_.devis.isEmpty() && figures_.factures[0].count == 0 && figures_.factures[1].count == 0) {
            AfficheMessage(QStringLiteral("i#Aucun enregistrement ne correspond@à l'intervalle de dates spécifié."),
                           QStringLiteral("Information"));
            return;
        }
        printEdition(kEditionTabBord, windowTitle(), Saisie[kSortie], sortie);
        // Set once printEdition has returned, so an error on the way leaves false as the result.
        printed = true;
    });
    AfficheEtat(QString());
    return printed;
}

// Maps a layout field number to a figure: 1 to 12 the current estimate line, 13 to 24 the current
// invoice or credit note line, 25 and 26 the period, 100 to 110 the running totals of the
// estimates, 111 to 121 invoices less credit notes. A number outside these ranges, or one whose
// line is not there, gives an empty value.
QVariant frmTabBord::value(int numero) const
{
    // The blocks of seven amounts share one order, so subtracting a block's first number gives the
    // index: 6 - 3 and 18 - 15 both give 3, the ht amount.
    const auto sumsValue = [](const analyses::DashboardSums& s, int i) -> QVariant {
        switch (i) {
        case 0: return s.deb;
        case 1: return s.pr;
        case 2: return s.pv;
        case 3: return s.ht;
        case 4: return s.htNet;
        case 5: return s.tva;
        default: return s.ttc;
        }
    };
    // The cursor has already moved past the line being printed, hence the - 1: after the first
    // estimate it is 1 and the line is devis[0]. At 0 no line has been read yet.
    const analyses::DashboardSums* line =
        estimatesRead_ > 0 && estimatesRead_ <= figures_.devis.size() ? &figures_.devis[estimatesRead_ - 1].sums
                                                                        : nullptr;
    // kind_ is -1 before the first question and can pass 1 after the last; both cases give no line
    // instead of an index outside the array.
    const analyses::DashboardSums* kind = kind_ == 0 || kind_ == 1 ? &figures_.factures[size_t(kind_)] : nullptr;
    // Credit notes are added with factor -1: 1000 invoiced and 200 credited give 800.
    analyses::DashboardSums net = figures_.factures[0];
    net.add(figures_.factures[1], -1);
    if (numero == 1 && line)
        return line->count;
    if (numero == 2 && line)
        return FormateValeurEdition(figures_.devis[estimatesRead_ - 1].state, QStringLiteral("{ETATDEVIS}"));
    if (numero >= 3 && numero <= 9 && line)
        return sumsValue(*line, numero - 3);
    if (numero >= 10 && numero <= 12 && line)
        return line->margins()[size_t(numero - 10)];
    if (numero == 13 && kind)
        return kind->count;
    if (numero == 14 && kind)
        return kind_ == 0 ? QStringLiteral("Facture") : QStringLiteral("Avoir");
    if (numero >= 15 && numero <= 21 && kind)
        return sumsValue(*kind, numero - 15);
    if (numero >= 22 && numero <= 24 && kind)
        return kind->margins()[size_t(numero - 22)];
    if (numero == 25)
        return Saisie[kDebut]->dateValue();
    if (numero == 26)
        return Saisie[kFin]->dateValue();
    if (numero == 100)
        return running_.count;
    if (numero >= 101 && numero <= 107)
        return sumsValue(running_, numero - 101);
    if (numero >= 108 && numero <= 110)
        return running_.margins()[size_t(numero - 108)];
    if (numero == 111)
        return net.count;
    if (numero >= 112 && numero <= 118)
        return sumsValue(net, numero - 112);
    if (numero >= 119 && numero <= 121)
        return net.margins()[size_t(numero - 119)];
    return QVariant();
}

QVariant frmTabBord::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (BC)", [&] {
        // Without this reset a second copy would find the estimates used up and the running totals
        // already filled.
        if (Msg == printing::kCallCopyStart) {
            estimatesRead_ = 0;
            kind_ = -1;
            running_ = analyses::DashboardSums();
        } else if (Msg == printing::kCallValue) {
            const QString question = ARG.value(0).toString().trimmed().toUpper();
            if (question == QLatin1String("DEVIS")) {
                if (estimatesRead_ >= figures_.devis.size()) {
                    answer = false;
                    return;
                }
                // Adds the line and moves on in one step: with three estimates the first question
                // adds devis[0] and leaves the cursor at 1, and the fourth is answered false
                // above.
                running_.add(figures_.devis[estimatesRead_++].sums);
                answer = true;
            } else if (question == QLatin1String("FACTURE")) {
                // Goes from -1 to 0 for invoices, then to 1 for credit notes. The bound is tested
                // before the array is read, so a third question does not index past its end.
                ++kind_;
                answer = kind_ <= 1 && figures_.factures[size_t(kind_)].count > 0;
            }
        } else if (Msg == printing::kCallHeading) {
            answer = value(ARG.value(0).toInt());
        } else if (Msg == printing::kCallPrintAgain) {
            const QString sortie = ARG.value(0).toString();
            // An empty output becomes a null QChar, the same as calling Lance without an argument.
            // The figures are gathered again from the dates now in the fields.
            Lance(sortie.isEmpty() ? QChar() : sortie.at(0));
        }
    });
    return answer;
}

void frmTabBord::release()
{
    if (loaded())
        EcritPositionFiche(this);
    if (registered_)
        security::TravailExclusifEnCours(kDroit);
}
