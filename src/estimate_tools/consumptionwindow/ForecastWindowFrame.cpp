/*
 * Runs a forecast window from opening to closing. charge() opens the estimate choice, shows the
 * default layout and drops a work table left under this workstation's name. print() gathers the
 * options, estimates and letter into a ForecastPrintAnswers and launches the edition, whose calls
 * come back through FROMZUVIMPR() and are passed to that object. release() lets the answers go,
 * drops the table and gives back the exclusive work.
 */
#include "estimate_tools/consumptionwindow/ForecastWindowFrame.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/tables/Tables.h"
#include "estimate_tools/consumption/ForecastPrint.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "parties/letterwindow/frmLettreType.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

using namespace consumption;

namespace {

const QString kForecastEdition = QStringLiteral("DEVCONSO");

} // namespace

ForecastWindowFrame::ForecastWindowFrame(const QString& name, const QString& caption,
                                         const documents::DocumentKind& estimates, int right, QWidget* parent)
    : printing::EditionWindowFrame(name, caption, parent), caption_(caption), right_(right), devis_(estimates)
{
    setErrorCaption(QStringLiteral("Prévision des devis"));
}

ForecastWindowFrame::~ForecastWindowFrame() = default;

ctl::StdSais* ForecastWindowFrame::choice(const QString& name, const QString& format, const QString& value)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(name);
    field->setTypeChamp(entry::TypeChoice);
    field->setFormat(format);
    field->SetText(value);
    return field;
}

void ForecastWindowFrame::addEstimateRow(QGridLayout* grid, int& row)
{
    // The row number moves on for the caller, so the next fields land below.
    devis_.addRow(this, grid, row++);
    // These point to the same widgets devis_ works on; searchFocused() compares the focus with
    // Code.
    Code = devis_.code;
    Libelle = devis_.label;
    TxtTous = devis_.all;
}

void ForecastWindowFrame::addLayoutFields(QGridLayout* grid, int& row)
{
    const LayoutRows rows = addLayoutRows(grid, row, kForecastEdition);
    Parametrage = rows.parametrage;
    NomParametrage = rows.nom;
    Sortie = rows.sortie;
}

void ForecastWindowFrame::addButtons()
{
    // Each button passes its index to Bouton_Click(), which the derived window defines.
    addButtonBar({"&Quitter;Ech", "&Valider;F2", "&Lettre Entête;F6"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

bool ForecastWindowFrame::charge(const QString& noEstimate)
{
    return load(QStringLiteral("Prévisions des devis (FL)"), [&] {
        dao::Database& db = *companyDatabase();
        if (!devis_.open(noEstimate, caption_))
            return false;
        const int numero = printing::LitParamDefaut(kForecastEdition);
        // Without a default layout nothing can be printed, so the user is told and the opening is
        // given up.
        if (numero <= 0) {
            printing::AvertitAucunParametrage(caption_);
            return false;
        }
        showLayout(numero);
        Sortie->SetText(QString(printing::SortieParDefaut()));
        devis_.attach(this, this, false);
        connect(Code, &ctl::StdSais::lostFocus, this, [this] {
            // Focus is also lost while the window closes or before it is ready, when the estimate
            // choice must not react.
            if (!closing() && loaded())
                guard(" (SLF)", [this] { devis_.left(); });
        });
        table_ = forecastTableName();
        // Starts without the rows of an earlier run; emptyForecastTable() makes the table again
        // when it is missing.
        dropForecastTable(db, table_);
        lettre_.clear();
        CentreFeuille(this);
        return true;
    });
}

lists::frmZUVListe* ForecastWindowFrame::listeDevis() const
{
    return devis_.list();
}

QStringList ForecastWindowFrame::chosenEstimates(dao::Database& db) const
{
    return estimateupdate::devisATraiter(db, devis_.choice());
}

void ForecastWindowFrame::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (ZL)", [&] { devis_.FromZUVListe(FListe, TypeListe, indexBouton); });
}

void ForecastWindowFrame::editLetter()
{
    // The letter window calls back later, perhaps after this window is gone. The QPointer is then
    // null and the text is dropped.
    QPointer<ForecastWindowFrame> self(this);
    frmLettreType::FromDevFac(this, QStringLiteral("Lettre d'en-tête [Prévision des devis]"), lettre_, false,
                              [self](const QString& texte) {
                                  if (self)
                                      self->GetLettre(texte);
                              });
}

void ForecastWindowFrame::print(QChar output)
{
    guard(" (T)", [&] {
        // Kept as a named object so that it lasts until the end of the whole print, not just of
        // this statement.
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        dao::Database& db = *companyDatabase();
        // A new object for each print starts with no totals and no remembered suppliers or labels.
        // It takes its own copy of the letter, so a later edit shows in the next print only.
        answers_ = std::make_unique<ForecastPrintAnswers>(db, table_, printOptions(), chosenEstimates(db), lettre_);
        printing::DescriptionEdition edition;
        edition.TypeEdition = kForecastEdition;
        edition.NumParam = layoutNumber();
        edition.Sortie = outputOf(Sortie, output, QLatin1Char('E'));
        edition.Exemplaires = copies();
        edition.Titre = caption_;
        edition.Feuille = this;
        printing::LanceEdition(edition);
        // Closes the query but keeps the object, so a late call still finds answers_: "FINFICHIER"
        // then tells the end.
        answers_->closeRows();
    });
}

QVariant ForecastWindowFrame::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    if (Msg == printing::kCallPrintAgain) {
        const QString sortie = ARG.value(0).toString();
        // An empty output gives a null QChar, the same as calling print() without an argument.
        print(sortie.isEmpty() ? QChar() : sortie.at(0));
        return QVariant();
    }
    // Stays an invalid QVariant when nothing has been printed yet.
    QVariant answer;
    guard(" (T)", [&] {
        if (answers_)
            answer = answers_->answer(Msg, ARG);
    });
    return answer;
}

void ForecastWindowFrame::searchFocused(QWidget* focus, bool)
{
    if (focus == Code)
        guard(" (SR)", [this] { devis_.search(); });
    else if (focus == Parametrage)
        guard(" (SR)", [this] { chooseLayout(); });
}

void ForecastWindowFrame::release()
{
    // The work is given back whatever fails before.
    try {
        devis_.release();
        // The answers may still hold a query open on the table, so they go before it is dropped.
        answers_.reset();
        if (loaded())
            dropForecastTable(*companyDatabase(), table_);
    } catch (...) {
    }
    // Outside the try block, so it is reached even when the cleanup above throws.
    TravailExclusifEnCours(right_);
}
