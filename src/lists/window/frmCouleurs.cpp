/*
 * Edits the colour rules of a list, one rule per row of parallel arrays indexed by row. SetValeurs
 * fills the rows from existing rules and GetValeurs rebuilds rules from them, so the widgets,
 * their Tag properties and colour_ are the only store between the two. One event filter serves all
 * rows: it finds the row of the widget, then enters a sample, opens the field picker or clears the
 * row. Entering a sample records its row in current_, which is the row a palette click colours.
 * Database, table, query and columns must be set before filling or picking.
 */
#include "lists/window/frmCouleurs.h"

#include "lists/sql/FieldInfo.h"
#include "lists/sql/FilterSql.h"
#include "lists/sql/QueryText.h"
#include "lists/window/FieldPick.h"
#include "platform/ctl/StdBout.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace lists {

namespace {

const QString kSampleText = QStringLiteral("Texte");

// Red sits in the low byte, the reverse of Qt's hex names: 0x0080FF gives red 255, green 128, blue
// 0, which name() writes as #ff8000.
QColor qtColour(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

int frmCouleurs::paletteColour(int cell)
{
    // Engine colours: red in the low byte.
    static const int colours[kPalette] = {0x000000, 0x0000FF, 0x000080, 0x0080FF, 0x008000,
                                          0x808000, 0xFF0000, 0x800000, 0xFF00FF, 0x808080};
    // Cells out of range are clamped to the nearest end: -1 reads cell 0 and 10 reads cell 9.
    return colours[qBound(0, cell, kPalette - 1)];
}

frmCouleurs::frmCouleurs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCouleurs"));
    setWindowTitle(QStringLiteral("Couleurs des lignes"));
    auto* grid = new QGridLayout;
    const QStringList headings = {QStringLiteral("Champ"), QStringLiteral("Relation"), QStringLiteral("Valeur"),
                                  QStringLiteral("Couleur")};
    const int headingColumns[] = {0, 2, 3, 4};
    for (int i = 0; i < headings.size(); ++i)
        grid->addWidget(new QLabel(headings[i], this), 0, headingColumns[i]);
    for (int row = 0; row < kRows; ++row) {
        champ_[row] = new QLineEdit(this);
        champ_[row]->setObjectName(QStringLiteral("txtFiltre%1").arg(row));
        champ_[row]->setReadOnly(true);
        btnListe_[row] = new QToolButton(this);
        btnListe_[row]->setObjectName(QStringLiteral("btnListe%1").arg(row));
        btnListe_[row]->setText(QStringLiteral("..."));
        btnListe_[row]->setFocusPolicy(Qt::NoFocus);
        relation_[row] = new QComboBox(this);
        relation_[row]->setObjectName(QStringLiteral("Combo%1").arg(row));
        relation_[row]->addItems(criterionOperators());
        relation_[row]->setCurrentIndex(-1);
        valeur_[row] = new QLineEdit(this);
        // Numbered on from the field names, so that fields and values get distinct object names
        // under one prefix.
        valeur_[row]->setObjectName(QStringLiteral("txtFiltre%1").arg(row + kRows));
        sample_[row] = new QLineEdit(this);
        sample_[row]->setObjectName(QStringLiteral("txtCouleur%1").arg(row));
        sample_[row]->setReadOnly(true);
        sample_[row]->setMaximumWidth(80);
        grid->addWidget(champ_[row], row + 1, 0);
        grid->addWidget(btnListe_[row], row + 1, 1);
        grid->addWidget(relation_[row], row + 1, 2);
        grid->addWidget(valeur_[row], row + 1, 3);
        grid->addWidget(sample_[row], row + 1, 4);
        // The casts give the braced list one element type; without them the loop could not deduce
        // it.
        for (QWidget* w : {static_cast<QWidget*>(champ_[row]), static_cast<QWidget*>(relation_[row]),
                           static_cast<QWidget*>(valeur_[row]), static_cast<QWidget*>(sample_[row])})
            w->installEventFilter(this);
        connect(btnListe_[row], &QToolButton::clicked, this, [this, row] { chooseField(row); });
    }
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(3, 2);

    palette_ = new QWidget(this);
    palette_->setObjectName(QStringLiteral("panCouleurs"));
    auto* cells = new QHBoxLayout(palette_);
    // The margin leaves room for the cursor frame, which reaches 2 pixels beyond a cell.
    cells->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < kPalette; ++i) {
        cells_[i] = new QToolButton(palette_);
        cells_[i]->setObjectName(QStringLiteral("Coul%1").arg(i));
        cells_[i]->setFixedSize(20, 20);
        cells_[i]->setFocusPolicy(Qt::NoFocus);
        cells_[i]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(qtColour(paletteColour(i)).name()));
        connect(cells_[i], &QToolButton::clicked, this, [this, i] { chooseCell(i); });
        cells->addWidget(cells_[i]);
    }
    // Kept out of the layout: enterSample and chooseCell place it around a cell by geometry.
    cursor_ = new QFrame(palette_);
    cursor_->setObjectName(QStringLiteral("CurseurCoul"));
    cursor_->setFrameShape(QFrame::Box);
    cursor_->setLineWidth(2);
    // The frame lies over the cell, so clicks must pass through it to the button below.
    cursor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    palette_->hide();

    auto* close = new ctl::StdBout(QStringLiteral("&Fermer;Esc"), this);
    close->setObjectName(QStringLiteral("Bouton"));
    close->setProperty("Index", 0);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { hide(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(palette_);
    bar->addStretch();
    bar->addWidget(close);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bar);
}

void frmCouleurs::SetValeurs(const QList<ColourRule>& t)
{
    // Every row is emptied first, so rows without a rule do not keep an earlier one. Rules past
    // kRows are not taken.
    for (int row = 0; row < kRows; ++row)
        clearRow(row);
    for (int row = 0; row < kRows && row < t.size(); ++row) {
        const ColourRule& r = t[row];
        // A rule without a field leaves its row blank, and later rules keep their own row numbers.
        if (r.champ.isEmpty())
            continue;
        champ_[row]->setProperty("Tag", r.champ);
        const QString caption = LibelleChamp(db_.get(), table_, r.champ);
        champ_[row]->setText(caption.isEmpty() ? r.champ : caption);
        // MatchFixedString ignores case, so "COMME" selects "Comme". An unknown relation gives -1,
        // which leaves the combo without a choice.
        relation_[row]->setCurrentIndex(relation_[row]->findText(r.relation, Qt::MatchFixedString));
        valeur_[row]->setText(r.valeur);
        setRowColour(row, r.colour);
    }
}

QList<ColourRule> frmCouleurs::GetValeurs() const
{
    QList<ColourRule> rows;
    // Blank rows go in as well, with an empty field; rulesFromRows receives all kRows rows in
    // screen order.
    for (int row = 0; row < kRows; ++row)
        rows << ColourRule{champ_[row]->property("Tag").toString(), relation_[row]->currentText(), valeur_[row]->text(),
                           colour_[row], -1, nullptr};
    return PrepareConditions(rulesFromRows(rows), columns_);
}

void frmCouleurs::clearRow(int row)
{
    champ_[row]->setProperty("Tag", QString());
    champ_[row]->clear();
    valeur_[row]->clear();
    relation_[row]->setCurrentIndex(-1);
    // 0 is black, the same as palette cell 0.
    colour_[row] = 0;
    sample_[row]->clear();
}

void frmCouleurs::setRowColour(int row, int colour)
{
    colour_[row] = colour;
    QPalette p = sample_[row]->palette();
    p.setColor(QPalette::Text, qtColour(colour));
    sample_[row]->setPalette(p);
    sample_[row]->setText(kSampleText);
}

void frmCouleurs::enterSample(int row)
{
    // chooseCell is given no row and colours this one.
    current_ = row;
    palette_->show();
    for (int i = 0; i < kPalette; ++i)
        if (paletteColour(i) == colour_[row]) {
            // The frame is the cell's rectangle widened by 2 on each side: a 20 by 20 cell gets a
            // 24 by 24 frame.
            cursor_->setGeometry(cells_[i]->geometry().adjusted(-2, -2, 2, 2));
            cursor_->show();
            cursor_->raise();
            break;
        }
    valeur_[row]->setFocus();
}

void frmCouleurs::chooseCell(int cell)
{
    // No sample has been entered yet, so there is no row to colour.
    if (current_ < 0)
        return;
    setRowColour(current_, paletteColour(cell));
    cursor_->setGeometry(cells_[cell]->geometry().adjusted(-2, -2, 2, 2));
    cursor_->show();
    cursor_->raise();
}

// The list's own columns, as the picker offers a record set's fields.
void frmCouleurs::chooseField(int row)
{
    FieldPickRequest request;
    for (int i = 0; i < columns_.size(); ++i) {
        const ListColumn& c = columns_[i];
        // A column without a source table, or one computed by the query, has no table field to
        // refer to; its name serves as both reference and label.
        if (c.sourceTable.isEmpty() || LitColonneCalculee(sql_, i)) {
            request.references << c.name;
            request.labels << c.name;
            continue;
        }
        request.references << EncadreNomChamp(c.sourceTable, c.sourceField);
        const QString label = LibelleChamp(db_.get(), table_, request.references.last());
        request.labels << (label.isEmpty() ? c.sourceTable + QLatin1Char('.') + c.sourceField : label);
    }
    // Both lists were filled in step, so one index reads the matching reference and label.
    const int chosen = pickField(request, champ_[row]);
    if (chosen < 0 || chosen >= request.references.size())
        return;
    champ_[row]->setProperty("Tag", request.references[chosen]);
    champ_[row]->setText(request.labels[chosen]);
}

int frmCouleurs::rowOf(QObject* widget) const
{
    for (int row = 0; row < kRows; ++row)
        if (widget == champ_[row] || widget == relation_[row] || widget == valeur_[row] || widget == sample_[row])
            return row;
    return -1;
}

bool frmCouleurs::eventFilter(QObject* watched, QEvent* e)
{
    const int row = rowOf(watched);
    if (row >= 0) {
        const bool onSample = watched == sample_[row];
        if (onSample && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)) {
            enterSample(row);
            // A press is swallowed, while FocusIn goes on to the line edit, which needs it for its
            // own focus state.
            return e->type() == QEvent::MouseButtonPress;
        }
        if (!onSample && e->type() == QEvent::FocusIn)
            palette_->hide();
        if (watched == champ_[row] && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Delete) {
                clearRow(row);
                return true;
            }
            if (key == Qt::Key_F4 || key == Qt::Key_Insert) {
                chooseField(row);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmCouleurs::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // Enter must not close the dialog: no button is its default.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

// Reached when no child took the press, as on the dialog's empty area.
void frmCouleurs::mousePressEvent(QMouseEvent* e)
{
    palette_->hide();
    QDialog::mousePressEvent(e);
}

} // namespace lists
