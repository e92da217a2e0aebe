/*
 * Shows the records of a transfer in a read-only grid, one row for each call it receives as a
 * TransferView. TransAff and TransAffTexte both take a row from addRow and fill it through
 * setCell, which widens columns as needed. used_ counts the filled rows and is less than the
 * grid's row count most of the time, because rows are created in blocks; new rows go below those
 * already shown.
 */
#include "links/transferwindow/frmTransVisu.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Numbers.h"
#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QFontMetrics>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order matters: addRow aligns ColDebit and the columns after it to the right, as amounts.
enum Column { ColJournal, ColPiece, ColDate, ColAccount, ColLabel, ColDebit, ColCredit, ColumnCount };

constexpr int kGrowth = 100;
constexpr int kRowsInView = 20;

} // namespace

frmTransVisu::frmTransVisu(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmTransVisu"), QStringLiteral("Transfert"), parent)
{
    Grille = new QTableWidget(0, ColumnCount, this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setHorizontalHeaderLabels({QString(), QStringLiteral("Pièce"), QStringLiteral("Date"),
                                       QStringLiteral("Compte"), QStringLiteral("Libellé"), QStringLiteral("Débit"),
                                       QStringLiteral("Crédit")});
    const int widths[] = {15, 60, 53, 60, 213, 73, 83};
    for (int c = 0; c < ColumnCount; ++c)
        Grille->setColumnWidth(c, widths[c]);
    Grille->horizontalHeader()->setStretchLastSection(false);
    // The label column takes the width the others leave, so its figure above has no lasting
    // effect.
    Grille->horizontalHeader()->setSectionResizeMode(ColLabel, QHeaderView::Stretch);
    Grille->verticalHeader()->hide();
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->setMinimumSize(620, 360);
    Bouton = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    Bouton->setObjectName(QStringLiteral("Bouton"));
    Bouton->setProperty("Index", 0);
    connect(Bouton, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grille);
    layout->addLayout(buttons);
}

// Adds rows 100 at a time, so that the table is not resized for each record, and gives the new row
// an item in each column, which setCell relies on. With row 25 just added, row 6 goes to the top
// and rows 6 to 25 are in view.
int frmTransVisu::addRow()
{
    if (used_ >= Grille->rowCount())
        Grille->setRowCount(Grille->rowCount() + kGrowth);
    const int row = used_++;
    for (int c = 0; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(c >= ColDebit ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        Grille->setItem(row, c, item);
    }
    // The last rows stay in view.
    Grille->scrollToItem(Grille->item(std::max(row - kRowsInView + 1, 0), 0), QAbstractItemView::PositionAtTop);
    return row;
}

QString frmTransVisu::amountText(double amount, bool isEuro) const
{
    const QString text = FormateNombre(amount, NombreDecimales(QStringLiteral("T")));
    // An amount that formats to nothing gets no currency letter, which would stand alone in the
    // cell.
    if (text.isEmpty())
        return text;
    return text + (isEuro ? QStringLiteral(" E") : QStringLiteral(" F"));
}

void frmTransVisu::TransAff(const QString& journal, const QString& piece, const QDate& date, const QString& account,
                            const QString& label, double amount, bool isDebit, bool isEuro)
{
    const int row = addRow();
    setCell(row, ColJournal, journal);
    setCell(row, ColPiece, piece);
    setCell(row, ColDate, date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString());
    setCell(row, ColAccount, account);
    setCell(row, ColLabel, label);
    setCell(row, isDebit ? ColDebit : ColCredit, amountText(amount, isEuro));
}

// The row must come from addRow, since the item is used without a test. Columns only grow, and the
// label is left out because it stretches.
void frmTransVisu::setCell(int row, int column, const QString& text)
{
    Grille->item(row, column)->setText(text);
    if (column == ColLabel || text.isEmpty())
        return;
    // The cell's margins on both sides, as the style draws them.
    const int needed = Grille->fontMetrics().horizontalAdvance(text) + 2 * Grille->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    if (Grille->columnWidth(column) < needed)
        Grille->setColumnWidth(column, needed);
}

void frmTransVisu::TransAffTexte(const QString& label, double amount, bool isDebit)
{
    const int row = addRow();
    setCell(row, ColLabel, label);
    // A zero amount leaves both amount cells blank, which is how an empty line or a plain title is
    // shown.
    if (amount != 0)
        setCell(row, isDebit ? ColDebit : ColCredit, FormateNombre(amount, 2));
}

QString frmTransVisu::cell(int row, int column) const
{
    // Rows made ahead by addRow have no items yet and read as empty.
    const QTableWidgetItem* item = Grille->item(row, column);
    return item ? item->text() : QString();
}

