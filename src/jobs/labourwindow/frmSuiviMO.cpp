/*
 * Shows and edits the hours worked in a day, week or month, either for one site with employees as
 * lines or for one employee with sites as lines. A cell's value goes from the grid into sheet_,
 * which holds the working copy, and save() writes that copy to the database. Changing the header
 * code or the period first saves, then reloads the sheet and redraws everything through
 * showSheet(). In both views the sites on display are held through sitesHeld_ against other
 * workstations. load() must run before user input is handled, since it creates sheet_.
 */
#include "jobs/labourwindow/frmSuiviMO.h"

#include "jobs/followupwindow/frmSuivi.h"
#include "jobs/labour/LabourSettings.h"
#include "jobs/tranchesplitwindow/frmSuiviRepart.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/CellEntry.h"
#include "grid/view/GridBox.h"
#include "grid/view/GridPicture.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/MarkedCodes.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/BarButton.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/TwoDigitYear.h"
#include "platform/runtime/Format.h"
#include "security/rights/Works.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using labour::LabourView;

namespace {

const QString kTitle = QStringLiteral("Suivi des salariés");
const QString kSheetTitle = QStringLiteral("Suivi de la main-d'oeuvre");
const QString kCodeCol = QStringLiteral("Code");
const QString kLibelleCol = QStringLiteral("Libelle");
const QString kInfoCol = QStringLiteral("Info");
const QString kTotalFormat = QStringLiteral("### ### ##0.00;;#");
// A radio button's id is its index here, so these letters must stay in the order of the captions
// in the constructor: id 1 is "&Semaine" and gives 'S'.
const char* const kTypes = "JSM";

// Grid identifiers of the categories: their codes without brackets.
QString categoryId(const QString& code)
{
    // Drops the first and last character without checking them, so "[H100]" gives "H100". Rubric
    // codes carry no brackets to drop and must not be passed here.
    return code.mid(1, code.size() - 2);
}

QString frenchDate(const QDate& d, const char* format)
{
    return QLocale(QLocale::French).toString(d, QString::fromLatin1(format));
}

// A two-digit year typed in a period field.
QDate withCentury(QDate d)
{
    // Qt reads a "yy" year as 19yy, so "05/03/24" parses as 1924 and needs its century set before
    // it is used as a period day.
    return runtime::WithFullYear(d);
}

} // namespace

// Builds the widgets and connections only. The handlers connected here dereference sheet_, which
// stays null until load() creates it.
frmSuiviMO::frmSuiviMO(LabourView view, QWidget* parent)
    : ToolWindow(QStringLiteral("frmSuiviMO"), kTitle, parent), view_(view)
{
    const bool bySite = view == LabourView::Site;
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(bySite ? QStringLiteral("Suivi :") : QStringLiteral("Salarié :"), this), 0, 0);
    Code = new ctl::StdSais(this);
    Code->setObjectName(QStringLiteral("Saisie0"));
    Code->setFormat(bySite ? QStringLiteral("8;M;R") : QStringLiteral("4;G;M;B;>0;R"));
    // The filter sees F4 before the field does, which is how eventFilter() opens the list from
    // here.
    Code->installEventFilter(this);
    header->addWidget(Code, 0, 1);
    Libelle = new QLabel(this);
    Libelle->setObjectName(QStringLiteral("Label11"));
    header->addWidget(Libelle, 0, 2, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Type de période :"), this), 1, 0);
    auto* types = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* const captions[] = {"&Jour", "&Semaine", "&Mois"};
    for (int i = 0; i < 3; ++i) {
        TypePeriode[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        group->addButton(TypePeriode[size_t(i)], i);
        types->addWidget(TypePeriode[size_t(i)]);
    }
    connect(group, &QButtonGroup::idClicked, this,
            [this](int i) { guard(" (PT)", [&] { changePeriode(QLatin1Char(kTypes[i]), periodDay_); }); });
    header->addLayout(types, 1, 1, 1, 2);
    Periode = new ctl::StdSais(this);
    Periode->setObjectName(QStringLiteral("Saisie2"));
    Periode->installEventFilter(this);
    // Wide enough for a whole day, between the two buttons that squeeze it.
    Periode->setMinimumWidth(Periode->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00")) + 16);
    // editingFinished comes on Enter and again on loss of focus, so periodeSaisie() has to do no
    // reload when the field still names the period shown.
    connect(Periode, &QLineEdit::editingFinished, this, [this] { guard(" (PT)", [this] { periodeSaisie(); }); });
    PrecSuiv[0] = new ctl::StdBout(QStringLiteral("[-]"), this);
    PrecSuiv[1] = new ctl::StdBout(QStringLiteral("[+]"), this);
    auto* period = new QHBoxLayout;
    period->addWidget(PrecSuiv[0]);
    period->addWidget(Periode);
    period->addWidget(PrecSuiv[1]);
    for (int i = 0; i < 2; ++i) {
        PrecSuiv[size_t(i)]->setObjectName(QStringLiteral("PrecSuiv%1").arg(i));
        // Without focus of their own, these buttons leave a grid cell that is being edited focused
        // when clicked. save() relies on that focus to know that a value is still pending.
        PrecSuiv[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this,
                [this, i] { guard(" (BC)", [&] { periodeSuivante(i == 0 ? -1 : 1); }); });
    }
    header->addLayout(period, 2, 1);
    PeriodeTexte = new QLabel(this);
    PeriodeTexte->setObjectName(QStringLiteral("Label12"));
    header->addWidget(PeriodeTexte, 2, 2, 1, 3);
    // An empty code is accepted and leads to an empty sheet. An unknown site opens the creation
    // window, while an unknown employee is refused with a message. Whenever the change does not go
    // through, the field returns to the code of the sheet, so the two never stay different.
    connect(Code, &QLineEdit::editingFinished, this, [this] {
        guard(" (VC)", [this] {
            const QString code = Code->Text().trimmed().toUpper();
            // Stops the repeated editingFinished signals, and keeps a mere pass through the field
            // from saving and reloading the sheet.
            if (code == sheet_->code())
                return;
            bool exists = code.isEmpty();
            // Called only for its exists flag. The view is swapped because lineLabel() looks up
            // line codes, and the header holds the kind of code that the other view has on its
            // lines.
            if (!exists)
                labour::lineLabel(*companyDatabase(),
                                  view_ == LabourView::Site ? LabourView::Employee : LabourView::Site, code, &exists);
            if (!exists && view_ == LabourView::Site) {
                // The old code goes back before the other window opens: if the move of focus fires
                // editingFinished again, the code equals the sheet's and the handler returns at
                // once. FromSuivi() brings the new code in later.
                Code->SetText(sheet_->code());
                createSite(code);
                return;
            }
            if (!exists)
                AfficheMessage(QStringLiteral("!#Ce ") +
                                   (view_ == LabourView::Site ? QStringLiteral("suivi") : QStringLiteral("salarié")) +
                                   QStringLiteral(" n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône"
                                                  " de recherche pour consulter la liste."),
                               QStringLiteral("Attention"));
            // changeCode() also fails when the pending changes cannot be saved or the site is held
            // elsewhere.
            if (!exists || !changeCode(code))
                Code->SetText(sheet_->code());
        });
    });

    const grid::GridBox box = grid::makeGridBox(this, QStringLiteral("Picture1"), QStringLiteral("Saisie1"), 180);
    Picture1 = box.picture;
    VScroll1 = box.bar;
    Saisie1 = box.cell;
    Saisie1->installEventFilter(this);

    totalsFrame_ = new QGroupBox(QStringLiteral("Totaux"), this);
    auto* totals = new QGridLayout(totalsFrame_);
    const QList<labour::LabourColumn> categories = labour::labourCategories();
    // Label i displays the total of sheet column i, so the categories must come first in the
    // sheet's columns, in this same order. Rubrics, which follow them, have no total.
    for (int i = 0; i < categories.size(); ++i) {
        totals->addWidget(new QLabel(categories[i].shortTitle, totalsFrame_), 0, i);
        auto* total = new QLabel(totalsFrame_);
        total->setObjectName(QStringLiteral("Total%1").arg(i));
        total->setAlignment(Qt::AlignRight);
        totals->addWidget(total, 1, i);
        totals_.append(total);
    }

    const char* const buttons[kBoutons] = {"&Quitter;Ech", "&Valider;F2", "&Complément;F6", "&Répartition;F11",
                                           "&Support"};
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    // The index of a caption is the number Bouton_Click() receives. Adding from the last to the
    // first puts "Quitter" at the end of the bar.
    for (int i = kBoutons - 1; i >= 0; --i) {
        Bouton[size_t(i)] = ctl::barButton(QString::fromUtf8(buttons[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    // Support opens the record of the header's site, and in the employee view the header has none.
    Bouton[kSupport]->setVisible(bySite);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(Picture1, 1);
    layout->addWidget(totalsFrame_);
    layout->addLayout(bar);
}

frmSuiviMO::~frmSuiviMO()
{
    // Done in the destructor's body, while grid_ and the child widgets still exist: members go
    // after it, and Qt deletes the children later still.
    embedded_.release();
}

// Returns null when the work cannot be registered. An empty TypeScroll falls back on the view in
// the settings. The period type is restored from there too, but the day is today's date.
frmSuiviMO* frmSuiviMO::ActiveScroll(QWidget* F, const QString& TypeScroll, const QString& CodeAffiche)
{
    if (!security::AjouteTravail(kWork))
        return nullptr;
    const labour::LabourSettings settings = labour::readLabourSettings();
    const LabourView view = labour::labourViewOf(TypeScroll.isEmpty() ? settings.view : TypeScroll);
    auto* form = new frmSuiviMO(view, F);
    // release() ends the work only when this flag is set, so it is raised before load(), which may
    // fail.
    form->workRegistered_ = true;
    form->periodType_ = settings.periodType;
    form->periodDay_ = QDate::currentDate();
    const bool loaded = form->load(CodeAffiche.trimmed().toUpper());
    return openedOver(F, form, loaded, form->Code);
}

// loaded becomes true only at the very end of the guarded block, so an interruption at any step
// counts as a failure. release() later reads this state to decide whether there is something to
// save.
bool frmSuiviMO::load(const QString& code)
{
    bool loaded = false;
    guard(" (FL)", [&] {
        LitPositionFiche(this);
        const QList<labour::LabourColumn> columns = labour::readLabourColumns(*companyDatabase());
        const int rubrics = int(columns.size()) - labour::kCategoryCount;
        sheet_ = std::make_unique<labour::LabourSheet>(*companyDatabase(), view_, columns);
        // An empty answer means that the site is now held. Otherwise the name of the holder comes
        // back with the "i#" prefix that messages take, as in holdHeaderSite().
        sheet_->setSiteHold([this](const QString& site) {
            const QString holder = sitesHeld_.hold(site);
            return holder.isEmpty() ? holder : QStringLiteral("i#") + holder;
        });
        // Must follow the creation of sheet_, whose columns it reads. The rubric count stored by
        // release() is compared with the present one: if 2 were stored and there are now 3, the
        // saved layouts are dropped.
        prepareGrid(rubrics == labour::readLabourSettings().rubricCount);
        // A site held elsewhere does not prevent opening: the window comes up with an empty code
        // after the message.
        const QString shown = holdHeaderSite(code) ? code : QString();
        sheet_->load(shown, labour::labourPeriod(periodType_, periodDay_));
        Code->SetText(shown);
        showSheet();
        loaded = true;
    });
    setLoaded(loaded);
    return loaded;
}

// Takes the site for this window, or tells the user who has it and returns false. In the employee
// view the header is no site, so there is nothing to hold and the answer is true.
bool frmSuiviMO::holdHeaderSite(const QString& code)
{
    if (view_ != LabourView::Site)
        return true;
    const QString holder = sitesHeld_.hold(code);
    if (holder.isEmpty())
        return true;
    AfficheMessage(QStringLiteral("i#") + holder, QStringLiteral("Réseau"));
    return false;
}

// The sites that must stay held: the header's in the site view, those of the lines with a code in
// the employee view. A blank line adds nothing.
QStringList frmSuiviMO::sitesShown() const
{
    if (view_ == LabourView::Site)
        return sheet_->code().isEmpty() ? QStringList() : QStringList{sheet_->code()};
    QStringList sites;
    for (const labour::LabourLine& line : sheet_->lines())
        if (line.hasCode(view_))
            sites << line.site;
    return sites;
}

// New sites are taken before the others are let go, so a site shown both before and after the
// change is never free in between.
void frmSuiviMO::holdSitesShown()
{
    const QStringList sites = sitesShown();
    QString refusal;
    // hold() sits in the initialiser of the if, so it runs for each site even after a refusal. The
    // condition only makes the first refusal the one reported.
    for (const QString& site : sites)
        if (const QString holder = sitesHeld_.hold(site); refusal.isEmpty())
            refusal = holder;
    sitesHeld_.keepOnly(sites);
    // Still shown: a save finds the site gone once the purge is through.
    if (!refusal.isEmpty())
        AfficheMessage(QStringLiteral("i#") + refusal, QStringLiteral("Réseau"));
}

// Needed after each load of the sheet, including the one save() detects: the holds and the screen
// still match the previous lines until then.
void frmSuiviMO::showSheet()
{
    holdSitesShown();
    showHeader();
    showLines();
}

void frmSuiviMO::prepareGrid(bool keepLayout)
{
    // Forces the pending layout now, so that Picture1 has its real size when the grid is set up in
    // it.
    layout()->activate();
    // One type for each view, because their columns differ and a layout saved for one would not
    // fit the other.
    const QString layoutType = view_ == LabourView::Site ? QStringLiteral("SuivMoSu") : QStringLiteral("SuivMoSa");
    // Layouts saved for another list of rubrics would hide the new ones.
    if (!keepLayout)
        companyDatabase()->Execute(QStringLiteral("PARAMETERS [pType] Text; DELETE FROM SysScroll WHERE TypeVue = [pType]"),
                                   0, {layoutType});
    QString columns = view_ == LabourView::Site ? QStringLiteral("Code@47//Libelle@190//")
                                                : QStringLiteral("Code@79//Libelle@158//");
    for (const labour::LabourColumn& c : sheet_->columns()) {
        // Each entry is an identifier, "@", a width and "//": a category "[H100]" of width 50
        // gives "H100@50//". The identifiers must be those of columnId(), or columnOf() will not
        // find the column again.
        columns += (c.rubric ? c.code : categoryId(c.code)) + QLatin1Char('@') + QString::number(c.width) +
                   QStringLiteral("//");
        if (!c.rubric && c.code == QLatin1String("[H100]"))
            columns += QStringLiteral("Info@70//");
    }
    // The information and the rubrics, beside the grid, in the complement.
    QString complement = kInfoCol + QStringLiteral("//");
    for (const labour::LabourColumn& c : sheet_->columns())
        if (c.rubric)
            complement += c.code + QStringLiteral("//");
    using namespace grid::gridstyle;
    embedded_.setUp(grid_, this, Picture1, Saisie1, VScroll1,
                    {.host = this,
                     .database = companyDatabase().get(),
                     .type = layoutType,
                     .columns = columns,
                     .complement = complement,
                     .style = CelluleSortie | CelluleEntree | Memoire | Complement,
                     .complementMenu = true});
}

// The single rule for naming a sheet column in the grid; columnOf() is its inverse. Index 0 is the
// first category.
QString frmSuiviMO::columnId(int column) const
{
    const labour::LabourColumn& c = sheet_->columns()[column];
    return c.rubric ? c.code : categoryId(c.code);
}

// Returns -1 when no sheet column has this identifier. CelluleLostFocus() and DescriptionColonne()
// depend on it to tell hours from other columns, after they have dealt with the fixed ones.
int frmSuiviMO::columnOf(const QString& ident) const
{
    for (int i = 0; i < sheet_->columns().size(); ++i)
        if (columnId(i) == ident)
            return i;
    return -1;
}

// Describes one column to the grid. The defaults suit an hours column, and the fixed columns
// override what differs. An unknown identifier returns false and leaves c as it was.
bool frmSuiviMO::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const bool bySite = view_ == LabourView::Site;
    int numero = 0;
    QString longTitle, shortTitle, format, display;
    int width = 0, style = grid::colstyle::Saisissable, entry = 1;
    int place = grid::place::Grille;
    if (ident == kCodeCol) {
        numero = 1;
        longTitle = bySite ? QStringLiteral("Salarié") : QStringLiteral("Suivi");
        shortTitle = bySite ? QStringLiteral("Sal.") : QStringLiteral("Cht.");
        width = bySite ? 47 : 79;
        entry = bySite ? 1 : 0;
        format = bySite ? QStringLiteral("4;B;M;>0;R") : QStringLiteral("8;M;R");
        display = bySite ? QStringLiteral("#;;") : QString();
    } else if (ident == kLibelleCol) {
        numero = 2;
        longTitle = bySite ? QStringLiteral("Nom") : QStringLiteral("Libellé");
        shortTitle = bySite ? QStringLiteral("Nom") : QStringLiteral("Lib.");
        width = bySite ? 190 : 158;
        entry = 0;
        format = QStringLiteral("100;m");
        style = grid::colstyle::Affichage;
    } else if (ident == kInfoCol) {
        numero = 3 + labour::kCategoryCount;
        place |= grid::place::Complement;
        longTitle = QStringLiteral("Information");
        shortTitle = QStringLiteral("Info.");
        width = 70;
        entry = 0;
        format = QStringLiteral("50;m");
    } else {
        const int column = columnOf(ident);
        if (column < 0)
            return false;
        const labour::LabourColumn& col = sheet_->columns()[column];
        // Info takes the number between the categories and the rubrics, so rubrics move up by one.
        // With N categories, the last one (index N-1) gets N+2, Info gets N+3 and the first rubric
        // (index N) gets N+4. The field name "C" plus number depends on these staying distinct.
        numero = column < labour::kCategoryCount ? 3 + column : 4 + column;
        if (col.rubric)
            place |= grid::place::Complement;
        longTitle = col.longTitle;
        shortTitle = col.shortTitle;
        width = col.width;
        format = QStringLiteral("8.2;M;B;>0");
        display = QStringLiteral("#######0.00;;#");
    }
    c.setIdentifiant(ident);
    c.setNumero(numero);
    c.setTitreLong(longTitle);
    c.setTitreCourt(shortTitle);
    c.setTypeSaisie(entry);
    c.setFormat(format);
    c.setFormatAff(display);
    c.setLargeur(width);
    c.setChamp(QStringLiteral("C%1").arg(numero));
    c.setStyle(style);
    c.setLocalisation(place);
    return true;
}

// Also serves to undo: after a refused change or an unusable entry, it rewrites the buttons and
// the field from the period still in force.
void frmSuiviMO::showHeader()
{
    const labour::LabourPeriod& p = sheet_->period();
    // setChecked() does not emit idClicked, so restoring the buttons does not start another change
    // of period.
    for (int i = 0; i < 3; ++i)
        TypePeriode[size_t(i)]->setChecked(periodType_ == QLatin1Char(kTypes[i]));
    showPeriodFormat();
    if (periodType_ == QLatin1Char('S'))
        Periode->setText(QString::number(p.first.weekNumber()));
    else if (periodType_ == QLatin1Char('M'))
        Periode->setText(p.first.toString(QStringLiteral("MM/yy")));
    else
        Periode->setText(p.first.toString(QStringLiteral("dd/MM/yy")));
    PeriodeTexte->setText(periodeTexte());
    // The header's code is a line code of the other view.
    const LabourView other = view_ == LabourView::Site ? LabourView::Employee : LabourView::Site;
    const QString label =
        sheet_->code().isEmpty() ? QString() : labour::lineLabel(*companyDatabase(), other, sheet_->code());
    Libelle->setText(label);
}

// In French whatever the system language: a month gives "Pour mars 2024" and a day "Le lundi 04
// mars 2024".
QString frmSuiviMO::periodeTexte() const
{
    const labour::LabourPeriod& p = sheet_->period();
    if (periodType_ == QLatin1Char('S'))
        return QStringLiteral("Du ") + frenchDate(p.first, "dd MMMM yyyy") + QStringLiteral(" au ") +
               frenchDate(p.last, "dd MMMM yyyy");
    if (periodType_ == QLatin1Char('M'))
        return QStringLiteral("Pour ") + frenchDate(p.first, "MMMM yyyy");
    return QStringLiteral("Le ") + frenchDate(p.first, "dddd dd MMMM yyyy");
}

QString frmSuiviMO::totalTexte(int column) const
{
    // value() gives null for an index outside the list, so a rubric column or -1 yields an empty
    // text.
    return totals_.value(column) ? totals_[column]->text() : QString();
}

// Rebuilds the whole grid from the sheet, and puts the current line back to the first. Grid lines
// count from 1 and sheet lines from 0, hence the i + 1.
void frmSuiviMO::showLines()
{
    grid_.setMajEcran(false);
    grid_.setCurLig(1);
    grid_.EffaceDonnee();
    const QList<labour::LabourLine>& lines = sheet_->lines();
    grid_.setCurMaxLigne(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const labour::LabourLine& l = lines[i];
        grid_.setDonneeL(i + 1, kCodeCol, l.code(view_));
        grid_.setDonneeL(i + 1, kLibelleCol, l.label);
        grid_.setDonneeL(i + 1, kInfoCol, l.info);
        // Zero hours are written as a null value, not as 0. value(c) reads as zero when the line
        // has fewer hours than there are columns, so hours[c] is reached only for an index that
        // exists.
        for (int c = 0; c < sheet_->columns().size(); ++c)
            grid_.setDonneeL(i + 1, columnId(c), l.hours.value(c) == 0 ? QVariant() : QVariant(l.hours[c]));
    }
    grid_.setMajEcran(true);
    grid_.Refresh();
    showTotals();
}

void frmSuiviMO::showTotals()
{
    // The spaces that separate thousands in the format can remain in front of a small total, hence
    // the trim.
    for (int i = 0; i < totals_.size(); ++i)
        totals_[i]->setText(runtime::Format(sheet_->columnTotal(i), kTotalFormat).trimmed());
}

// Converts the grid's line to a sheet index. The result may lie past the sheet's last line, as the
// grid can be on a line not yet added there, so callers test it before reading lines().
int frmSuiviMO::currentLine() const
{
    return grid_.CurLig() - 1;
}

void frmSuiviMO::CelluleGotFocus(const QString&)
{
    guard(" (CellGF)", [&] {
        const QString col = grid_.Curcol();
        // Kept so that CelluleLostFocus() can put the value back if the sheet refuses the new one.
        cellOnEntry_ = grid_.Donnee(col).toString();
        AfficheEtat(col == kCodeCol ? (view_ == LabourView::Site ? QStringLiteral("F4 : Liste des salariés")
                                                                 : QStringLiteral("F4 : Liste des Suivis"))
                                    : QString());
    });
}

// Moves the cell's value into the sheet. Returning false keeps the user in the cell, which happens
// when the entry is not accepted or the sheet refuses the value. A value that is simply dropped
// lets the user leave.
bool frmSuiviMO::CelluleLostFocus(const QString&)
{
    bool leave = true;
    guard(" (CellLF)", [&] {
        if (!grid::cellEntryAccepted(Saisie1)) {
            leave = false;
            return;
        }
        // Nothing can be stored without a header code. The cell is emptied and leaving stays
        // allowed, so that the user can go and fill in the header.
        if (sheet_->code().isEmpty()) {
            sayCodeFirst();
            grid_.setDonnee(grid_.Curcol(), QVariant());
            return;
        }
        const QString col = grid_.Curcol();
        const int row = currentLine();
        // The sheet grows only when a value is entered. With 2 lines stored and an entry at index
        // 4, three lines are added, and the indexing below is then valid.
        while (row >= sheet_->lines().size())
            sheet_->addLine();
        const QVariant value = grid_.Donnee(col);
        QString refusal;
        if (col == kCodeCol) {
            // The sheet checks the code and finds the label, which is copied to the grid only if
            // the code was taken.
            refusal = sheet_->setLineCode(row, value.toString());
            if (refusal.isEmpty())
                grid_.setDonnee(kLibelleCol, sheet_->lines()[row].label);
        } else if (col == kInfoCol) {
            sheet_->setInfo(row, value.toString());
        } else if (const int column = columnOf(col); column >= 0) {
            // Hours belong to a line's code, so on a line without one they are wiped and never
            // reach the sheet.
            if (!sheet_->lines()[row].hasCode(view_)) {
                grid_.setDonnee(col, QVariant());
                return;
            }
            // An emptied cell converts to 0, which clears the hours.
            refusal = sheet_->setHours(row, column, value.toDouble());
            showTotals();
        }
        if (!refusal.isEmpty()) {
            AfficheMessage(refusal, QStringLiteral("Attention"));
            // The sheet did not take the value, so the grid returns to the one noted on entry and
            // both agree again.
            grid_.setDonnee(col, cellOnEntry_);
            leave = false;
        }
    });
    return leave;
}

void frmSuiviMO::sayCodeFirst()
{
    AfficheMessage(view_ == LabourView::Site ? QStringLiteral("!#Le code du suivi doit être renseigné ! ")
                                             : QStringLiteral("!#Le code du salarié doit être renseigné ! "),
                   QStringLiteral("Attention"));
}

// Returns true when nothing is left to save, even if nothing was written. On false, callers must
// not load other data, because the unsaved changes are still in the sheet or in the cell, or the
// sheet has just been read again.
bool frmSuiviMO::save()
{
    // The value being typed is not in the sheet yet. Without this step hasChanges() could miss it
    // and the entry would be lost.
    if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
        return false;
    if (!sheet_->hasChanges())
        return true;
    AfficheEtat(QStringLiteral("Sauvegarde en cours ..."));
    const bool saved = sheet_->save();
    AfficheEtat(QString());
    // Refused because another workstation saved first: the sheet was read
    // again, and shows what is stored now.
    if (!saved && !sheet_->hasChanges())
        showSheet();
    return saved;
}

// The order matters: load() replaces the lines, so they are saved first, and the new site is held
// before it is read. The previous site is let go only in showSheet(), so a refusal leaves the
// current sheet held and on screen.
bool frmSuiviMO::changeCode(const QString& code)
{
    if (!save() || !holdHeaderSite(code))
        return false;
    AfficheEtat(QStringLiteral("Initialisation des données en cours ..."));
    sheet_->load(code, labour::labourPeriod(periodType_, periodDay_));
    AfficheEtat(QString());
    Code->SetText(code);
    showSheet();
    return true;
}

void frmSuiviMO::changePeriode(QChar type, const QDate& day)
{
    // By now a click has already moved the radio button. periodType_ has not changed, so
    // showHeader() sets the old choice back.
    if (!save()) {
        showHeader();
        return;
    }
    periodType_ = type;
    periodDay_ = day;
    sheet_->load(sheet_->code(), labour::labourPeriod(type, day));
    showSheet();
}

void frmSuiviMO::periodeSuivante(int sens)
{
    // Starts from the period on screen and passes the first day of its neighbour, so the day from
    // which the current period was chosen plays no part.
    changePeriode(periodType_, labour::shiftedPeriod(sheet_->period(), sens).first);
}

// Turns the typed text into a day of the wanted period. Text that gives no valid date, or a day
// within the period shown, causes no reload: showHeader() just rewrites the field.
void frmSuiviMO::periodeSaisie()
{
    const QString text = Periode->text().trimmed();
    QDate day;
    if (periodType_ == QLatin1Char('S')) {
        const int week = text.toInt();
        if (week >= 1 && week <= 53) {
            // January 4th is always in ISO week 1, and a week belongs to the year of its Thursday,
            // three days after its Monday. From the week of 30/12/2024 the year is therefore 2025.
            // For week 10, 04/01/2025 is a Saturday, its Monday is 30/12/2024, and 63 days later
            // comes 03/03/2025.
            const QDate fourth(sheet_->period().first.addDays(3).year(), 1, 4);
            day = fourth.addDays(1 - fourth.dayOfWeek()).addDays(7 * (week - 1));
        }
    } else if (periodType_ == QLatin1Char('M')) {
        // The field holds only month and year, so "03/24" is completed to "01/03/24" before it is
        // read.
        day = withCentury(QDate::fromString(QStringLiteral("01/") + text, QStringLiteral("dd/MM/yy")));
    } else {
        day = withCentury(QDate::fromString(text, QStringLiteral("dd/MM/yy")));
    }
    if (day.isValid() && !sheet_->period().contains(day))
        changePeriode(periodType_, day);
    else
        showHeader();
}

// Receives the result of the split window for the current line. The code may be a bracketed
// category or a plain rubric, so brackets are removed before the search.
void frmSuiviMO::Retour(double QteRepartie, const QString& CodeRub)
{
    const int column = columnOf(CodeRub.startsWith(QLatin1Char('[')) ? categoryId(CodeRub) : CodeRub);
    const int row = currentLine();
    if (column < 0 || row < 0 || row >= sheet_->lines().size())
        return;
    // The split can raise the hours but not lower them: with 7 hours on the line, a split of 8
    // gives 8, while a split of 5 leaves 7.
    if (sheet_->lines()[row].hours[column] < QteRepartie)
        sheet_->setHours(row, column, QteRepartie);
    // The split may already have raised the line's hours.
    const double hours = sheet_->lines()[row].hours[column];
    grid_.setDonneeL(row + 1, columnId(column), hours == 0 ? QVariant() : QVariant(hours));
    grid_.Refresh();
    showTotals();
}

// Adds the chosen codes as lines. addCodes() returns those that were already there and fills
// refusals with the others it turned down. The grid is redrawn before the messages, and only the
// first refusal is shown.
void frmSuiviMO::integreCodes(const QStringList& codes)
{
    QStringList refusals;
    const QStringList present = sheet_->addCodes(codes, &refusals);
    showLines();
    if (!refusals.isEmpty())
        AfficheMessage(refusals.first(), QStringLiteral("Attention"));
    if (present.isEmpty())
        return;
    AfficheMessage(QStringLiteral("!#") +
                       (view_ == LabourView::Site ? QStringLiteral("Les salariés") : QStringLiteral("Les suivis")) +
                       QStringLiteral(" suivants n'ont pas été intégrés@car ils étaient déjà présents :@") +
                       present.join(QStringLiteral(", ")) + QLatin1Char('.'),
                   QStringLiteral("Suivi"));
}

// This name both opens the list and identifies its answer in FromZUVListe(). lineList() is its
// mirror, since the two views swap header and lines.
QString frmSuiviMO::headerList() const
{
    return view_ == LabourView::Site ? QStringLiteral("SUIVI") : QStringLiteral("SALARI");
}

QString frmSuiviMO::lineList() const
{
    return view_ == LabourView::Site ? QStringLiteral("SALARI") : QStringLiteral("SUIVI");
}

// Takes the choice made in a list. Button 0 of the header's list changes the code of the sheet,
// button 1 of the lines' list adds lines, and a negative index is ignored.
void frmSuiviMO::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    guard(" (ZL)", [&] {
        if (TypeListe == headerList() && indexBouton == 0 && FListe->EnregValide()) {
            const QString code = FListe->GetID().toString().trimmed().toUpper();
            if (changeCode(code))
                Code->SetText(code);
        } else if (TypeListe == lineList() && indexBouton == 1) {
            if (sheet_->code().isEmpty())
                return;
            // Read first: walking the marks moves the list.
            const QString current = FListe->EnregValide() ? FListe->GetID().toString() : QString();
            QStringList codes = lists::markedCodes(FListe);
            // With no line marked, the line the list stood on counts as the choice.
            if (codes.isEmpty() && !current.isEmpty())
                codes << current;
            // Same trimming and capitals as for a code typed in the header, so that both forms
            // compare equal.
            for (QString& c : codes)
                c = c.trimmed().toUpper();
            integreCodes(codes);
        }
    });
}

void frmSuiviMO::showPeriodFormat()
{
    // A day is a date the calendar can fill; a week or a month is typed.
    Periode->setFormat(periodType_ == QLatin1Char('J') ? QStringLiteral("JMA") : QString());
}

// Saves before opening the site's window, and gives up if that fails, so that the other window
// does not work beside unsaved hours.
void frmSuiviMO::openSupport()
{
    if (view_ != LabourView::Site || sheet_->code().isEmpty() || !save())
        return;
    auto* form = new frmSuivi(this);
    form->CodeAGerer(1, sheet_->code(), this);
}

void frmSuiviMO::createSite(const QString& code)
{
    auto* form = new frmSuivi(this);
    // Mode 0 is used for a code that does not exist yet, where openSupport() passes 1 for an
    // existing one.
    form->CodeAGerer(0, code, this);
}

void frmSuiviMO::FromSuivi(const QString& CodeSuivi, const QString&, const QString&, const QString&)
{
    // Goes through changeCode(), so pending changes are saved and the site is held before it is
    // shown. The employee view ignores the call, as its header is not a site.
    if (view_ == LabourView::Site)
        guard(" (BC)", [&] { changeCode(CodeSuivi); });
}

void frmSuiviMO::deleteLine()
{
    // Tested against the grid's line count, not the sheet's, because a line can be on the grid
    // without having been added to the sheet. Such a line is removed from the grid alone.
    const int row = currentLine();
    if (row < 0 || row >= grid_.CurMaxLigne())
        return;
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de cette ligne ?"), kSheetTitle,
                       QStringLiteral("+&Oui;-&Non")) != 1)
        return;
    // The sheet goes first: if it refuses, the grid keeps the line and the two stay aligned.
    if (row < sheet_->lines().size() && !sheet_->deleteLine(row))
        return;
    grid_.Supprime();
    // In the employee view this lets go of the deleted line's site, unless another line still
    // shows it.
    sitesHeld_.keepOnly(sitesShown());
    showTotals();
}

// Common entry for the buttons and for the shortcuts of keyPressEvent().
void frmSuiviMO::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        switch (index) {
        case kQuitter:
            close();
            break;
        case kValider:
            // Validating also moves on to the next period, so consecutive periods can be entered
            // one after another. A failed save stays where it is.
            if (save())
                periodeSuivante(1);
            break;
        case kComplement:
            // Without the header's code the lines have nothing to complete:
            // said once, before the grid gives up its cell and the panel opens.
            if (sheet_->code().isEmpty()) {
                sayCodeFirst();
                break;
            }
            grid_.ActiveComplement();
            break;
        case kSupport:
            openSupport();
            break;
        case kRepartition: {
            // The split reads the line from the sheet, so the cell being edited must be handed
            // over first.
            if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
                break;
            const int row = currentLine();
            if (row < 0 || row >= sheet_->lines().size() || !sheet_->lines()[row].hasCode(view_)) {
                AfficheMessage(QStringLiteral("i#Option inaccessible : aucun code n'a été renseigné."),
                               QStringLiteral("Information"));
                break;
            }
            // The current category, or the first one outside the hours.
            const int column = std::max(0, columnOf(grid_.Curcol()));
            frmSuiviRepart::ActiveScroll(this, *companyDatabase(), *sheet_, row, column,
                                         sheet_->lines()[row].label,
                                         [this](double hours, const QString& code) { Retour(hours, code); });
            break;
        }
        default:
            break;
        }
    });
}

// Handles keys before the watched fields do. Returning true consumes the key, so "+" and "-"
// change the period and are never typed into its field.
bool frmSuiviMO::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == Periode && (k->key() == Qt::Key_Minus || k->key() == Qt::Key_Plus)) {
            guard(" (BC)", [&] { periodeSuivante(k->key() == Qt::Key_Minus ? -1 : 1); });
            return true;
        }
        if (watched == Periode && k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) {
            if (periodType_ == QLatin1Char('J'))
                guard(" (KD)", [&] { frmCalendrier::PopupCalendrier(this, Periode); });
            // F4 is consumed for a week or a month too, although the calendar opens only for a
            // day.
            return true;
        }
        // In the grid, F4 opens a list only from the code column; elsewhere the key continues to
        // the base class.
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier &&
            (watched == Code || (watched == Saisie1 && grid_.Curcol() == kCodeCol))) {
            guard(" (KD)", [&] {
                if (watched == Code)
                    lists::OuvreListe(this, headerList(), this, QStringLiteral("Recherche"));
                else
                    lists::OuvreListe(this, lineList(), this, QStringLiteral("Selection"));
            });
            return true;
        }
        if (watched == Saisie1 && k->key() == Qt::Key_F10) {
            guard(" (FKD)", [this] { deleteLine(); });
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, e);
}

// Receives the keys that the focused widget did not consume. The three shortcuts in the table
// apply only without a modifier key.
void frmSuiviMO::keyPressEvent(QKeyEvent* e)
{
    const std::pair<int, int> keys[] = {{Qt::Key_F2, kValider}, {Qt::Key_F6, kComplement}, {Qt::Key_F11, kRepartition}};
    for (const auto& [key, button] : keys) {
        if (e->key() == key && e->modifiers() == Qt::NoModifier) {
            e->accept();
            Bouton_Click(button);
            return;
        }
    }
    if (e->key() == Qt::Key_F10) {
        e->accept();
        guard(" (FKD)", [this] { deleteLine(); });
        return;
    }
    ToolWindow::keyPressEvent(e);
}

// Order matters: changes are saved while the sites are still held, and the holds are dropped
// afterwards. A window that failed to load skips the saving but still gives back its holds and its
// work.
void frmSuiviMO::release()
{
    if (loaded()) {
        guard(" (BC)", [this] { save(); });
        // The rubric count is stored for the comparison that load() makes at the next opening.
        labour::writeLabourSettings(periodType_, int(sheet_->columns().size()) - labour::kCategoryCount);
        // A maximised or minimised window has no useful size to remember, so the grid layout and
        // the position are stored only in the normal state.
        if (windowState() == Qt::WindowNoState) {
            grid_.StockerParametrage();
            EcritPositionFiche(this);
        }
    }
    sitesHeld_.releaseAll();
    if (workRegistered_) {
        // Cleared first, so that a second call does not end the work twice.
        workRegistered_ = false;
        security::TravailExclusifEnCours(kWork);
    }
}
