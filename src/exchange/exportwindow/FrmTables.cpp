/*
 * Offers the tables an export can read, sorted without regard to case, in a pick list where Return
 * or Enter counts as a click on button 1. Recherche creates the window, fills it, finds the
 * starting row and passes the caller's choix on to showOver.
 */
#include "exchange/exportwindow/FrmTables.h"

#include "exchange/export/DefinitionExport.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

FrmTables::FrmTables(QWidget* parent) : PickListWindow(QStringLiteral("FrmTables"), QStringLiteral("Tables"), parent)
{
    setErrorCaption(QStringLiteral("Export de données"));
    Liste->setMinimumHeight(Liste->fontMetrics().lineSpacing() * 14);
    Liste->installEventFilter(this);
}

FrmTables* FrmTables::Recherche(dao::Database& base, QWidget* appelant, const QString& courante, Choix choix)
{
    auto* liste = new FrmTables;
    liste->LitTables(base);
    // MatchFixedString compares whole names and ignores case: "clients" finds "Clients". A name
    // not in the list starts on row 0.
    const QList<QListWidgetItem*> trouves = liste->Liste->findItems(courante, Qt::MatchFixedString);
    const int ligne = trouves.isEmpty() ? 0 : liste->Liste->row(trouves.first());
    return liste->showOver(appelant, ligne, std::move(choix)) ? liste : nullptr;
}

void FrmTables::LitTables(dao::Database& base)
{
    Liste->clear();
    QStringList tables = exportableTables(base);
    tables.sort(Qt::CaseInsensitive);
    Liste->addItems(tables);
}

bool FrmTables::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Liste && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Bouton_Click(1);
            // True stops the key here, so the list does not handle it a second time.
            return true;
        }
    }
    return PickListWindow::eventFilter(watched, e);
}
