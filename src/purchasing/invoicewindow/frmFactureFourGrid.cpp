/*
 * Shows the invoice's lines in an editable grid and carries edits back to the engine. The engine's
 * `lignes` hold the data; the cells hold formatted text that showRow rewrites from them. A typed
 * value goes from itemChanged to cellChanged, then to ValideCellule, and the grid is redrawn
 * whether or not the value was taken. `filling_` is raised while the program writes cells, so that
 * a redraw is not taken for typing. A non-empty `lectureSeule` is both the read-only flag and the
 * text shown to the user.
 */
#include "purchasing/invoicewindow/frmFactureFour.h"

#include "company/services/AccountingLink.h"
#include "company/settings/DecimalSettings.h"
#include "company/vat/ListeTva.h"
#include "core/records/VerifieExistence.h"
#include "core/messages/AfficheEtat.h"
#include "core/format/Numbers.h"
#include "library/articles/ArticleTable.h"
#include "lists/launcher/OuvreListe.h"
#include "platform/win/Beep.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

using purchasing::ColonneFacture;

// fillGrid keeps one spare row for typing below the last line, and never fewer rows than this: 2
// lines give 5 rows, 7 lines give 8.
constexpr int kMinimumRows = 5;

// The keys of the form go past the grid and its cell editors: the function
// keys always, the page keys when the invoice may not be changed.
class InvoiceGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Copied from `lectureSeule` by fillGrid, so a change of that state reaches the page keys at
    // the next fillGrid.
    bool readOnly = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool functionKey = e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12;
        const bool pageKey = e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
        // An ignored key event goes on to the parent widget, which is how these keys reach
        // frmFactureFour::keyPressEvent while the grid has the focus. In an invoice that can be
        // changed, the page keys still scroll the grid.
        if (functionKey || (pageKey && readOnly)) {
            e->ignore();
            return;
        }
        QTableWidget::keyPressEvent(e);
    }
};

// Zero gives an empty cell. The test is made before rounding, so 0.001 shown with 2 decimals still
// goes through FormateNombre.
QString number(double value, int decimales)
{
    return value == 0 ? QString() : FormateNombre(value, decimales);
}

// Type "I" and an empty type both count as text; the query for the order lines leaves out the same
// two.
bool isText(const purchasing::LigneFactureFour& l)
{
    return l.TypeLig == QLatin1String("I") || l.TypeLig.isEmpty();
}

// The conditions match those of searchGrid: a column must announce F4 here exactly when it opens a
// list there.
QString gridHelp(int column)
{
    if (column == static_cast<int>(ColonneFacture::Reference))
        return QStringLiteral("F4 : Liste des éléments");
    if (column == static_cast<int>(ColonneFacture::Compte) && VerifieLogicielCompta())
        return QStringLiteral("F4 : Plan comptable");
    return {};
}

// The VAT column offers the company's VAT codes; the cell keeps the code.
class VatDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* choix = new QComboBox(parent);
        choix->setObjectName(QStringLiteral("ChoixTva"));
        // The list is cut at the semicolons. An entry "&1-Normal" is shown as "1-Normal" and
        // carries "1", the part before the first dash, as its data.
        for (const QString& entree : ListeTva().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (entree.startsWith(QLatin1Char('#')))
                continue;
            const QString texte = QString(entree).remove(QLatin1Char('&'));
            choix->addItem(texte, texte.section(QLatin1Char('-'), 0, 0).trimmed());
        }
        return choix;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* choix = static_cast<QComboBox*>(editor);
        // The match is on the code, not on the text shown. An empty cell or a code missing from
        // the list selects the first entry.
        const int at = choix->findData(index.data().toString().trimmed());
        choix->setCurrentIndex(at < 0 ? 0 : at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString code = static_cast<QComboBox*>(editor)->currentData().toString();
        // Writing to the model raises itemChanged, so a newly chosen code passes through
        // cellChanged like a typed value.
        if (code != index.data().toString().trimmed())
            model->setData(index, code);
    }
};

} // namespace

void frmFactureFour::buildGrid()
{
    auto* grille = new InvoiceGrid(kMinimumRows, kColumns, this);
    Grille = grille;
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setHorizontalHeaderLabels({QStringLiteral("Référence"), QStringLiteral("Libellé"), QStringLiteral("Compte"),
                                       QStringLiteral("Quantité"), QStringLiteral("Unité"), QStringLiteral("Prix Achat"),
                                       QStringLiteral("Montant HT"), QStringLiteral("TVA"),
                                       QStringLiteral("Montant TTC")});
    // A stretched label took only what the other columns left it, down to
    // a few letters on a small screen: it keeps room for a label, and the
    // last column takes what is left.
    Grille->setColumnWidth(static_cast<int>(ColonneFacture::Libelle),
                           Grille->fontMetrics().averageCharWidth() * 30);
    Grille->horizontalHeader()->setStretchLastSection(true);
    Grille->setSelectionMode(QAbstractItemView::SingleSelection);
    Grille->setTabKeyNavigation(true);
    // The view does not take ownership of a delegate; the grid is made its parent so that it is
    // deleted with it.
    Grille->setItemDelegateForColumn(static_cast<int>(ColonneFacture::Tva), new VatDelegate(Grille));
    // itemChanged is also raised by the program's own writes; cellChanged drops those by testing
    // `filling_`.
    connect(Grille, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { cellChanged(item); });
    connect(Grille, &QTableWidget::currentCellChanged, this, [this](int row, int column, int previousRow, int) {
        if (filling_ || closing())
            return;
        // In a read-only invoice the reason takes the place of the column's help.
        AfficheEtat(facture_->lectureSeule.isEmpty() ? gridHelp(column) : facture_->lectureSeule);
        // A row left is stored: its supplier may be offered the price.
        if (previousRow >= 0 && previousRow != row && facture_->lectureSeule.isEmpty())
            guard(" (Sc_PL)", [&] { facture_->ProposeAjoutTarif(previousRow); });
    });
}

void frmFactureFour::fillGrid()
{
    // The cast holds because buildGrid creates the grid as an InvoiceGrid; another class put in
    // Grille would break it.
    static_cast<InvoiceGrid*>(Grille)->readOnly = !facture_->lectureSeule.isEmpty();
    const int rows = std::max<int>(kMinimumRows, int(facture_->lignes.size()) + 1);
    // Removing rows can move the current cell. Without the flag, currentCellChanged would then
    // offer a price for a row the user did not leave.
    filling_ = true;
    Grille->setRowCount(rows);
    filling_ = false;
    for (int row = 0; row < rows; ++row)
        showRow(row);
}

void frmFactureFour::showRow(int row)
{
    const bool present = row < facture_->lignes.size();
    // A row past the last line is drawn from a default line, which clears whatever the row showed
    // before.
    const purchasing::LigneFactureFour l = present ? facture_->lignes[row] : purchasing::LigneFactureFour();
    const int q = NombreDecimales("Q");
    const int p = NombreDecimales("P");
    const int t = NombreDecimales("T");
    // The order must be that of the columns, since the loop below takes each text by column
    // number. The VAT code stays blank on a text line and when it is 0.
    const QStringList texts{l.CodeElem,
                            l.Libelle,
                            l.Compte,
                            number(l.Qte, q),
                            l.Unite,
                            number(l.PA, p),
                            number(l.MontantHT, t),
                            isText(l) || l.CodeTva == 0 ? QString() : QString::number(l.CodeTva),
                            number(l.MontantTTC, t)};
    // setText, setFlags, setTextAlignment and setForeground can each raise itemChanged, so the
    // flag covers the whole loop. It is lowered at the end, which is why fillGrid does not hold it
    // across its calls.
    filling_ = true;
    if (row >= Grille->rowCount())
        Grille->setRowCount(row + 1);
    for (int column = 0; column < kColumns; ++column) {
        QTableWidgetItem* item = Grille->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            Grille->setItem(row, column, item);
        }
        item->setText(texts[column]);
        // The amount before tax cannot be typed over, unlike the amount with tax.
        const bool computed = column == static_cast<int>(ColonneFacture::MontantHT);
        item->setFlags(computed ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // This relies on the column order: from the quantity rightwards every column but the unit
        // holds a number.
        if (column >= static_cast<int>(ColonneFacture::Quantite) && column != static_cast<int>(ColonneFacture::Unite))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // `present` keeps the spare rows out of the grey used for text lines.
        item->setForeground(present && isText(l) ? Qt::gray : Qt::black);
    }
    filling_ = false;
}

void frmFactureFour::cellChanged(QTableWidgetItem* item)
{
    if (filling_ || closing() || !facture_->lectureSeule.isEmpty())
        return;
    // Row, column and text are copied first, because the redraw below rewrites this same item.
    const int row = item->row();
    const int column = item->column();
    const QString texte = item->text().trimmed();
    guard(" (Sc_PL)", [&] {
        const bool taken = facture_->ValideCellule(row, static_cast<ColonneFacture>(column), texte);
        // The check waits until the value is taken, because accountTyped reads the account from
        // the engine's line and not from the cell.
        if (taken && column == static_cast<int>(ColonneFacture::Compte))
            accountTyped(row);
        // A refused value gives the former one back.
        if (row < facture_->lignes.size() || column == static_cast<int>(ColonneFacture::Reference))
            fillGrid();
        else
            showRow(row);
        showState();
    });
}

// The program may not know the account: the user was told, and the line
// keeps what was typed.
void frmFactureFour::accountTyped(int row)
{
    if (row >= facture_->lignes.size())
        return;
    const purchasing::LigneFactureFour& l = facture_->lignes[row];
    if (!l.Compte.isEmpty() && VerifieLogicielCompta())
        ControleCompteCompta(Grille, l.Compte, l.Libelle);
}

// The account goes straight to the engine. showRow then writes the cell under `filling_`, so
// cellChanged and accountTyped do not run for it.
void frmFactureFour::setAccount(const QString& compte)
{
    const int row = Grille->currentRow();
    if (row < 0 || !facture_->lectureSeule.isEmpty())
        return;
    facture_->ValideCellule(row, ColonneFacture::Compte, compte);
    showRow(row);
}

void frmFactureFour::searchGrid()
{
    const int column = Grille->currentColumn();
    if (!facture_->lectureSeule.isEmpty())
        return;
    guard(" (SR)", [&] {
        if (column == static_cast<int>(ColonneFacture::Reference)) {
            lists::ListOptions options;
            // Narrows the article list to the elements of type F.
            options.condition = QStringLiteral("Type LIKE 'F'");
            lists::OuvreListe(this, QStringLiteral("ELEMART"), this, QStringLiteral("Recherche"), options);
        } else if (column == static_cast<int>(ColonneFacture::Compte) && VerifieLogicielCompta()) {
            ChoisitCompteCompta(this, Grille, QStringLiteral("6"));
        }
    });
}

void frmFactureFour::insertRow()
{
    const int row = Grille->currentRow();
    if (row < 0 || !facture_->lectureSeule.isEmpty())
        return;
    // The blank line goes in before the current one: with 3 lines, inserting at row 1 moves the
    // former rows 1 and 2 to 2 and 3. A spare row has no line to push down, so the list stays as
    // it is. `modifie` is set by hand because the list is changed without ValideCellule.
    if (row < facture_->lignes.size()) {
        facture_->lignes.insert(row, purchasing::LigneFactureFour());
        facture_->modifie = true;
    }
    fillGrid();
}

void frmFactureFour::deleteRow()
{
    const int row = Grille->currentRow();
    if (row < 0 || !facture_->lectureSeule.isEmpty())
        return;
    // On a spare row there is nothing to remove, and the invoice is not marked as modified.
    if (row < facture_->lignes.size()) {
        facture_->lignes.removeAt(row);
        facture_->modifie = true;
    }
    fillGrid();
    showState();
}

// `lectureSeule` is not tested, so the article of a read-only invoice can be opened too. A spare
// row or a line without an article code gets a beep.
void frmFactureFour::openArticle()
{
    const int row = Grille->currentRow();
    if (row < 0 || row >= facture_->lignes.size() || facture_->lignes[row].CodeElem.isEmpty()) {
        win::Beep();
        return;
    }
    AfficheEtat(QStringLiteral("Fiche ..."));
    // The context receives a bare pointer to this recordset, so `articles` must stay alive until
    // VerifieExistence returns.
    auto articles = records::kArticleTable.open(&base_);
    ContexteExistence c = records::existenceContext(
        records::kArticleTable, articles.get(),
        {.mode = kExistenceOpen, .form = this, .code = facture_->lignes[row].CodeElem});
    VerifieExistence(c);
    AfficheEtat(QString());
}
