#include "links/transferwindow/frmTransVisu.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Nombres.h"
#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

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
    if (text.isEmpty())
        return text;
    return text + (isEuro ? QStringLiteral(" E") : QStringLiteral(" F"));
}

void frmTransVisu::TransAff(const QString& journal, const QString& piece, const QDate& date, const QString& account,
                            const QString& label, double amount, bool isDebit, bool isEuro)
{
    const int row = addRow();
    Grille->item(row, ColJournal)->setText(journal);
    Grille->item(row, ColPiece)->setText(piece);
    Grille->item(row, ColDate)->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString());
    Grille->item(row, ColAccount)->setText(account);
    Grille->item(row, ColLabel)->setText(label);
    Grille->item(row, isDebit ? ColDebit : ColCredit)->setText(amountText(amount, isEuro));
}

void frmTransVisu::TransAffTexte(const QString& label, double amount, bool isDebit)
{
    const int row = addRow();
    Grille->item(row, ColLabel)->setText(label);
    if (amount != 0)
        Grille->item(row, isDebit ? ColDebit : ColCredit)->setText(FormateNombre(amount, 2));
}

QString frmTransVisu::cell(int row, int column) const
{
    const QTableWidgetItem* item = Grille->item(row, column);
    return item ? item->text() : QString();
}

void frmTransVisu::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}
