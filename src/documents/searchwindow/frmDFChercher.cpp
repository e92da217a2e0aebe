/*
 * Asks for a text and a column, then hands the search to the callback given to InitForm. The
 * callback receives just the move to make; the text and the column are available through Cherche
 * and Colonne. Enter and the Suivant button both end in suivant, which hides the window before
 * searching. Closing also merely hides it, so the fields keep their contents for the next Ouvre.
 */
#include "documents/searchwindow/frmDFChercher.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/EscValidates.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/entry/EntryFormat.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kNextLine = 14;
// These values index both Bouton and the captions in the constructor, so the three must change
// together.
constexpr int kQuitter = 0;
constexpr int kSuivant = 1;

} // namespace

frmDFChercher::frmDFChercher(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDFChercher"));
    setWindowTitle(QStringLiteral("Recherche"));
    auto* fields = new QGridLayout;
    const char* const labels[] = {"Rechercher:", "Colonne:"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie"));
        Saisie[size_t(i)]->setProperty("Index", i);
        Saisie[size_t(i)]->installEventFilter(this);
        label->setBuddy(Saisie[size_t(i)]);
        fields->addWidget(label, i, 0);
        fields->addWidget(Saisie[size_t(i)], i, 1);
    }
    Saisie[0]->setEntryFormat(QStringLiteral("A60"));
    Saisie[0]->setMinimumWidth(Saisie[0]->fontMetrics().averageCharWidth() * 32);
    Saisie[1]->setTypeChamp(entry::TypeChoice);
    // The field's text is the initial of the choice, "R" or "D", which Colonne and setColonne rely
    // on.
    Saisie[1]->setFormat(QStringLiteral("&Référence;&Désignation;"));
    Saisie[1]->setMinimumWidth(Saisie[1]->fontMetrics().horizontalAdvance(QStringLiteral("Désignation")) + 24);
    fields->setColumnStretch(1, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Suivant;F2"};
    // Suivant is placed first on the bar, while each button keeps its own index.
    for (int i : {kSuivant, kQuitter}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton[size_t(i)]->setAutoDefault(false);
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(bar);
    setColonne(3);
}

// Until this is called, Suivant hides the window and searches nothing.
void frmDFChercher::InitForm(std::function<void(int)> chercher) { chercher_ = std::move(chercher); }

QString frmDFChercher::Cherche() const { return Saisie[0]->Text().trimmed(); }

void frmDFChercher::setCherche(const QString& texte) { Saisie[0]->SetText(texte); }

// Anything other than "R" counts as the designations.
int frmDFChercher::Colonne() const { return Saisie[1]->Text() == QLatin1String("R") ? 1 : 3; }

// Any value but 1 selects the designations, so setColonne(2) reads back as 3.
void frmDFChercher::setColonne(int colonne) { Saisie[1]->SetText(colonne == 1 ? QStringLiteral("R") : QStringLiteral("D")); }

void frmDFChercher::Ouvre(QWidget* corps)
{
    // Centred only when hidden, so a window already on screen stays where the user put it.
    if (!isVisible())
        CentreFeuille(this, true);
    OuvreFeuille(corps, this, Saisie[0]);
    Saisie[0]->setFocus();
    // With the last text selected, typing replaces it.
    Saisie[0]->selectAll();
}

void frmDFChercher::Bouton_Click(int Index)
{
    handleErrors(windowTitle() + QStringLiteral(" (BC)"), [&] {
        if (Index == kSuivant)
            suivant();
        else
            masque();
    });
}

void frmDFChercher::suivant()
{
    // Hidden first, so the window is out of the way while the callback runs. An empty text
    // therefore just closes it.
    masque();
    if (!Cherche().isEmpty() && chercher_)
        chercher_(kNextLine);
    // Qt keeps a focus request made on a hidden window and applies it when the window is shown
    // again.
    Saisie[0]->setFocus();
}

// Hidden, never unloaded: the body keeps it with its last text.
void frmDFChercher::masque()
{
    // The check lets masque run again on a window that is already released.
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

// Sees the keys before the two fields do. Returning true stops the key there, so the field does
// not act on it a second time.
bool frmDFChercher::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == Saisie[0] || watched == Saisie[1])) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            Bouton_Click(kSuivant);
            return true;
        }
        // The fields keep Esc and the function keys for themselves otherwise.
        if (forms::isWindowKey(k)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmDFChercher::keyPressEvent(QKeyEvent* e)
{
    handleErrors(windowTitle() + QStringLiteral(" (FKD)"), [&] {
        int key = ctl::virtualKey(e);
        if (key == ctl::VkReturn && e->modifiers() == Qt::NoModifier) {
            Bouton_Click(kSuivant);
            return;
        }
        GereToucheFeuille(this, key, ctl::shiftState(e->modifiers()));
    });
}

void frmDFChercher::closeEvent(QCloseEvent* e)
{
    // Refusing the event keeps Qt from closing the window itself; masque then releases and hides
    // it.
    e->ignore();
    masque();
}
