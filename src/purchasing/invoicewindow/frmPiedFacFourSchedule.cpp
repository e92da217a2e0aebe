// The footer's schedule grid: one row for each due date of the invoice.
#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/footer/Schedule.h"
#include "documents/footer/ScheduleColumns.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/AttachGrid.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QLayout>
#include <QScrollBar>

#include <cmath>

namespace {

const QString& kDateEch = documents::kColonneDateEcheance;
const QString& kMontantEch = documents::kColonneMontantEcheance;
const QString& kModeEch = documents::kColonneModeEcheance;

// Cells and rows entered and left through the host, values in memory.
constexpr int kStyleEcheancier = grid::gridstyle::CelluleSortie | grid::gridstyle::CelluleEntree
                                 | grid::gridstyle::Memoire | grid::gridstyle::LigneEntree
                                 | grid::gridstyle::LigneSortie | grid::gridstyle::SortieHaut;
constexpr int kMaxEcheances = 50;

QDate scheduleDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate();
    const QString t = v.toString().trimmed();
    // Four digits are kept as typed; two go to their century.
    const QDate d = runtime::WithFullYear(QDate::fromString(t, QStringLiteral("dd/MM/yy")));
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

QString shortDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

void frmPiedFacFour::Ech_InitScroll()
{
    if (grid_.finParamDone())
        return;
    grid_.setMajEcran(false);
    layout()->activate();
    grid::attachGrid(grid_, {canvas_, surface_, gridEditor_}, this, PictScroll_Ech, Cellule, VBarreScroll_Ech);
    grid_.setHost(this);
    grid_.setDataBase(companyDatabase().get());
    grid_.setListeColOrigine(QStringLiteral("DateEcheance@66//MontantEcheance@140//ModeDeReglement@94//"));
    grid_.setListeComplOrigine(QString());
    grid_.setListeColNonGereOrigine(QString());
    grid_.setTypeParametrage(QStringLiteral("frmPiedFacF"));
    grid_.setStyle(kStyleEcheancier);
    grid_.setMaxLigne(kMaxEcheances);
    const int hauteurLigne = qMax(16, PictScroll_Ech->fontMetrics().height() + 2);
    grid_.setHauteurLigne(hauteurLigne);
    Cellule->resize(Cellule->width(), hauteurLigne + 2);
    grid_.FinParam(true);
    gridEditor_->park();
    binding_ = new grid::GridBinding(grid_, PictScroll_Ech, Cellule, VBarreScroll_Ech);
    grid_.setMajEcran(true);
}

bool frmPiedFacFour::DescriptionColonne(const QString&, grid::Colonne& c, const QString& Ident)
{
    return documents::DecritColonneEcheancier(c, Ident, 7, pied_ ? pied_->decimales() : 2);
}

void frmPiedFacFour::fillSchedule()
{
    if (!grid_.finParamDone() || !pied_)
        return;
    gridFilling_ = true;
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    for (int i = 0; i < pied_->echeances.size(); ++i)
        writeScheduleRow(i + 1);
    grid_.setModePlacementInitial(true);
    grid_.MoveCellule(1, kMontantEch);
    grid_.setModePlacementInitial(false);
    grid_.setMajEcran(true);
    grid_.Refresh();
    gridFilling_ = false;
}

void frmPiedFacFour::writeScheduleRow(int ligne)
{
    const DueDates& e = pied_->echeances;
    if (ligne < 1 || ligne > e.size())
        return;
    const LigneEcheance& d = e[ligne - 1];
    grid_.setDonneeL(ligne, kDateEch, shortDate(d.DateEcheance));
    grid_.setDonneeL(ligne, kMontantEch, d.Montant);
    grid_.setDonneeL(ligne, kModeEch, d.ModeP.left(1));
}

void frmPiedFacFour::readScheduleRow(int ligne)
{
    auto& pied = *pied_;
    DueDates& e = pied.echeances;
    while (e.size() < ligne)
        e.append(LigneEcheance());
    LigneEcheance& d = e[ligne - 1];
    d.DateEcheance = scheduleDate(grid_.DonneeL(ligne, kDateEch));
    const double montant = grid_.DonneeL(ligne, kMontantEch).toDouble();
    if (std::fabs(montant - d.Montant) > 1e-9) {
        setDueAmount(d, montant, pied.chiffres.Net);
        d.Manuelle = true;
    }
    d.ModeP = grid_.DonneeL(ligne, kModeEch).toString().trimmed().left(1).toUpper();
}

double frmPiedFacFour::Ech_CalculTotalEcheance() const
{
    return pied_ ? pied_->totalEcheances() : 0;
}

bool frmPiedFacFour::Ech_Is_DateEcheanceOk(const QDate& DateEch, const QDate& DateDoc) const
{
    return dueDateOk(DateEch, DateDoc);
}

bool frmPiedFacFour::Ech_Is_ScrollEchOk(double net) const
{
    return pied_ && std::fabs(Ech_CalculTotalEcheance() - net) < 0.5 * std::pow(10.0, -pied_->decimales());
}

void frmPiedFacFour::CelluleGotFocus(const QString&)
{
    for (int i : {2, 3, 4})
        Bouton[size_t(i)]->setEnabled(pied_ && pied_->modifiable());
}

bool frmPiedFacFour::CelluleLostFocus(const QString&)
{
    if (gridFilling_ || !pied_)
        return true;
    bool suite = true;
    handleErrors(windowTitle() + QStringLiteral(" (CelEchDep)"), [&] {
        const QString col = grid_.Curcol();
        const entry::EntryFormat& format = Cellule->entryFormat();
        const QString texte = Cellule->Text();
        const QDate dateDoc = pied_->entete().Date;
        if (!(format.blankZero && texte.trimmed().isEmpty())) {
            const entry::EntryCheck check = entry::checkEntry(format, texte);
            if (!check.ok) {
                AfficheMessage(QStringLiteral("!#") + check.error, QStringLiteral("Erreur saisie"));
                if (col == kDateEch)
                    grid_.setDonnee(kDateEch, shortDate(pied_->echeanceParDefaut()));
                suite = false;
                return;
            }
        }
        if (col == kDateEch && !Ech_Is_DateEcheanceOk(scheduleDate(grid_.Donnee(kDateEch)), dateDoc)) {
            AfficheMessage(QStringLiteral("!#La date d'échéance ne peut pas être @antérieure à la date du document."),
                           QStringLiteral("Erreur saisie"));
            grid_.setDonnee(kDateEch, shortDate(dateDoc));
        }
        readScheduleRow(grid_.CurLig());
    });
    return suite;
}

void frmPiedFacFour::LigneGotFocus(const QString&)
{
}

bool frmPiedFacFour::LigneLostFocus(const QString&)
{
    if (gridFilling_ || !pied_)
        return true;
    handleErrors(windowTitle() + QStringLiteral(" (CelEchRec)"), [&] {
        const int n = grid_.CurLig();
        if (n < 1 || n > grid_.CurMaxLigne())
            return;
        readScheduleRow(n);
        auto& pied = *pied_;
        completeDueLine(pied.echeances[n - 1], pied_->echeanceParDefaut());
        writeScheduleRow(n);
    });
    return true;
}

void frmPiedFacFour::retourentete2(const QString&)
{
    DonneFocus(field(PiedField::ModeReg));
}

void frmPiedFacFour::Ech_Complement()
{
    if (!grid_.finParamDone() || !pied_)
        return;
    auto& pied = *pied_;
    const int n = std::max(1, grid_.CurLig());
    DueDates& e = pied.echeances;
    while (e.size() < n)
        e.append(LigneEcheance());
    readScheduleRow(n);
    LigneEcheance& d = e[n - 1];
    setDueAmount(d, complementAmount(e, n - 1, pied.chiffres.Net, pied.decimales()), pied.chiffres.Net);
    completeDueLine(d, pied.echeanceParDefaut());
    gridFilling_ = true;
    writeScheduleRow(n);
    grid_.Refresh();
    gridFilling_ = false;
    if (Cellule->isVisible())
        Cellule->setText(grid_.Donnee(grid_.Curcol()).toString());
    focusSchedule();
}

void frmPiedFacFour::insertDueDate()
{
    const int n = std::max(1, grid_.CurLig());
    if (!grid_.Insere())
        return;
    auto& e = pied_->echeances;
    e.insert(std::min<qsizetype>(n - 1, e.size()), LigneEcheance());
}

void frmPiedFacFour::deleteDueDate()
{
    const int n = grid_.CurLig();
    if (!grid_.Supprime())
        return;
    auto& e = pied_->echeances;
    if (n >= 1 && n <= e.size())
        e.removeAt(n - 1);
}

void frmPiedFacFour::focusSchedule()
{
    if (!grid_.finParamDone() || !PictScroll_Ech->isVisible())
        return;
    const int ligne = std::max(1, std::min(grid_.CurLig(), grid_.CurMaxLigne()));
    grid_.SetFocus();
    grid_.MoveCellule(ligne, kMontantEch);
}

bool frmPiedFacFour::scheduleHasFocus() const
{
    return Cellule && Cellule->hasFocus();
}
