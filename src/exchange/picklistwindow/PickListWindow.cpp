/*
 * Builds a list with two buttons and runs one exchange with its caller: showOver stores the
 * callback before opening, and Bouton_Click reads the choice, closes, then calls back.
 */
#include "exchange/picklistwindow/PickListWindow.h"

#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

PickListWindow::PickListWindow(const QString& name, const QString& title, QWidget* parent)
    : ToolWindow(name, title, parent)
{
    auto* layout = new QVBoxLayout(this);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    layout->addWidget(Liste);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    // Index 1 is created first so that Valider stands left of Quitter, while each button keeps its
    // own index in captions, Bouton and Bouton_Click.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(1); });
}

bool PickListWindow::showOver(QWidget* caller, int row, Choix choice)
{
    choix_ = std::move(choice);
    Liste->setCurrentRow(row);
    setLoaded(true);
    return openOver(caller, true, Liste);
}

void PickListWindow::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        const QListWidgetItem* item = Liste->currentItem();
        // An empty text stands for no choice: Quitter, no current line and an item without text
        // all end without a callback.
        const QString choisi = Index == 1 && item ? item->text() : QString();
        // The window goes with its copy: the caller may open another.
        Choix choix = choix_;
        close();
        if (!choisi.isEmpty() && choix)
            choix(choisi);
    });
}
