// The footer's schedule grid: the due dates of an invoice on the shared
// grid, each row standing for one due date of the footer's schedule.
#include "documents/footerwindow/frmDFPied.h"

#include "core/errors/GereErreur.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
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

#include <QGridLayout>
#include <QGroupBox>
#include <QScrollBar>

#include <cmath>

namespace {

const QString& kDate = documents::kColonneDateEcheance;
const QString& kMontant = documents::kColonneMontantEcheance;
const QString& kMode = documents::kColonneModeEcheance;
const QString kErreurSaisie = QStringLiteral("Erreur saisie");

// Cells and lines entered and left through the host, values in memory.
constexpr int kStyleGrille = grid::gridstyle::CelluleSortie | grid::gridstyle::CelluleEntree
                             | grid::gridstyle::Memoire | grid::gridstyle::LigneEntree
                             | grid::gridstyle::LigneSortie | grid::gridstyle::SortieHaut;
constexpr int kMaxDueDates = 50;

QDate cellDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate();
    const QString t = v.toString().trimmed();
    // Four digits are kept as typed; two go to their century.
    const QDate d = runtime::WithFullYear(QDate::fromString(t, QStringLiteral("dd/MM/yy")));
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void frmDFPied::buildSchedule(QGroupBox* frame)
{
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    Picture1 = new grid::GridPicture(frame);
    Picture1->setObjectName(QStringLiteral("Echeancier"));
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    Saisie1 = new ctl::StdSais(Picture1);
    Saisie1->setObjectName(QStringLiteral("Saisie1"));
    Saisie1->resize(60, 18);
    Picture1->setMinimumHeight(6 * qMax(16, Picture1->fontMetrics().height() + 2) + 8);
    Picture1->setMinimumWidth(Picture1->fontMetrics().averageCharWidth() * 40);
    grid->addWidget(Picture1, 6, 0, 1, 3);
    grid->setRowStretch(6, 1);
}

void frmDFPied::Ech_InitScroll()
{
    if (grid_.finParamDone())
        return;
    grid_.setMajEcran(false);
    layout()->activate();
    grid::attachGrid(grid_, {canvas_, surface_, gridEditor_}, this, Picture1, Saisie1, VScroll1);
    grid_.setHost(this);
    grid_.setDataBase(companyDatabase().get());
    grid_.setListeColOrigine(QStringLiteral("DateEcheance@66//MontantEcheance@140//ModeDeReglement@94//"));
    grid_.setListeComplOrigine(QString());
    grid_.setListeColNonGereOrigine(QString());
    grid_.setTypeParametrage(QStringLiteral("frmDFPied"));
    grid_.setStyle(kStyleGrille);
    grid_.setMaxLigne(kMaxDueDates);
    const int hauteurLigne = qMax(16, Picture1->fontMetrics().height() + 2);
    grid_.setHauteurLigne(hauteurLigne);
    Saisie1->resize(Saisie1->width(), hauteurLigne + 2);
    grid_.FinParam(true);
    gridEditor_->park();
    binding_ = new grid::GridBinding(grid_, Picture1, Saisie1, VScroll1);
    grid_.setMajEcran(true);
}

bool frmDFPied::DescriptionColonne(const QString&, grid::Colonne& c, const QString& Ident)
{
    return documents::DecritColonneEcheancier(c, Ident, 11, documentSettings().DecPTot);
}

// Rows from the schedule; amounts in the display currency.
void frmDFPied::fillSchedule()
{
    if (!grid_.finParamDone())
        return;
    gridFilling_ = true;
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    const DueDates& e = footer_.echeances();
    for (int i = 0; i < e.size(); ++i)
        writeScheduleRow(i + 1);
    grid_.setModePlacementInitial(true);
    grid_.MoveCellule(1, kMontant);
    grid_.setModePlacementInitial(false);
    grid_.setMajEcran(true);
    grid_.Refresh();
    gridFilling_ = false;
}

void frmDFPied::writeScheduleRow(int ligne)
{
    const DueDates& e = footer_.echeances();
    if (ligne < 1 || ligne > e.size())
        return;
    const LigneEcheance& d = e[ligne - 1];
    grid_.setDonneeL(ligne, kDate, d.DateEcheance.isValid() ? QVariant(d.DateEcheance.toString(QStringLiteral("dd/MM/yy"))) : QVariant(QString()));
    grid_.setDonneeL(ligne, kMontant, footer_.shown(footer_.fromDocument(d.Montant)));
    grid_.setDonneeL(ligne, kMode, d.ModeP.left(1));
}

void frmDFPied::readScheduleRow(int ligne)
{
    DueDates& e = footer_.echeances();
    while (e.size() < ligne)
        e.append(LigneEcheance());
    LigneEcheance& d = e[ligne - 1];
    d.DateEcheance = cellDate(grid_.DonneeL(ligne, kDate));
    const Montant m = footer_.fromShown(grid_.DonneeL(ligne, kMontant).toDouble());
    const double montant = m.in(footer_.header().calculEuro);
    if (std::fabs(montant - d.Montant) > 1e-9) {
        setDueAmount(d, montant, footer_.netApresRG());
        d.Manuelle = true;
    }
    d.ModeP = grid_.DonneeL(ligne, kMode).toString().trimmed().left(1).toUpper();
}

double frmDFPied::Ech_CalculTotalEcheance() const
{
    return scheduleTotal(footer_.echeances(), documentSettings().DecPTot);
}

bool frmDFPied::Ech_Is_DateEcheanceOk(const QDate& DateEch, const QDate& DateDoc) const
{
    return dueDateOk(DateEch, DateDoc);
}

bool frmDFPied::Ech_Is_ScrollEchOk(double MontantTotal) const
{
    return std::fabs(Ech_CalculTotalEcheance() - MontantTotal) < 0.5 * std::pow(10.0, -documentSettings().DecPTot);
}

void frmDFPied::CelluleGotFocus(const QString&)
{
}

bool frmDFPied::CelluleLostFocus(const QString&)
{
    if (gridFilling_)
        return true;
    bool suite = true;
    handleErrors(windowTitle() + QStringLiteral(" (CelEchDep)"), [&] {
        const QString col = grid_.Curcol();
        const entry::EntryFormat& format = Saisie1->entryFormat();
        const QString texte = Saisie1->Text();
        const QDate defaut = defaultDueDate(footer_.header().date, QDate::currentDate());
        if (!(format.blankZero && texte.trimmed().isEmpty())) {
            const entry::EntryCheck check = entry::checkEntry(format, texte);
            if (!check.ok) {
                AfficheMessage(QStringLiteral("!#") + check.error, kErreurSaisie);
                if (col == kDate)
                    grid_.setDonnee(kDate, defaut.toString(QStringLiteral("dd/MM/yy")));
                suite = false;
                return;
            }
        }
        if (col == kDate) {
            const QDate d = cellDate(grid_.Donnee(kDate));
            if (!Ech_Is_DateEcheanceOk(d, footer_.header().date)) {
                AfficheMessage(QStringLiteral("!#La date d'échéance ne peut pas être @antérieure à la date du document."),
                               kErreurSaisie);
                grid_.setDonnee(kDate, footer_.header().date.toString(QStringLiteral("dd/MM/yy")));
            }
        }
        readScheduleRow(grid_.CurLig());
        modified_ = true;
    });
    return suite;
}

void frmDFPied::LigneGotFocus(const QString&)
{
}

bool frmDFPied::LigneLostFocus(const QString&)
{
    if (gridFilling_)
        return true;
    handleErrors(windowTitle() + QStringLiteral(" (CelEchRec)"), [&] {
        const int n = grid_.CurLig();
        if (n < 1 || n > grid_.CurMaxLigne())
            return;
        readScheduleRow(n);
        completeDueLine(footer_.echeances()[n - 1], defaultDueDate(footer_.header().date, QDate::currentDate()));
        writeScheduleRow(n);
    });
    return true;
}

void frmDFPied::retourentete2(const QString&)
{
    DonneFocus(field(FooterField::ModReg));
}

void frmDFPied::Ech_Complement()
{
    if (!grid_.finParamDone())
        return;
    const int n = std::max(1, grid_.CurLig());
    DueDates& e = footer_.echeances();
    while (e.size() < n)
        e.append(LigneEcheance());
    readScheduleRow(n);
    LigneEcheance& d = e[n - 1];
    setDueAmount(d, complementAmount(e, n - 1, footer_.netApresRG(), documentSettings().DecPTot), footer_.netApresRG());
    completeDueLine(d, defaultDueDate(footer_.header().date, QDate::currentDate()));
    gridFilling_ = true;
    writeScheduleRow(n);
    grid_.Refresh();
    gridFilling_ = false;
    if (Saisie1->isVisible())
        Saisie1->setText(grid_.Donnee(grid_.Curcol()).toString());
    modified_ = true;
}

void frmDFPied::insertDueDate()
{
    if (!scheduleHasFocus())
        return;
    const int n = std::max(1, grid_.CurLig());
    if (!grid_.Insere())
        return;
    footer_.echeances().insert(std::min<qsizetype>(n - 1, footer_.echeances().size()), LigneEcheance());
    modified_ = true;
}

void frmDFPied::deleteDueDate()
{
    if (!scheduleHasFocus())
        return;
    const int n = grid_.CurLig();
    if (!grid_.Supprime())
        return;
    if (n >= 1 && n <= footer_.echeances().size())
        footer_.echeances().removeAt(n - 1);
    modified_ = true;
}

void frmDFPied::focusSchedule()
{
    if (!grid_.finParamDone() || !Picture1->isVisible())
        return;
    const int ligne = std::max(1, std::min(grid_.CurLig(), grid_.CurMaxLigne()));
    grid_.SetFocus();
    grid_.MoveCellule(ligne, kMontant);
}

bool frmDFPied::scheduleHasFocus() const
{
    return Saisie1 && Saisie1->hasFocus();
}
