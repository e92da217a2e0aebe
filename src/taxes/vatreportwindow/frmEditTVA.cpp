/*
 * Gathers the VAT type, period, layout and output for an edition of type TVAENC and launches it.
 * Charge fills the criteria with defaults and builds answers_, the object that computes the
 * report's values. Validating checks the period, prepares the work tables, copies the criteria
 * into answers_ and hands the print engine a description naming this window as its Feuille.
 * Requests for values come back through FROMZUVIMPR, which passes them on to answers_, so that
 * object has to live until the printing is over. release prepares the work tables once more and
 * drops answers_.
 */
#include "taxes/vatreportwindow/frmEditTVA.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/services/FinanceLink.h"
#include "core/format/Dates.h"
#include "core/forms/Periode.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "printing/ChercheParamEdition.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace {

const QString kCaption = QStringLiteral("Edition TVA sur encaissements / décaissements");
const QString kTypeEdition = QStringLiteral("TVAENC");
constexpr int kRight = 83;
// Index 3 has no field, so Saisie[3] stays null and a loop over the array has to test for it.
enum Field { TypeTva = 0, Debut = 1, Fin = 2, Parametrage = 4, Sortie = 5 };

} // namespace

frmEditTVA::frmEditTVA(QWidget* parent) : printing::CriteriaWindow(QStringLiteral("FrmEditTVA"), QString(), parent)
{
    setKeys({Qt::KeyboardModifierMask, true});
    build();
    followFields(Saisie);
}

frmEditTVA::~frmEditTVA() = default;

void frmEditTVA::addField(int index, const QString& caption, int type, const QString& format)
{
    Saisie[size_t(index)] = addCriterion({index, caption, type, format});
}

void frmEditTVA::build()
{
    QGridLayout* grid = criteriaGrid();
    addField(TypeTva, QStringLiteral("Type TVA :"), entry::TypeChoice,
             QStringLiteral("&Collectée;&Déductible;Collecté&e/Déductible;#F"));
    addField(Debut, QStringLiteral("Date de début :"), entry::TypeDate, QStringLiteral("D RCH Obl=N "));
    addField(Fin, QStringLiteral("Date de fin :"), entry::TypeDate, QStringLiteral("D RCH Obl=N "));
    addField(Parametrage, QStringLiteral("Paramétrage:"), entry::TypeNumber, QStringLiteral("2.0;B;G>0;R"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setMinimumWidth(160);
    // rowCount() - 1 is the last row at this moment, so the label has to be placed after
    // Parametrage is added and before Sortie is.
    grid->addWidget(Label4, grid->rowCount() - 1, 2);
    addField(Sortie, QStringLiteral("Sortie:"), entry::TypeChoice,
             QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"));

    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmEditTVA* frmEditTVA::ActiveForm(QWidget* FParent)
{
    // Tested before the window is built: without the link the caller gets a null pointer and there
    // is nothing to destroy.
    if (!lienFinancier()) {
        AfficheMessage(QStringLiteral("i#Le lien avec le financier n'est pas actif.@@Veuillez installer le logiciel "
                                      "ZUVKYB Financier,@puis indiquer dans le menu initialisation avec@quel dossier "
                                      "vous souhaitez travailler."),
                       QStringLiteral("Accès à ZUVKYB Financier"));
        return nullptr;
    }
    auto* form = new frmEditTVA(FParent);
    return openedOver(FParent, form, form->Charge());
}

bool frmEditTVA::Charge()
{
    // Remembered because release calls TravailExclusifEnCours with the same right only when this
    // check succeeded.
    registered_ = VerifieDroitAcces(kRight);
    if (!registered_)
        return false;
    setWindowTitle(kCaption);
    const int numero = printing::LitParamDefaut(kTypeEdition);
    // Number 0 means that no default layout exists. The title is already set by then, because the
    // warning shows it.
    if (numero == 0) {
        printing::AvertitAucunParametrage(windowTitle());
        return false;
    }
    const bool opened = load(" (FL)", [&] {
        Saisie[TypeTva]->SetText(QStringLiteral("C"));
        Saisie[Parametrage]->SetText(QString::number(numero));
        ChercheParamEdition(kTypeEdition, numero, Label4);
        Saisie[Sortie]->SetText(QString(printing::SortieParDefaut()));
        const QString today = FormateDateCourte(QDate::currentDate());
        Saisie[Debut]->SetText(today);
        Saisie[Fin]->SetText(today);
        // Chosen before answers_ is built, since its constructor takes these tables; videTables
        // and release prepare the same set.
        tables_ = taxes::VatWorkTables::forWorkstation(QString(taskContext().own.letter).trimmed());
        std::shared_ptr<dao::Database> base = companyDatabase();
        if (!base)
            return false;
        answers_ = std::make_unique<taxes::VatReportAnswers>(*base, lienFinancier(), tables_);
        answers_->programme = QCoreApplication::applicationName();
        // GereErreur's 0 becomes true for the computation. Capturing this is sound because the
        // window owns answers_, and with it the callback.
        answers_->onError = [this](const QString& where, const runtime::RuntimeError& e) {
            return GereErreur(windowTitle() + where, e) == 0;
        };
        return true;
    });
    // The counterpart of EcritPositionFiche in release; a window that failed to load neither reads
    // nor writes a position.
    if (opened)
        LitPositionFiche(this);
    return opened;
}

void frmEditTVA::fieldEntered(int index)
{
    guard(" (SGF)", [&] {
        noteEntered(index);
        // Stays empty for the fields without an F4 search, so that the previous field's hint is
        // not left standing.
        QString etat;
        if (index == Debut || index == Fin)
            etat = QStringLiteral("F4 : Calendrier");
        else if (index == Parametrage)
            etat = QStringLiteral("F4 : Liste des paramétrages");
        AfficheEtat(etat);
    });
}

void frmEditTVA::fieldLeft(int index)
{
    // A window that is closing or inactive, or a move to the Quitter button, skips the checks, so
    // a wrong entry cannot hold the user back from quitting.
    if (closing() || !isActiveWindow() || focusWidget() == Bouton[0])
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (refusesEntry(field))
            return;
        if (index == Parametrage) {
            printing::ValideParametrage(kTypeEdition, field, former_, Label4);
            return;
        }
        // 13 is the Enter key: leaving the last field with it validates the window, while leaving
        // it with another key changes nothing.
        if (index == Sortie && KeyLostFocus() == 13)
            Bouton_Click(1);
    });
}

void frmEditTVA::search(int index)
{
    if (index == Debut) {
        // From the start date the calendar receives both fields; from the end date it receives
        // that one alone.
        frmCalendrier::PopupCalendrier(this, Saisie[Debut], Saisie[Fin]);
    } else if (index == Fin) {
        frmCalendrier::PopupCalendrier(this, Saisie[Fin]);
    } else if (index == Parametrage) {
        // copies_ is passed by address so that the chooser can set it; Imprime later gives it to
        // the edition as Exemplaires.
        printing::ChoisitParametrage(kTypeEdition, Saisie[Parametrage], Label4, &copies_);
        // Imprime uses the window title as the edition's title, so the caption is put back after
        // the choice.
        setWindowTitle(kCaption);
    }
}

// True only when the company database is there and the preparation succeeds; otherwise the user
// gets the message and Imprime stops.
bool frmEditTVA::videTables()
{
    std::shared_ptr<dao::Database> base = companyDatabase();
    if (base && taxes::prepareWorkTables(*base, tables_))
        return true;
    AfficheMessage(QStringLiteral("!#Impossible de réaliser l'édition.@Veuillez lancez une réorganisation des données."),
                   windowTitle());
    return false;
}

// The answer is an invalid QVariant when answers_ is not there, as before loading or after
// release.
QVariant frmEditTVA::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (FAI)", [&] {
        if (answers_)
            answer = answers_->FROMZUVIMPR(Msg, ARG);
    });
    return answer;
}

void frmEditTVA::Imprime()
{
    guard(" (I)", [&] {
        // A negative focused_ means that there is no criterion to give the focus back to.
        if (focused_ >= 0)
            Saisie[size_t(focused_)]->setFocus();
        // A scope object: it lasts until the lambda ends, so it covers the preparation and the
        // launch, and the early return ends it too.
        const printing::EditionBusy busy;
        bool ready = false;
        // ready starts false, so an error caught by the inner guard counts as a failed preparation
        // and nothing is printed.
        guard(" (CTT)", [&] { ready = videTables(); });
        if (!ready || !answers_)
            return;
        AfficheEtat(QStringLiteral("Impression en cours ..."));
        // Copied at each launch because answers_ is kept from one print to the next; a second
        // print with other dates would otherwise compute the first period. The VAT type is not
        // copied here: Bouton_Click sets it beforehand.
        answers_->dateDebut = Saisie[Debut]->Text();
        answers_->dateFin = Saisie[Fin]->Text();
        answers_->debut = Saisie[Debut]->dateValue();
        answers_->fin = Saisie[Fin]->dateValue();
        answers_->settings = taxes::VatReportSettings::fromCompany();
        printing::DescriptionEdition edition;
        edition.TypeEdition = kTypeEdition;
        // toInt gives 0 for a text that is not a number.
        edition.NumParam = Saisie[Parametrage]->Text().toInt();
        edition.Sortie = outputOf(Saisie[Sortie]);
        edition.Exemplaires = copies_;
        edition.Titre = windowTitle();
        edition.Feuille = this;
        printing::LanceEdition(edition);
    });
    // A computation that the error handler stopped closes the window.
    if (answers_ && answers_->stopped() && !closing())
        close();
}

void frmEditTVA::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0) {
            close();
        } else if (Index == 1) {
            // Comes before Imprime, which reads both dates from the fields.
            VerifiePeriode(Saisie[Debut], Saisie[Fin]);
            if (answers_)
                answers_->typeEdition = Saisie[TypeTva]->Text().trimmed();
            Imprime();
        }
    });
}

void frmEditTVA::release()
{
    // Needs tables_, which only a loaded window has chosen, and a company database that is still
    // open.
    if (loaded())
        if (std::shared_ptr<dao::Database> base = companyDatabase())
            taxes::prepareWorkTables(*base, tables_);
    if (registered_)
        TravailExclusifEnCours(kRight);
    // Cleared so that another call of release does not report the end of the same work twice.
    registered_ = false;
    answers_.reset();
    if (loaded())
        EcritPositionFiche(this);
    forgetEntered();
}
