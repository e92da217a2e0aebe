/*
 * Shows the distributor's news one item at a time, with buttons to step through them, open an
 * item's web address or close. ActiveForm decides whether a window opens and hands it a non-empty
 * list. row_ is the position in that list, and show changes it together with the text and the
 * Internet button, so the three stay in step. The start-up tick is read when the window is built
 * and saved in release.
 */
#include "distributor/newswindow/frmInfoGenCSO.h"

#include "core/forms/FormOpening.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kNewsCaption = QStringLiteral("Informations CSO");
} // namespace

frmInfoGenCSO* frmInfoGenCSO::ActiveForm(QWidget* parent, bool menu)
{
    // From the menu the stored start-up preference is not consulted and an empty list is
    // announced; at start-up both cases end silently.
    if (!menu && !distributor::newsAtStartup())
        return nullptr;
    QList<distributor::CsoNewsItem> news = distributor::companyCsoNews();
    if (news.isEmpty()) {
        if (menu)
            AfficheMessage(QStringLiteral("i#Aucune information disponible"), kNewsCaption);
        return nullptr;
    }
    auto* window = new frmInfoGenCSO(parent, std::move(news));
    CentreFeuille(window);
    return openedOver(parent, window, true, window->Bouton[0]);
}

frmInfoGenCSO::frmInfoGenCSO(QWidget* parent, QList<distributor::CsoNewsItem> news)
    : forms::ToolWindow(QStringLiteral("frmInfoGenCSO"), kNewsCaption, parent), news_(std::move(news))
{
    Label1 = new QLabel(QStringLiteral("Le savez-vous..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Times New Roman"), 14, QFont::Bold));
    TexteTips = new QLabel(this);
    TexteTips->setObjectName(QStringLiteral("TexteTips"));
    TexteTips->setWordWrap(true);
    TexteTips->setMinimumSize(360, 90);
    TexteTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Coche = new ctl::StdCoche(QStringLiteral("&Afficher au démarrage"), this);
    Coche->setObjectName(QStringLiteral("Coche"));
    Coche->setChecked(distributor::newsAtStartup());
    const char* captions[] = {"Information suivante", "&Fermer;Ech", "&Internet;F6", "Information précédente"};
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Coche);
    buttons->addStretch();
    // This is the order in the row: previous, next, Internet, close. The number stays the button's
    // index in captions, Bouton and Bouton_Click, so moving a button means changing only this
    // list.
    for (int i : {3, 0, 2, 1}) {
        Bouton[i] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        Bouton[i]->setProperty("Index", i);
        buttons->addWidget(Bouton[i]);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { guard(" (BC)", [this, i] { Bouton_Click(i); }); });
    }
    Bouton[2]->setToolTip(QStringLiteral("Plus d'informations!"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TexteTips, 1);
    layout->addLayout(buttons);
    show(0);
}

// row must be a valid index, since at() requires one: the callers check the bounds, and ActiveForm
// builds no window for an empty list.
void frmInfoGenCSO::show(int row)
{
    row_ = row;
    TexteTips->setText(news_.at(row).text);
    Bouton[2]->setEnabled(!news_.at(row).address.isEmpty());
}

void frmInfoGenCSO::litsuivant()
{
    // With three items, row 2 is the last: 2 + 1 < 3 fails and the text stays, without wrapping to
    // the first.
    if (row_ + 1 < news_.size())
        show(row_ + 1);
}

void frmInfoGenCSO::litPrecedent()
{
    if (row_ > 0)
        show(row_ - 1);
}

void frmInfoGenCSO::Bouton_Click(int index)
{
    switch (index) {
    case 0:
        litsuivant();
        break;
    case 3:
        litPrecedent();
        break;
    case 2:
        if (!OuvreSiteWeb(news_.at(row_).address))
            AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
        break;
    default:
        close();
        break;
    }
}

void frmInfoGenCSO::release()
{
    distributor::setNewsAtStartup(Coche->isChecked());
}
