/*
 * Edits the query of a view either as a design, made of columns, four criteria and two sorts, or
 * as SQL text. setSQL loads the query into design_, fills the widgets from it and shows the panels
 * of the mode found. Column changes go to design_ and the list together, while criteria and sorts
 * live in the widgets until readRows copies them back. GetSql calls readRows and then builds the
 * text, so it reflects what is on screen. Database, table and keys must be set before setSQL, as
 * ask() does, and tag_ tells whether the user validated.
 */
#include "lists/query/frmRequete.h"

#include "lists/query/ButtonRoom.h"

#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/system/ContexteAide.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/FieldLines.h"
#include "lists/sql/FilterSql.h"
#include "lists/sql/ParamDefCatalogue.h"
#include "lists/sql/QueryText.h"
#include "lists/window/DialogKeys.h"
#include "lists/window/FieldPick.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QVBoxLayout>

namespace lists {

namespace {

// A field of this type is refused as a sort key by validate().
constexpr int kOleObject = 11;
// Property of the field boxes holding the reference of the chosen field. The text of the box is
// only its caption, so the two must be set and cleared together.
const char* const kTag = "Tag";

QString tableCaption(dao::Database* db, const QString& table)
{
    // The caption is a convenience: without a database, without the NomClair property or on a read
    // error, the table name without its brackets is used.
    if (!db)
        return withoutBrackets(table);
    try {
        const dao::Properties properties = db->TableDefs()[withoutBrackets(table)].Properties();
        if (properties.Contains(QStringLiteral("NomClair")))
            return properties[QStringLiteral("NomClair")].Value().toString().trimmed();
    } catch (const runtime::RuntimeError&) {
        // A table without its caption is named by itself.
    }
    return withoutBrackets(table);
}

QString reference(const QLineEdit* box)
{
    // A box that never received a field has no such property, which reads as an empty string,
    // meaning no field chosen.
    return box->property(kTag).toString();
}

} // namespace

frmRequete::frmRequete(QWidget* parent) : QDialog(parent)
{
    // setMode shows and hides the panels, so they must exist first.
    buildWindow();
    setMode(false);
}

void frmRequete::buildWindow()
{
    // The widget arrays follow fixed places the other methods rely on. picker_ holds the column
    // button at 0, the sorts at 1 and 2, the criterion fields at 3 to 6 and their values at 7 to
    // 10. txtFiltre_ holds fields at 0 to 3 and values at 4 to 7. Criterion row 2 thus uses
    // txtFiltre_[2], picker_[5], combo_[2], txtFiltre_[6] and picker_[9].
    auto* layout = new QVBoxLayout(this);

    columnsPanel_ = new QGroupBox(this);
    auto* columns = new QGridLayout(columnsPanel_);
    columns->addWidget(new QLabel(QStringLiteral("Champs à afficher :"), columnsPanel_), 0, 0, 1, 2);
    lstChampsAff_ = new QListWidget(columnsPanel_);
    // Several lines can be selected at once; removeColumns and moveColumns handle the whole
    // selection.
    lstChampsAff_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstChampsAff_->installEventFilter(this);
    columns->addWidget(lstChampsAff_, 1, 0, 5, 1);
    picker_[0] = new QPushButton(QStringLiteral("Ajouter"), columnsPanel_);
    ssBouton_[0] = new QPushButton(QStringLiteral("Supprimer"), columnsPanel_);
    ssBouton_[1] = new QPushButton(QStringLiteral("Monter"), columnsPanel_);
    ssBouton_[2] = new QPushButton(QStringLiteral("Descendre"), columnsPanel_);
    columns->addWidget(picker_[0], 1, 1);
    for (int i = 0; i < 3; ++i)
        columns->addWidget(ssBouton_[size_t(i)], 2 + i, 1);
    // The list spans grid rows 1 to 5 and the buttons fill 1 to 4, so the spare height goes to row
    // 5 and the buttons stay together at the top.
    columns->setRowStretch(5, 1);
    layout->addWidget(columnsPanel_);

    filterPanel_ = new QGroupBox(QStringLiteral("Vue : tris et filtres"), this);
    auto* filter = new QGridLayout(filterPanel_);
    filter->addWidget(new QLabel(QStringLiteral("Filtre :"), filterPanel_), 0, 0, 1, 5);
    for (int row = 0; row < 4; ++row) {
        txtFiltre_[size_t(row)] = new QLineEdit(filterPanel_);
        // The field is chosen through a picker, not typed, which keeps the caption shown in step
        // with the reference in kTag. The value box further down stays editable.
        txtFiltre_[size_t(row)]->setReadOnly(true);
        picker_[size_t(3 + row)] = new QPushButton(QStringLiteral("..."), filterPanel_);
        combo_[size_t(row)] = new QComboBox(filterPanel_);
        // The blank entry at index 0 stands for no operator; clearCriterion goes back to it.
        combo_[size_t(row)]->addItem(QString());
        combo_[size_t(row)]->addItems(criterionOperators());
        txtFiltre_[size_t(row + 4)] = new QLineEdit(filterPanel_);
        picker_[size_t(7 + row)] = new QPushButton(QStringLiteral("..."), filterPanel_);
        filter->addWidget(txtFiltre_[size_t(row)], 1 + row, 0);
        filter->addWidget(picker_[size_t(3 + row)], 1 + row, 1);
        filter->addWidget(combo_[size_t(row)], 1 + row, 2);
        filter->addWidget(txtFiltre_[size_t(row + 4)], 1 + row, 3);
        filter->addWidget(picker_[size_t(7 + row)], 1 + row, 4);
    }
    filter->addWidget(new QLabel(QStringLiteral("Classement :"), filterPanel_), 5, 0, 1, 5);
    for (int row = 0; row < 2; ++row) {
        txtClass_[size_t(row)] = new QLineEdit(filterPanel_);
        txtClass_[size_t(row)]->setReadOnly(true);
        picker_[size_t(1 + row)] = new QPushButton(QStringLiteral("..."), filterPanel_);
        // All four radio buttons have the same parent and would otherwise exclude each other. One
        // group per sort keeps the two directions independent. Sort row r uses optSens_[2r] for
        // ascending and optSens_[2r + 1] for descending.
        auto* group = new QButtonGroup(filterPanel_);
        optSens_[size_t(2 * row)] = new QRadioButton(QStringLiteral("Croissant"), filterPanel_);
        optSens_[size_t(2 * row + 1)] = new QRadioButton(QStringLiteral("Décroissant"), filterPanel_);
        group->addButton(optSens_[size_t(2 * row)]);
        group->addButton(optSens_[size_t(2 * row + 1)]);
        optSens_[size_t(2 * row)]->setChecked(true);
        auto* directions = new QHBoxLayout;
        directions->addWidget(optSens_[size_t(2 * row)]);
        directions->addWidget(optSens_[size_t(2 * row + 1)]);
        filter->addWidget(txtClass_[size_t(row)], 6 + row, 0);
        filter->addWidget(picker_[size_t(1 + row)], 6 + row, 1);
        filter->addLayout(directions, 6 + row, 2, 1, 3);
    }
    // Field and value boxes are both watched, since eventFilter gives F4 and Insert a different
    // picker in each.
    for (QLineEdit* box : txtFiltre_)
        box->installEventFilter(this);
    for (QLineEdit* box : txtClass_)
        box->installEventFilter(this);
    // Keeps Enter from pressing a picker: keyPressEvent uses that key to move to the next widget.
    for (QPushButton* b : picker_)
        b->setAutoDefault(false);
    layout->addWidget(filterPanel_);

    sqlPanel_ = new QGroupBox(this);
    auto* sql = new QVBoxLayout(sqlPanel_);
    sql->addWidget(new QLabel(QStringLiteral("Formulation de la requête :"), sqlPanel_));
    txtSql_ = new QPlainTextEdit(sqlPanel_);
    sql->addWidget(txtSql_);
    layout->addWidget(sqlPanel_);

    auto* name = new QHBoxLayout;
    nameLabel_ = new QLabel(QStringLiteral("Nom de la vue :"), this);
    txtNom_ = new QLineEdit(this);
    txtNom_->installEventFilter(this);
    name->addWidget(nameLabel_);
    name->addWidget(txtNom_, 1);
    layout->addLayout(name);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmd_[0] = new QPushButton(QStringLiteral("&Quitter"), this);
    cmd_[1] = new QPushButton(QStringLiteral("&Valider"), this);
    cmd_[2] = new QPushButton(QStringLiteral("&SQL"), this);
    for (QPushButton* b : cmd_) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    for (QPushButton* b : ssBouton_)
        b->setAutoDefault(false);
    // A button keeps room for its whole caption, whatever the font.
    for (QPushButton* b : findChildren<QPushButton*>())
        keepCaptionRoom(b);
    layout->addLayout(buttons);

    // tag_ is cleared before leaving, so the caller sees a cancelled dialog.
    connect(cmd_[0], &QPushButton::clicked, this, [this] {
        tag_ = false;
        reject();
    });
    connect(cmd_[1], &QPushButton::clicked, this, [this] { validate(); });
    connect(cmd_[2], &QPushButton::clicked, this, [this] { switchToSql(); });
    connect(ssBouton_[0], &QPushButton::clicked, this, [this] { removeColumns(); });
    connect(ssBouton_[1], &QPushButton::clicked, this, [this] { moveColumns(-1); });
    connect(ssBouton_[2], &QPushButton::clicked, this, [this] { moveColumns(1); });
    connect(picker_[0], &QPushButton::clicked, this, [this] { addColumn(); });
    for (int row = 0; row < 2; ++row)
        connect(picker_[size_t(1 + row)], &QPushButton::clicked, this, [this, row] { pickSort(row); });
    // The row is captured by value, because the loop variable is gone by the time a button is
    // clicked.
    for (int row = 0; row < 4; ++row) {
        connect(picker_[size_t(3 + row)], &QPushButton::clicked, this, [this, row] { pickCriterion(row); });
        connect(picker_[size_t(7 + row)], &QPushButton::clicked, this, [this, row] { pickParameter(row); });
    }
}

void frmRequete::setChampsID(const QStringList& champs)
{
    // The references are built from table_, so the table must be set first. removeColumns refuses
    // to take these fields out of the list.
    keys_ = keyReferences(table_, champs);
}

void frmRequete::setNomSql(const QString& nom)
{
    nomSql_ = nom;
    txtNom_->setText(nom);
    // The "Standard" view keeps its name, so its box is disabled. reservedNameRefused relies on
    // this to tell that view from another one being given the reserved name.
    txtNom_->setEnabled(nom.compare(QLatin1String("Standard"), Qt::CaseInsensitive) != 0);
    updateTitle();
}

void frmRequete::setModeVue(bool on)
{
    modeVue_ = on;
    updateTitle();
}

void frmRequete::setModeAffichage(const QString& mode)
{
    modeAffichage_ = mode;
    const bool columnsOnly = mode.compare(QLatin1String("COLONNES"), Qt::CaseInsensitive) == 0;
    columnsPanel_->setTitle(columnsOnly ? QStringLiteral("Vue : colonnage") : QString());
    // In SQL mode the filter panel is hidden anyway and must not be brought back here. setMode
    // makes the same test on modeAffichage_, so the two can be called in either order.
    if (!design_.sqlMode)
        filterPanel_->setVisible(!columnsOnly);
}

void frmRequete::updateTitle()
{
    // Table "Clients" with view "Actifs" gives: Clients : Vue "Actifs". Outside view mode the name
    // box is labelled as a title instead, since no view is being named.
    QString title = tableCaption(db_, table_) + QStringLiteral(" : ");
    if (!modeVue_) {
        title += QStringLiteral("Modification de la requête courante");
        nameLabel_->setText(QStringLiteral("Titre"));
    } else {
        title += nomSql_.isEmpty() ? QStringLiteral("Nouvelle vue") : QStringLiteral("Vue \"") + nomSql_ + QLatin1Char('"');
        nameLabel_->setText(QStringLiteral("Nom de la vue :"));
    }
    setWindowTitle(title);
}

void frmRequete::setSQL(const QString& sql)
{
    // The title depends on db_ and table_, so it is worked out again once everything is set.
    updateTitle();
    design_ = loadQueryDesign(db_, table_, keys_, sql);
    txtSql_->setPlainText(design_.sqlText);
    showDesign();
    // The loader decides the mode through design_.sqlMode; the panels only follow it.
    setMode(design_.sqlMode);
}

void frmRequete::showDesign()
{
    // Line i of the list is design_.columns[i]. Adding, removing and moving columns all depend on
    // this match.
    lstChampsAff_->clear();
    for (const DesignColumn& c : design_.columns)
        lstChampsAff_->addItem(c.caption);
    for (int row = 0; row < 4; ++row) {
        const DesignCriterion& c = design_.criteria[size_t(row)];
        txtFiltre_[size_t(row)]->setText(c.caption);
        txtFiltre_[size_t(row)]->setProperty(kTag, c.reference);
        combo_[size_t(row)]->setCurrentText(c.operatorText);
        txtFiltre_[size_t(row + 4)]->setText(c.valeur);
    }
    for (int row = 0; row < 2; ++row) {
        const DesignSort& s = design_.sorts[size_t(row)];
        txtClass_[size_t(row)]->setText(s.caption);
        txtClass_[size_t(row)]->setProperty(kTag, s.reference);
        // Checking one button of the pair unchecks the other through their group. A descending
        // second sort checks optSens_[3].
        optSens_[size_t(2 * row + (s.descending ? 1 : 0))]->setChecked(true);
    }
}

void frmRequete::readRows()
{
    // Copies criteria and sorts from the widgets into design_. Columns are left out because each
    // column command has already changed design_.columns.
    for (int row = 0; row < 4; ++row) {
        DesignCriterion& c = design_.criteria[size_t(row)];
        c.reference = reference(txtFiltre_[size_t(row)]);
        c.caption = txtFiltre_[size_t(row)]->text();
        c.operatorText = combo_[size_t(row)]->currentText();
        c.valeur = txtFiltre_[size_t(row + 4)]->text();
    }
    for (int row = 0; row < 2; ++row) {
        DesignSort& s = design_.sorts[size_t(row)];
        s.reference = reference(txtClass_[size_t(row)]);
        s.caption = txtClass_[size_t(row)]->text();
        s.descending = optSens_[size_t(2 * row + 1)]->isChecked();
    }
    // The SQL box counts only in SQL mode; in design mode its content may be older than the
    // widgets.
    if (design_.sqlMode)
        design_.sqlText = txtSql_->toPlainText();
}

void frmRequete::setMode(bool sql)
{
    design_.sqlMode = sql;
    setProperty("HelpContext", ContexteAide(sql ? 15 : 14));
    sqlPanel_->setVisible(sql);
    columnsPanel_->setVisible(!sql);
    filterPanel_->setVisible(!sql && modeAffichage_.compare(QLatin1String("COLONNES"), Qt::CaseInsensitive) != 0);
    // The SQL button disappears once SQL mode is on, and no other button leads back to the design.
    cmd_[2]->setVisible(!sql);
}

QString frmRequete::GetSql(bool* valid)
{
    // Without this, the query would be built from the criteria and sorts as last loaded or read,
    // not as shown.
    readRows();
    BuiltQuery built;
    try {
        built = buildQuery(db_, table_, design_);
    } catch (const runtime::RuntimeError&) {
        // A main table the engine cannot describe gives no query.
        built.valid = false;
    }
    // The pointer may be null, for a caller that has already checked the query, as ask() does
    // after a validated dialog.
    if (valid)
        *valid = built.valid;
    return built.sql;
}

QString frmRequete::nom() const
{
    return txtNom_->text();
}

QList<int> frmRequete::shownColumns() const
{
    // Gives the loaded place of each column in its present order, so the caller can match them
    // with the columns it had. A column added in this dialog has place 0.
    QList<int> out;
    for (const DesignColumn& c : design_.columns)
        out << c.loadedPlace;
    return out;
}

bool frmRequete::isKey(const QString& ref) const
{
    for (const QString& key : keys_)
        if (sameReference(key, ref))
            return true;
    return false;
}

bool frmRequete::reservedNameRefused()
{
    // Applies only to a name the user can edit in view mode. Case and outer spaces are ignored, so
    // " standard " is refused too. On refusal the focus returns to the name box, and the result is
    // true so that validate() stops.
    if (!modeVue_ || !txtNom_->isEnabled() || txtNom_->text().trimmed().compare(QLatin1String("Standard"), Qt::CaseInsensitive) != 0)
        return false;
    AfficheMessage(QStringLiteral("!# 'Standard' est un nom de vue réservé !@Vous devez en choisir un différent."), windowTitle());
    txtNom_->setFocus();
    return true;
}

void frmRequete::validate()
{
    if (reservedNameRefused())
        return;
    if (modeVue_ && txtNom_->text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez saisir un nom de vue."), windowTitle());
        txtNom_->setFocus();
        return;
    }
    // The two modes are checked differently: SQL text must contain a SELECT part, whereas a design
    // must have usable sort fields and build into a valid query.
    if (design_.sqlMode) {
        QString text = txtSql_->toPlainText();
        QueryParts parts;
        DecoupeRequete(text, parts);
        // The text is put back after the split, so the box, design_ and what GetSql later reads
        // are the same.
        txtSql_->setPlainText(text);
        design_.sqlText = text;
        if (parts.select.trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!#Seules les requêtes de type SELECT sont acceptées."), QStringLiteral("Erreur"));
            return;
        }
    } else {
        // The sorts tested below come from design_, which must first catch up with the widgets.
        readRows();
        for (const DesignSort& s : design_.sorts) {
            FieldInfo info;
            // A field that InfoChamp cannot describe is not refused here; only a known field of
            // the excluded type is.
            if (!s.reference.isEmpty() && InfoChamp(db_, s.reference, info) && info.type == kOleObject) {
                AfficheMessage(QStringLiteral("!#Le champ \"") + s.caption
                                   + QStringLiteral("\" ne peut être utilisé comme critère de classement."),
                               QStringLiteral("Erreur"));
                return;
            }
        }
        bool valid = true;
        // Built here only to learn whether it is valid, and the text is dropped. The dialog stays
        // open on an invalid query, and ask() builds the text again after closing.
        GetSql(&valid);
        if (!valid)
            return;
    }
    tag_ = true;
    accept();
}

void frmRequete::switchToSql()
{
    // Only answer 1, the first button "Oui", goes on; any other answer leaves the design as it is.
    if (AfficheMessage(QStringLiteral("i#Le mode \"SQL\" permet d'accéder à un langage de programmation@des requêtes et "
                                      "nécessite un niveau de connaissance avancé.@@Confirmez-vous l'activation de ce mode ?"),
                       QStringLiteral("Mode SQL"), QStringLiteral("&Oui;-+&Non"))
        != 1)
        return;
    bool valid = true;
    // Must run before the mode changes: once in SQL mode, readRows would replace design_.sqlText
    // with the content of the SQL box.
    const QString sql = GetSql(&valid);
    if (!valid)
        return;
    design_.sqlText = sql;
    // From now on readRows takes the query from this box, so it has to hold the text just built.
    txtSql_->setPlainText(sql);
    setMode(true);
    txtSql_->setFocus();
}

void frmRequete::removeColumns()
{
    bool refused = false;
    // Goes from the last line up, so that removing a line does not shift those still to be looked
    // at.
    for (int i = lstChampsAff_->count() - 1; i >= 0; --i) {
        if (!lstChampsAff_->item(i)->isSelected())
            continue;
        if (isKey(design_.columns[i].reference)) {
            // A key field is skipped while the other selected lines are still removed. One message
            // at the end covers all refusals.
            refused = true;
            continue;
        }
        design_.columns.removeAt(i);
        // takeItem gives up ownership of the item, so it has to be deleted here. The same index is
        // removed from design_ just before, keeping both lists aligned.
        delete lstChampsAff_->takeItem(i);
    }
    if (refused)
        AfficheMessage(QStringLiteral("!#Ce champ doit figurer obligatoirement dans la liste."), QStringLiteral("Attention"));
}

void frmRequete::moveColumns(int step)
{
    const int count = lstChampsAff_->count();
    QList<bool> selected;
    for (int i = 0; i < count; ++i)
        selected << lstChampsAff_->item(i)->isSelected();
    // Walk against the move so that a block of selected lines moves whole.
    for (int k = 0; k < count; ++k) {
        const int i = step < 0 ? k : count - 1 - k;
        const int j = i + step;
        if (!selected[i] || j < 0 || j >= count || selected[j])
            continue;
        design_.columns.swapItemsAt(i, j);
        selected.swapItemsAt(i, j);
    }
    // The list is refilled from design_ and the selection is restored at the new places, so the
    // same lines can be moved again with another click.
    lstChampsAff_->clear();
    for (int i = 0; i < count; ++i) {
        lstChampsAff_->addItem(design_.columns[i].caption);
        lstChampsAff_->item(i)->setSelected(selected[i]);
    }
}

void frmRequete::addColumn()
{
    if (!db_)
        return;
    FieldPickRequest request;
    try {
        const QString name = withoutBrackets(table_);
        const dao::Fields fields = db_->TableDefs()[name].Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const QString ref = EncadreNomChamp(name, fields[i].Name());
            bool shown = false;
            // Fields already among the columns are not offered. sameReference makes the
            // comparison, as in isKey().
            for (const DesignColumn& c : design_.columns)
                shown = shown || sameReference(c.reference, ref);
            if (shown)
                continue;
            request.labels << designCaption(db_, table_, ref);
            request.references << ref;
        }
    } catch (const runtime::RuntimeError&) {
        // A table that cannot be read offers nothing.
    }
    // Labels and references are filled side by side, so the chosen index is valid for both. A
    // negative index means nothing was picked.
    const int chosen = pickField(request, picker_[0]);
    if (chosen < 0)
        return;
    const QString ref = request.references[chosen];
    // Place 0 marks a column that was not in the loaded query; shownColumns() passes it on.
    design_.columns << DesignColumn{ref, designCaption(db_, table_, ref), 0};
    lstChampsAff_->addItem(design_.columns.last().caption);
}

namespace {

FieldPickRequest relatedFields(dao::Database* db, const QString& table, int priorityBit)
{
    FieldPickRequest request;
    try {
        for (const FieldLine& line : tableFieldLines(db, withoutBrackets(table), {}, {}, priorityBit)) {
            // Headings are not fields and cannot be chosen. Skipping them for labels and
            // references alike keeps the two lists aligned.
            if (line.heading)
                continue;
            request.labels << line.text.trimmed();
            request.references << line.reference;
        }
    } catch (const runtime::RuntimeError&) {
        // A table that cannot be read offers nothing.
    }
    return request;
}

} // namespace

void frmRequete::pickCriterion(int row)
{
    const FieldPickRequest request = relatedFields(db_, table_, 1);
    const int chosen = pickField(request, picker_[size_t(3 + row)]);
    // Goes through setCriterionField so that a suitable operator is set along with the field.
    if (chosen >= 0)
        setCriterionField(row, request.references[chosen]);
}

void frmRequete::pickSort(int row)
{
    const FieldPickRequest request = relatedFields(db_, table_, 0);
    const int chosen = pickField(request, picker_[size_t(1 + row)]);
    if (chosen < 0)
        return;
    const QString ref = request.references[chosen];
    // Caption for the eye, reference for the query. The chosen direction is left as it was.
    txtClass_[size_t(row)]->setText(designCaption(db_, table_, ref));
    txtClass_[size_t(row)]->setProperty(kTag, ref);
}

void frmRequete::pickParameter(int row)
{
    FieldPickRequest request;
    const ParamDefCatalogue catalogue;
    for (const auto& [code, caption] : catalogue.all()) {
        request.labels << caption;
        request.references << code;
    }
    const int chosen = pickField(request, picker_[size_t(7 + row)]);
    // Writes the code between brackets in place of any value already typed: code "CLI" gives
    // "[CLI]". The value box needs no kTag, as readRows takes its text as it stands.
    if (chosen >= 0)
        txtFiltre_[size_t(row + 4)]->setText(QLatin1Char('[') + request.references[chosen] + QLatin1Char(']'));
}

void frmRequete::setCriterionField(int row, const QString& ref)
{
    // An empty reference empties the whole row, operator and value included.
    if (ref.trimmed().isEmpty()) {
        clearCriterion(row);
        return;
    }
    txtFiltre_[size_t(row)]->setText(designCaption(db_, table_, ref));
    txtFiltre_[size_t(row)]->setProperty(kTag, ref);
    FieldInfo info;
    // A text field, type 10, starts with "Comme". Any other type, or a field that cannot be
    // described, starts with ">=". The value box is not touched.
    const bool text = InfoChamp(db_, ref, info) && info.type == 10;
    combo_[size_t(row)]->setCurrentText(text ? QStringLiteral("Comme") : QStringLiteral(">="));
}

void frmRequete::clearCriterion(int row)
{
    txtFiltre_[size_t(row)]->clear();
    // readRows takes the field from this property, not from the text, so clearing the box alone
    // would leave the criterion in the query.
    txtFiltre_[size_t(row)]->setProperty(kTag, QString());
    combo_[size_t(row)]->setCurrentIndex(0);
    txtFiltre_[size_t(row + 4)]->clear();
}

void frmRequete::clearSort(int row)
{
    txtClass_[size_t(row)]->clear();
    txtClass_[size_t(row)]->setProperty(kTag, QString());
    // An empty sort goes back to ascending, the state in which the window was built.
    optSens_[size_t(2 * row)]->setChecked(true);
}

void frmRequete::keyPressEvent(QKeyEvent* e)
{
    const auto enter = [this, e] {
        // In SQL mode Enter is left to the dialog and its default button.
        if (design_.sqlMode)
            QDialog::keyPressEvent(e);
        else if (focusWidget() == txtFiltre_[7])
            validate();
        else
            focusNextChild();
    };
    // Quitting by key clicks the "Quitter" button, so tag_ is cleared as with the mouse. In the
    // design, Enter moves from widget to widget and validates from the value box of the last
    // criterion, txtFiltre_[7].
    if (handleDialogKey(this, e, {[this] { cmd_[0]->click(); }, enter}))
        return;
    int code = ctl::virtualKey(e);
    GereToucheFeuille(this, code, ctl::shiftState(e->modifiers()));
    // The dialog gets the key only if the code is still not 0 after GereToucheFeuille.
    if (code != 0)
        QDialog::keyPressEvent(e);
}

bool frmRequete::eventFilter(QObject* watched, QEvent* e)
{
    // The focus is already on its new widget: "Quitter" leaves without the
    // check and "Valider" makes it itself.
    if (watched == txtNom_ && e->type() == QEvent::FocusOut && isVisible() && QApplication::focusWidget() != cmd_[0]
        && QApplication::focusWidget() != cmd_[1])
        reservedNameRefused();
    // A FocusOut arrives here as well after the name check and goes on to its normal handling, so
    // the name box still loses the focus properly.
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Both keys do the work of the picker button beside the watched widget.
    const bool pick = key == Qt::Key_F4 || key == Qt::Key_Insert;
    if (watched == lstChampsAff_ && pick) {
        addColumn();
        return true;
    }
    for (int row = 0; row < 4; ++row) {
        if (watched == txtFiltre_[size_t(row)] && pick) {
            pickCriterion(row);
            return true;
        }
        // Delete clears the row only from the field box. In the value box it is not caught and
        // keeps its editing role.
        if (watched == txtFiltre_[size_t(row)] && key == Qt::Key_Delete) {
            clearCriterion(row);
            return true;
        }
        if (watched == txtFiltre_[size_t(row + 4)] && pick) {
            pickParameter(row);
            return true;
        }
    }
    for (int row = 0; row < 2; ++row) {
        if (watched == txtClass_[size_t(row)] && pick) {
            pickSort(row);
            return true;
        }
        if (watched == txtClass_[size_t(row)] && key == Qt::Key_Delete) {
            clearSort(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

QueryEditorRequest::Answer frmRequete::ask(const QueryEditorRequest& request)
{
    frmRequete dialog(QApplication::activeWindow());
    dialog.setDb(request.db);
    dialog.setTable(request.table);
    // Needs the table set just above; setSQL comes last because it loads the design with the
    // database, table and keys already in place.
    dialog.setChampsID(request.champsId);
    dialog.setNomSql(request.nomSql);
    dialog.setModeVue(request.modeVue);
    dialog.setSQL(request.sql);
    dialog.exec();
    QueryEditorAnswer answer;
    answer.validated = dialog.Tag();
    // After a cancel only the validated flag is filled in; the other members keep their initial
    // values.
    if (!answer.validated)
        return answer;
    answer.nom = dialog.nom();
    answer.modeSql = dialog.ModeSql();
    // The dialog is closed but its widgets still exist, so the query can be built from them once
    // more.
    answer.sql = dialog.GetSql();
    answer.shownColumns = dialog.shownColumns();
    return answer;
}

void frmRequete::installWindow()
{
    modal::Seam<QueryEditorRequest>::installWindow(&frmRequete::ask);
}

} // namespace lists
