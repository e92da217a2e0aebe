#include "exchange/importwindow/frmListesImport.h"

#include "core/forms/Feuilles.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

frmListesImport::frmListesImport(QWidget* parent) : ToolWindow(QStringLiteral("frmListesImport"), QString(), parent)
{
    auto* layout = new QVBoxLayout(this);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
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

bool frmListesImport::Recherche(Genre genre, const QStringList& elements, QWidget* appelant, Choix choix,
                                const QString& titre)
{
    if (elements.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La liste est vide.@Aucune recherche n'est possible !"),
                       QStringLiteral("Recherche"));
        return false;
    }
    auto* liste = new frmListesImport;
    liste->setWindowTitle(!titre.isEmpty()       ? titre
                          : genre == Champs      ? QStringLiteral("Liste des champs")
                                                 : QStringLiteral("Liste des tables"));
    liste->choix_ = std::move(choix);
    liste->Liste->addItems(elements);
    liste->Liste->setCurrentRow(0);
    liste->setLoaded(true);
    return openedOver(appelant, liste, true, liste->Liste) != nullptr;
}

void frmListesImport::Bouton_Click(int Index)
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
