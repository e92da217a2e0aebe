/*
 * Lets the user choose sort keys and filter criteria over a set of tables, checks them, and turns
 * them into WHERE and ORDER BY texts. The caller's options are read by load(), which runs at the
 * first show at the latest, so they must be set before it. A sort box shows a caption but keeps
 * the field reference in its "Tag" property, and the ORDER BY text is built from that reference.
 * setSort and the rows' changed signal lead to updateState, which enables the buttons to match.
 * Valider makes the last checks and hides the dialog without resetting it, so the SQL texts can be
 * read afterwards.
 */
#include "lists/criteria/FrmFiltre.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/tables/Tables.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/FieldLines.h"
#include "lists/sql/FieldPriority.h"
#include "lists/sql/QueryText.h"
#include "lists/window/CriteriaRow.h"
#include "lists/window/FieldPick.h"
#include "lists/window/SearchCriterion.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

namespace lists {

namespace {

// Both defaults are in twips, like the stored values, and go through twipsToPixels before use.
constexpr int kDefaultTop = 100;
constexpr int kDefaultLeft = 3800;

// The identifier is part of the section name, so places saved under different identifiers do not
// overwrite each other.
QString placeSection()
{
    return QStringLiteral("Filtre") + IdentifiantPoste();
}

// A stored place in twips, or the default when it is missing or unusable.
int storedTwips(const QString& key, int fallback)
{
    bool ok = false;
    const int v = LitParametreDossier(placeSection(), key).trimmed().toInt(&ok);
    // "0" is kept, while an empty text, "abc" or "-120" gives the fallback.
    return ok && v >= 0 ? v : fallback;
}

} // namespace

FrmFiltre::FrmFiltre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFiltre"));
    setWindowTitle(QStringLiteral("Filtres et Tris..."));
    auto* outer = new QVBoxLayout(this);

    panClass_ = new QWidget(this);
    panClass_->setObjectName(QStringLiteral("panClass"));
    auto* sortGrid = new QGridLayout(panClass_);
    sortGrid->setContentsMargins(0, 0, 0, 0);
    lblClass_ = new QLabel(QStringLiteral("Classement :"), panClass_);
    sortGrid->addWidget(lblClass_, 0, 0, 1, 4);
    for (int i = 0; i < 2; ++i) {
        txtClass_[i] = new QLineEdit(panClass_);
        txtClass_[i]->setObjectName(QStringLiteral("txtClass%1").arg(i));
        txtClass_[i]->setReadOnly(true);
        txtClass_[i]->installEventFilter(this);
        sortPick_[i] = new QToolButton(panClass_);
        sortPick_[i]->setText(QStringLiteral("..."));
        sortPick_[i]->setFocusPolicy(Qt::NoFocus);
        sortPick_[i]->installEventFilter(this);
        // A click counts only after a mouse press on the button, which eventFilter records in
        // sortPickArmed_. Disarming before the picker opens makes each opening need a new press.
        connect(sortPick_[i], &QToolButton::clicked, this, [this, i] {
            if (!sortPickArmed_[i])
                return;
            sortPickArmed_[i] = false;
            handleErrors([this] { return windowTitle() + QStringLiteral(" (picker)"); }, [&] { pickSort(i); });
        });
        // All four option buttons share one parent, so without a group per row, choosing a
        // direction in one row would clear the other row's choice.
        auto* group = new QButtonGroup(panClass_);
        for (int k = 0; k < 2; ++k) {
            auto* o = new QRadioButton(k == 0 ? QStringLiteral("Croissant") : QStringLiteral("Décroissant"), panClass_);
            o->setObjectName(QStringLiteral("OptSens%1").arg(2 * i + k));
            group->addButton(o);
            // Index 2 * i is ascending and 2 * i + 1 descending, so the second row's "Décroissant"
            // is optSens_[3]. sortRows, clearSort and updateState rely on this layout.
            optSens_[2 * i + k] = o;
            sortGrid->addWidget(o, i + 1, 2 + k);
        }
        optSens_[2 * i]->setChecked(true);
        sortGrid->addWidget(txtClass_[i], i + 1, 0);
        sortGrid->addWidget(sortPick_[i], i + 1, 1);
    }
    sortGrid->setColumnStretch(0, 1);
    outer->addWidget(panClass_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Filtre :"), this), 0, 0, 1, 5);
    for (int i = 0; i < 4; ++i) {
        // The row starts without a database; load() supplies it through setDb.
        auto* r = new CriteriaRow(this, i, nullptr);
        rows_[i] = r;
        r->listButton()->setObjectName(QStringLiteral("btnZuvListe%1").arg(i));
        r->picker = [this](CriteriaRow* row) {
            handleErrors([this] { return windowTitle() + QStringLiteral(" (picker)"); }, [&] { pickCriterion(row); });
        };
        r->placeOn(grid, i + 1);
        // The filter on both boxes gives them the arrow-key moves; on the value box it also
        // triggers the check when the focus leaves.
        r->value()->installEventFilter(this);
        r->field()->installEventFilter(this);
        connect(r, &CriteriaRow::changed, this, [this] { updateState(); });
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(3, 2);
    outer->addLayout(grid);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnValider_ = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, [this](int) {
        handleErrors([this] { return windowTitle() + QStringLiteral(" (click)"); }, [this] { Valider(); });
    });
    btnSupprimer_ = ctl::boutonIndexe(QStringLiteral("&Supprimer"), 2, this, [this](int) {
        handleErrors([this] { return windowTitle() + QStringLiteral(" (click)"); }, [this] { Supprimer(); });
    });
    // With auto-default off, Enter is left to keyPressEvent, which moves the focus on or
    // validates.
    btnValider_->setAutoDefault(false);
    btnSupprimer_->setAutoDefault(false);
    bar->addWidget(btnValider_);
    bar->addWidget(btnSupprimer_);
    outer->addLayout(bar);
}

FrmFiltre::~FrmFiltre() = default;

// Names are trimmed and blank parts dropped: "Main; Extra1;;" gives "Main" and "Extra1". With no
// name left, mainTable() is empty.
void FrmFiltre::setTableEdition(const QString& tables)
{
    tables_.clear();
    for (const QString& t : tables.split(QLatin1Char(';')))
        if (!t.trimmed().isEmpty())
            tables_ << t.trimmed();
}

void FrmFiltre::load()
{
    if (loaded_)
        return;
    // Set before the work starts, so a second call does nothing even if this one is interrupted by
    // an error.
    loaded_ = true;
    dao::Database* db = companyDatabase().get();
    for (CriteriaRow* r : rows_)
        r->setDb(db);
    const bool sorting = !classementInvisible_;
    panClass_->setVisible(sorting);
    // formParent_ is a QPointer: it reads as null once that window is destroyed, and the title is
    // then the suffix alone.
    const QString head = formParent_ ? formParent_->windowTitle() : QString();
    setWindowTitle(head + (sorting ? QStringLiteral(" - Classements et Filtres ") : QStringLiteral(" - Filtres")));
    for (int i = 0; i < 2; ++i)
        txtClass_[i]->setEnabled(sorting);
    if (sorting) {
        // Without a field name from the caller, the first field of the main table becomes the
        // default sort.
        if (classementNomChamp_.isEmpty() && db && !mainTable().isEmpty()) {
            try {
                classementNomChamp_ = db->TableDefs()[mainTable()].Fields()[0].Name();
            } catch (const runtime::RuntimeError&) {
                // A table the engine cannot describe has no default sort.
            }
        }
        // A sort key already present in the first box is kept; the default only fills an empty
        // one.
        if (txtClass_[0]->property("Tag").toString().isEmpty() && !classementNomChamp_.isEmpty())
            setSort(0, defaultSortReference(), labelOrName(db, mainTable(), defaultSortReference()));
    }
    adjustSize();
    updateState();
}

QString FrmFiltre::defaultSortReference() const
{
    // With table "Clients" and field "Nom" this is "Clients.Nom"; without a field name it is
    // empty, meaning no default sort.
    return classementNomChamp_.isEmpty() ? QString() : mainTable() + QLatin1Char('.') + classementNomChamp_;
}

QList<SortRow> FrmFiltre::sortRows() const
{
    // The flag in each row is true for a descending sort, since it reads the odd-numbered option
    // button.
    return {{txtClass_[0]->property("Tag").toString(), optSens_[1]->isChecked()},
            {txtClass_[1]->property("Tag").toString(), optSens_[3]->isChecked()}};
}

QString FrmFiltre::SqlWhere() const
{
    QList<FilterCriterion> lignes;
    for (CriteriaRow* r : rows_)
        lignes << r->criterion();
    // The FROM text is local to this call and only the condition of the result is returned, so the
    // caller supplies its own FROM clause.
    QString from = QStringLiteral("From ") + mainTable() + QLatin1Char(' ');
    return ConstruitFiltreSql(companyDatabase().get(), lignes, from, mainTable()).condition;
}

QString FrmFiltre::SqlOrder() const
{
    return filterOrderBy(sortRows(), !classementInvisible_);
}

bool FrmFiltre::IsDataInFiltre() const
{
    // Field and value texts are collected but not the operators. The default sort reference is
    // passed along so that filterHoldsData can tell it from a sort the user chose.
    QStringList texts;
    for (CriteriaRow* r : rows_)
        texts << r->field()->text() << r->value()->text();
    return filterHoldsData(sortRows(), !classementInvisible_, defaultSortReference(), texts);
}

void FrmFiltre::LectPositionForm()
{
    const int top = storedTwips(QStringLiteral("Top"), kDefaultTop);
    const int left = storedTwips(QStringLiteral("Left"), kDefaultLeft);
    QPoint at(win::twipsToPixels(left), win::twipsToPixels(top));
    // screenAt returns null when the stored point lies on no current screen, for example after a
    // monitor was unplugged. The default place is then used, so the dialog does not open out of
    // sight.
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        at = QPoint(win::twipsToPixels(kDefaultLeft), win::twipsToPixels(kDefaultTop));
    move(at);
    // From here on showEvent no longer moves the dialog and savePlace may write its position.
    placed_ = true;
}

void FrmFiltre::savePlace()
{
    // Until the dialog has been placed its coordinates mean nothing, and writing them would
    // replace a good stored position.
    if (!placed_)
        return;
    EcritParametreDossier(placeSection(), QStringLiteral("Top"), win::pixelsToTwips(y()));
    EcritParametreDossier(placeSection(), QStringLiteral("Left"), win::pixelsToTwips(x()));
}

// No list type answers any table yet, so the value lists stay hidden.
void FrmFiltre::TesterBtnZuvliste(int row)
{
    // The default argument -1 covers all four rows; 0 to 3 covers just that one.
    for (int i = 0; i < 4; ++i)
        if (row < 0 || row == i)
            rows_[i]->listButton()->hide();
}

void FrmFiltre::setSort(int i, const QString& reference, const QString& caption)
{
    // The reference goes in before updateState runs, because that method compares it with the
    // default sort.
    txtClass_[i]->setProperty("Tag", reference);
    txtClass_[i]->setText(caption);
    updateState();
}

void FrmFiltre::clearSort(int i)
{
    // Emptying the reference with the caption matters: sortRows reads only the "Tag", so a
    // reference left behind would still sort.
    txtClass_[i]->setProperty("Tag", QString());
    txtClass_[i]->clear();
    optSens_[2 * i]->setChecked(true);
    // The first sort falls back on the default field rather than none.
    if (i == 0 && txtClass_[0]->isEnabled() && !classementNomChamp_.isEmpty())
        setSort(0, defaultSortReference(), labelOrName(companyDatabase().get(), mainTable(), defaultSortReference()));
    updateState();
}

// Sets the direction buttons and "&Supprimer" from the current contents. A first sort equal to the
// default does not count as something to clear: with only "Clients.Nom" as default and empty rows
// the button is off, and a second sort or any criterion text turns it on.
void FrmFiltre::updateState()
{
    bool any = false;
    for (int i = 0; i < 2; ++i) {
        const bool filled = !txtClass_[i]->text().isEmpty();
        optSens_[2 * i]->setEnabled(filled);
        optSens_[2 * i + 1]->setEnabled(filled);
    }
    if (!classementInvisible_) {
        any = !txtClass_[1]->text().isEmpty()
            || (!txtClass_[0]->text().isEmpty()
                && !sameReference(txtClass_[0]->property("Tag").toString(), defaultSortReference()));
    }
    for (CriteriaRow* r : rows_)
        any = any || r->holdsText();
    btnSupprimer_->setEnabled(any);
}

namespace {

// Headings are left out of both lists, so a label and its reference share an index. For a heading
// followed by A and B, choosing index 1 gives B.
FieldPickRequest requestOf(const QList<FieldLine>& lines)
{
    FieldPickRequest request;
    for (const FieldLine& line : lines) {
        if (line.heading)
            continue;
        request.labels << line.text.trimmed();
        request.references << line.reference;
    }
    return request;
}

} // namespace

void FrmFiltre::pickSort(int i)
{
    dao::Database* db = companyDatabase().get();
    // tables_.mid(1) leaves out the main table, which is passed separately. With
    // uneSeuleTableClass_ set, sorting is limited to the main table, though criteria can still use
    // the others.
    QStringList extra = uneSeuleTableClass_ ? QStringList() : tables_.mid(1);
    // A blank entry offers the main table alone instead of its relations.
    if (extra.isEmpty())
        extra << QString();
    const FieldPickRequest request = requestOf(tableFieldLines(db, mainTable(), extra, {}, kSortPriority));
    const int chosen = pickField(request, txtClass_[i]);
    // An index outside the list means nothing was chosen, and the current sort stays as it was.
    if (chosen < 0 || chosen >= request.references.size())
        return;
    setSort(i, request.references[chosen], labelOrName(db, mainTable(), request.references[chosen]));
}

void FrmFiltre::pickCriterion(CriteriaRow* row)
{
    dao::Database* db = companyDatabase().get();
    QStringList extra = tables_.mid(1);
    if (extra.isEmpty())
        extra << QString();
    // Unlike pickSort, this ignores uneSeuleTableClass_ and ranks the fields by
    // kCriterionPriority.
    const FieldPickRequest request = requestOf(tableFieldLines(db, mainTable(), extra, {}, kCriterionPriority));
    const int chosen = pickField(request, row->field());
    if (chosen < 0 || chosen >= request.references.size())
        return;
    row->setField(request.references[chosen], labelOrName(db, mainTable(), request.references[chosen]));
    // The distance from the start of rows_ is the row's number: a pointer equal to rows_[2] gives
    // 2.
    TesterBtnZuvliste(int(std::find(std::begin(rows_), std::end(rows_), row) - std::begin(rows_)));
    row->operatorBox()->setFocus();
}

// Returns false only for a refused value. It runs both when the focus leaves a value box and again
// from Valider, so it has to accept text it has already normalised.
bool FrmFiltre::checkValue(CriteriaRow* row)
{
    // A value without a field cannot form a condition, so it is dropped silently instead of being
    // reported.
    if (row->reference().isEmpty()) {
        row->value()->clear();
        return true;
    }
    const ValueCheck check = checkFilterValue(row->fieldType(), row->operatorBox()->currentText(), row->value()->text());
    if (!check.accepted()) {
        AfficheMessage(check.message, QStringLiteral("Erreur saisie"));
        row->value()->clear();
        row->value()->setFocus();
        return false;
    }
    // The check may rewrite the value or the operator. Each is written back only when it differs,
    // which avoids needless change signals.
    if (check.valeur != row->value()->text())
        row->value()->setText(check.valeur);
    if (check.operatorText != row->operatorBox()->currentText())
        row->setOperator(check.operatorText);
    return true;
}

bool FrmFiltre::Valider()
{
    // A value typed before F2 has not left its box: it is checked here.
    for (CriteriaRow* r : rows_)
        if (!checkValue(r))
            return false;
    if (!classementInvisible_) {
        for (QLineEdit* box : txtClass_) {
            FieldInfo info;
            // An empty or unknown reference yields no field information and is skipped, so an
            // unused sort box does not block validation.
            if (!InfoChamp(companyDatabase().get(), box->property("Tag").toString(), info))
                continue;
            // Memo and long binary fields are refused here, before their reference can reach an
            // ORDER BY text.
            if (info.type == dao::dbMemo || info.type == dao::dbLongBinary) {
                AfficheMessage(QStringLiteral("!#Le champ \"") + box->text()
                                   + QStringLiteral("\" ne peut être utilisé comme critère de classement."),
                               QStringLiteral("Erreur"));
                return false;
            }
        }
    }
    LibereFeuille(this);
    // Hiding triggers hideEvent, which stores the window's position.
    hide();
    return true;
}

void FrmFiltre::Supprimer()
{
    // Both sorts are emptied directly rather than through clearSort, which would put the default
    // sort back in the first box.
    for (int i = 0; i < 2; ++i) {
        txtClass_[i]->setProperty("Tag", QString());
        txtClass_[i]->clear();
        optSens_[2 * i]->setChecked(true);
    }
    for (CriteriaRow* r : rows_)
        r->clear();
    TesterBtnZuvliste();
    // The focus goes to the first usable box, since the sort boxes are hidden or disabled when
    // sorting is off.
    if (!classementInvisible_ && txtClass_[0]->isEnabled())
        txtClass_[0]->setFocus();
    else
        rows_[0]->field()->setFocus();
    updateState();
    btnSupprimer_->setEnabled(false);
}

void FrmFiltre::showEvent(QShowEvent* e)
{
    // load() comes first because it sets the final size and title before the window is placed. A
    // position already set by an earlier LectPositionForm call is kept.
    load();
    if (!placed_)
        LectPositionForm();
    QDialog::showEvent(e);
}

void FrmFiltre::hideEvent(QHideEvent* e)
{
    savePlace();
    QDialog::hideEvent(e);
}

void FrmFiltre::closeEvent(QCloseEvent* e)
{
    handleErrors([this] { return windowTitle() + QStringLiteral(" (close)"); }, [&] {
        // Closing the window validates like Esc: a refused value cancels the close. Once the
        // dialog is hidden there is nothing left to check and the close goes through.
        if (isVisible() && !Valider())
            e->ignore();
    });
}

void FrmFiltre::moveFocus(QWidget* from, int step)
{
    Q_UNUSED(from);
    if (step > 0)
        focusNextChild();
    else
        focusPreviousChild();
}

// The rows top to bottom: the shown sort rows, then the criteria; a move
// keeps the column (a sort row has only its field).
void FrmFiltre::moveRow(QLineEdit* from, int step)
{
    // A sort row holds the same box twice, which marks it as having no value column.
    QList<QPair<QLineEdit*, QLineEdit*>> rows;
    if (!classementInvisible_)
        for (QLineEdit* box : txtClass_)
            rows << qMakePair(box, box);
    for (CriteriaRow* r : rows_)
        rows << qMakePair(r->field(), r->value());
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].first != from && rows[i].second != from)
            continue;
        const int next = i + step;
        // Moves stop at the first and last rows instead of wrapping round.
        if (next < 0 || next >= rows.size())
            return;
        rows[next].first->setFocus();
        // Only a move that starts in a value box goes on to the second column. Up from the first
        // value box thus lands on the second sort box, when sorting is shown, because both halves
        // of that pair are the same.
        if (from == rows[i].second && rows[i].second != rows[i].first)
            rows[next].second->setFocus();
        return;
    }
}

void FrmFiltre::changeEvent(QEvent* e)
{
    // ActivationChange is sent on both gaining and losing activation; isActiveWindow keeps only
    // the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        AfficheEtat(QString());
    QDialog::changeEvent(e);
}

void FrmFiltre::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Esc is handled here and never reaches QDialog, whose own handling would reject the dialog
    // without any check.
    case Qt::Key_Escape:
    case Qt::Key_F2:
        handleErrors([this] { return windowTitle() + QStringLiteral(" (key)"); }, [this] { Valider(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts like Tab until the last value box, where it validates.
        if (focusWidget() == rows_[3]->value()) {
            handleErrors([this] { return windowTitle() + QStringLiteral(" (key)"); }, [this] { Valider(); });
            return;
        }
        moveFocus(focusWidget(), 1);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool FrmFiltre::eventFilter(QObject* watched, QEvent* e)
{
    for (int i = 0; i < 2; ++i) {
        // The press is noted but not consumed, so the button still receives it and emits its
        // click.
        if (watched == sortPick_[i] && e->type() == QEvent::MouseButtonPress)
            sortPickArmed_[i] = true;
        if (watched != txtClass_[i] || e->type() != QEvent::KeyPress)
            continue;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Delete) {
            clearSort(i);
            return true;
        }
        if (key == Qt::Key_F4) {
            handleErrors([this] { return windowTitle() + QStringLiteral(" (picker)"); }, [&] { pickSort(i); });
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        auto* box = qobject_cast<QLineEdit*>(watched);
        // The number after the nine letters of "txtFiltre" tells the column: "txtFiltre2" is a
        // field box and "txtFiltre6" a value box. Sort boxes have another prefix and so count as
        // field boxes.
        const bool valueBox = box && box->objectName().startsWith(QLatin1String("txtFiltre"))
            && box->objectName().mid(9).toInt() >= 4;
        // Inside a value box the arrows move the cursor.
        if (box && !valueBox && (key == Qt::Key_Right || key == Qt::Key_Left)) {
            moveFocus(box, key == Qt::Key_Right ? 1 : -1);
            return true;
        }
        if (box && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            moveRow(box, key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    // Qt has already switched focusWidget() to the new widget when FocusOut arrives, so the test
    // below sees where the focus is going. The event itself is passed on, as the box needs it too.
    if (e->type() == QEvent::FocusOut) {
        for (CriteriaRow* r : rows_) {
            if (watched != r->value())
                continue;
            // Leaving for "&Supprimer" checks nothing: the value goes anyway.
            if (QApplication::focusWidget() != btnSupprimer_)
                handleErrors([this] { return windowTitle() + QStringLiteral(" (value)"); }, [&] { checkValue(r); });
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace lists
