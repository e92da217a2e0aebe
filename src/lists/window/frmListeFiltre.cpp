/*
 * Lets the user edit up to three filter criteria, each a field, an operator and a value. The
 * caller sets the database and table first, because SetValeurs and the field picker look captions
 * up in them, then loads its criteria and reads them back with GetValeurs. Every way out hides the
 * dialog instead of destroying it, so the rows can still be read afterwards. flagSortie_ tells the
 * ways out apart: once it is set, the range check is skipped and GetValeurs returns nothing new.
 */
#include "lists/window/frmListeFiltre.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/ContexteAide.h"
#include "lists/sql/FieldLines.h"
#include "lists/sql/FilterRows.h"
#include "lists/window/CriteriaRow.h"
#include "lists/window/DialogKeys.h"
#include "lists/window/FieldPick.h"
#include "lists/window/SearchCriterion.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lists {

namespace {
constexpr int kFilterHelpDialog = 19;
} // namespace

frmListeFiltre::frmListeFiltre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListeFiltre"));
    setWindowTitle(QStringLiteral("Filtres réalisés"));
    setProperty("HelpContext", ContexteAide(kFilterHelpDialog));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Champ"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Relation"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Valeur"), this), 0, 3);
    for (int i = 0; i < 3; ++i) {
        auto* r = new CriteriaRow(this, i, nullptr);
        rows_[i] = r;
        r->setInsertPicks(true);
        r->pickButton()->setObjectName(QStringLiteral("btnListe%1").arg(i));
        // Row i uses the numbers i and i + 4, so the pick buttons are btnListe0 to 2, the list
        // buttons btnListe4 to 6, and no name occurs twice.
        r->listButton()->setObjectName(QStringLiteral("btnListe%1").arg(i + 4));
        r->picker = [this](CriteriaRow* row) {
            handleErrors([this] { return windowTitle() + QStringLiteral(" (picker)"); }, [&] { pickField(row); });
        };
        r->placeOn(grid, i + 1);
        r->value()->installEventFilter(this);
        connect(r, &CriteriaRow::changed, this, [this] { enableClear(); });
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(3, 2);
    auto* bar = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("&Valider"), QStringLiteral("&Supprimer les filtres actifs")};
    bar->addStretch();
    for (int i = 0; i < 2; ++i) {
        buttons_[i] = ctl::boutonIndexe(captions[i], i, this, [this](int k) { onButton(k); });
        // QDialog would otherwise let Enter press one of these buttons from any field; here Enter
        // goes through keyPressEvent and eventFilter.
        buttons_[i]->setAutoDefault(false);
        // The style's own hint leaves the long caption no margin.
        buttons_[i]->setMinimumWidth(buttons_[i]->sizeHint().width() + 2 * buttons_[i]->fontMetrics().averageCharWidth());
        bar->addWidget(buttons_[i]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bar);
    enableClear();
}

frmListeFiltre::~frmListeFiltre() = default;

void frmListeFiltre::setDb(std::shared_ptr<dao::Database> db)
{
    // The rows get a bare pointer only, so db_ holds the share that keeps the database open for
    // them.
    db_ = std::move(db);
    for (CriteriaRow* r : rows_)
        r->setDb(db_.get());
}

void frmListeFiltre::SetValeurs(const QList<FilterCriterion>& table)
{
    // Counts rows filled, not criteria read, so a blank criterion leaves no gap: fields "", "A",
    // "B" land as A in row 0 and B in row 1.
    int next = 0;
    for (const FilterCriterion& c : table) {
        if (next >= 3)
            break;
        if (c.champ.trimmed().isEmpty())
            continue;
        rows_[next++]->setCriterion(c, labelOrName(db_.get(), table_, c.champ));
    }
    enableClear();
}

void frmListeFiltre::GetValeurs(QList<FilterCriterion>& table) const
{
    if (flagSortie_)
        return;
    // The caller's list is emptied first, so three blank rows give back an empty list. A row with
    // a field and an operator but no value is still returned.
    table.clear();
    for (CriteriaRow* r : rows_)
        if (!r->field()->text().isEmpty() && !r->operatorBox()->currentText().isEmpty())
            table << r->criterion();
}

void frmListeFiltre::RAZFiltre()
{
    for (CriteriaRow* r : rows_)
        r->clear();
}

void frmListeFiltre::enableClear()
{
    bool any = false;
    for (CriteriaRow* r : rows_)
        any = any || r->holdsText();
    buttons_[1]->setEnabled(any);
}

// A range needs its two bounds: one value alone would make a wrong range.
bool frmListeFiltre::checkRows()
{
    for (CriteriaRow* r : rows_) {
        if (r->reference().isEmpty() || r->operatorBox()->currentText().compare(QLatin1String("Entre"), Qt::CaseInsensitive) != 0)
            continue;
        const ValueCheck check = checkFilterValue(0, QStringLiteral("Entre"), r->value()->text());
        // An empty value is refused here even if checkFilterValue accepts it; as there is then no
        // message to pass on, the general one about two values is shown.
        if (check.accepted() && !r->value()->text().trimmed().isEmpty())
            continue;
        AfficheMessage(check.accepted() ? QStringLiteral("!#Erreur dans la formule 'ENTRE', on ne peut entrer que deux "
                                                         "valeurs séparées@ par une virgule.")
                                        : check.message,
                       QStringLiteral("Erreur saisie"));
        // Stops at the first wrong row, so the user gets one message and the cursor stands where
        // it applies.
        r->value()->setFocus();
        return false;
    }
    return true;
}

void frmListeFiltre::onButton(int index)
{
    handleErrors([this] { return windowTitle() + QStringLiteral(" (click)"); }, [&] {
        // Clearing needs no check and goes on to hide the dialog. A failed check returns before
        // hide(), which keeps the dialog open for correction.
        if (index == 1)
            RAZFiltre();
        else if (!flagSortie_ && !checkRows())
            return;
        hide();
    });
}

void frmListeFiltre::pickField(CriteriaRow* row)
{
    FieldPickRequest request;
    // Headings are left out of both lists together, so the index returned by the picker fits
    // labels and references alike.
    for (const FieldLine& line : tableFieldLines(db_.get(), table_, {}, {}, -1)) {
        if (line.heading)
            continue;
        request.labels << line.text.trimmed();
        request.references << line.reference;
    }
    const int chosen = lists::pickField(request, row->field());
    if (chosen < 0 || chosen >= request.references.size())
        return;
    const QString reference = request.references[chosen];
    row->setField(reference, labelOrName(db_.get(), table_, reference));
    row->operatorBox()->setFocus();
}

bool frmListeFiltre::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the last value validates. The event is stopped here so that it does not also reach
    // keyPressEvent.
    if (e->type() == QEvent::KeyPress && watched == rows_[2]->value()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onButton(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmListeFiltre::keyPressEvent(QKeyEvent* e)
{
    const auto leave = [this] {
        // Must be set before onButton(0), which would otherwise check the rows and could refuse to
        // leave.
        flagSortie_ = true;
        onButton(0);
    };
    if (!handleDialogKey(this, e, {leave, [this] { focusNextChild(); }}))
        QDialog::keyPressEvent(e);
}

void frmListeFiltre::closeEvent(QCloseEvent* e)
{
    flagSortie_ = true;
    hide();
    // The close is turned into a hide, so the caller can still query the dialog.
    e->ignore();
}

} // namespace lists
