#include "exchange/exportwindow/FrmTables.h"

#include "exchange/export/DefinitionExport.h"
#include "platform/ctl/StdBout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

FrmTables::FrmTables(QWidget* parent) : ToolWindow(QStringLiteral("FrmTables"), QStringLiteral("Tables"), parent)
{
    setErrorCaption(QStringLiteral("Export de données"));
    auto* layout = new QVBoxLayout(this);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setMinimumHeight(Liste->fontMetrics().lineSpacing() * 14);
    Liste->installEventFilter(this);
    layout->addWidget(Liste);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    for (int i : {1, 0}) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(1); });
}

FrmTables* FrmTables::Recherche(dao::Database& base, QWidget* appelant, const QString& courante, Choix choix)
{
    auto* liste = new FrmTables;
    liste->choix_ = std::move(choix);
    liste->LitTables(base);
    const QList<QListWidgetItem*> trouves = liste->Liste->findItems(courante, Qt::MatchFixedString);
    liste->Liste->setCurrentRow(trouves.isEmpty() ? 0 : liste->Liste->row(trouves.first()));
    liste->setLoaded(true);
    return openedOver(appelant, liste, true, liste->Liste);
}

void FrmTables::LitTables(dao::Database& base)
{
    Liste->clear();
    QStringList tables = tablesExportables(base);
    tables.sort(Qt::CaseInsensitive);
    Liste->addItems(tables);
}

void FrmTables::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        const QListWidgetItem* item = Liste->currentItem();
        const QString choisi = Index == 1 && item ? item->text() : QString();
        Choix choix = choix_;
        close();
        if (!choisi.isEmpty() && choix)
            choix(choisi);
    });
}

bool FrmTables::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Liste && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Bouton_Click(1);
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, e);
}
