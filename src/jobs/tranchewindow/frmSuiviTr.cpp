/*
 * Shows a site's tranches as a tree and hands the chosen one back to the window that asked for it.
 * ActiveVisu keeps the caller, has construit load the tree when the one in place will not do, and
 * lets selectionne place the cursor before the window opens. Bouton_Click, also reached by double
 * click and through touche, hides the window and answers through the caller's Retour. Each node
 * carries its tranche number under kCodeRole, and that number is what goes back.
 */
#include "jobs/tranchewindow/frmSuiviTr.h"

#include "jobs/tranchewindow/TrancheCaller.h"

#include "jobs/followup/TrancheTree.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"

#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Tranches");

// The named tranches below `tranche`, in their order; an unnamed one is not
// shown, nor what hangs under it.
void ajouteEnfants(const followup::TrancheTree& tree, int tranche, QTreeWidgetItem* parent)
{
    for (int enfant : tree.children(tranche)) {
        const QString nom = tree.name(enfant);
        if (nom.trimmed().isEmpty())
            continue;
        auto* item = new QTreeWidgetItem(parent, {nom});
        item->setData(0, frmSuiviTr::kCodeRole, enfant);
        ajouteEnfants(tree, enfant, item);
    }
}

// Depth first, the item itself before its children, so 0 matches the root at once; null when no
// node carries the number.
QTreeWidgetItem* trouve(QTreeWidgetItem* item, int tranche)
{
    if (item->data(0, frmSuiviTr::kCodeRole).toInt() == tranche)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = trouve(item->child(i), tranche))
            return found;
    return nullptr;
}

} // namespace

frmSuiviTr::frmSuiviTr(QWidget* parent) : ReusedWindow(QStringLiteral("frmSuiviTr"), kTitre, kQuitter, parent)
{
    base_ = companyDatabase();
    build();
}

frmSuiviTr::~frmSuiviTr() = default;

void frmSuiviTr::build()
{
    auto* layout = new QVBoxLayout(this);
    Arbre = new QTreeWidget(this);
    Arbre->setObjectName(QStringLiteral("Arbre"));
    Arbre->setHeaderHidden(true);
    Arbre->setMinimumSize(300, 320);
    Arbre->installEventFilter(this);
    connect(Arbre, &QTreeWidget::itemDoubleClicked, this, [this] { Bouton_Click(kValider); });
    layout->addWidget(Arbre, 1);

    addButtons(layout, {"&Valider;F2", "&Quitter;Esc"});
}

bool frmSuiviTr::ActiveVisu(TrancheCaller* F, int CodeTranchePere, const QString& CodeSuivi, bool FlagRecharge)
{
    bool ouvert = false;
    guard(" (AV)", [&] {
        if (!base_ || !F)
            return;
        appelant_ = F;
        // The tree is kept for the same site, so changes to its tranches show only with
        // FlagRecharge. A site found without tranches is read again at each call.
        if (CodeSuivi != suivi_ || FlagRecharge || !construit_)
            construit_ = construit(CodeSuivi);
        if (!construit_) {
            AfficheMessage(QStringLiteral("!#Rien à visualiser !"), QStringLiteral("Visualisation"));
            return;
        }
        selectionne(CodeTranchePere);
        CentreFeuille(this);
        // TrancheCaller is no widget, so the cast crosses to the caller's other base and gives
        // null if it has none.
        ouvert = OuvreFeuille(dynamic_cast<QWidget*>(F), this, Arbre);
    });
    return ouvert;
}

bool frmSuiviTr::construit(const QString& suivi)
{
    suivi_ = suivi;
    Arbre->clear();
    const followup::TrancheTree tree = followup::TrancheTree::load(*base_, suivi);
    auto* global = new QTreeWidgetItem(Arbre, {QStringLiteral("< Global >")});
    global->setData(0, kCodeRole, 0);
    ajouteEnfants(tree, 0, global);
    // The root is there even for an empty site, so its children are what counts; a site whose
    // first-level tranches are all unnamed gives false too.
    return global->childCount() > 0;
}

void frmSuiviTr::selectionne(int tranche)
{
    QTreeWidgetItem* global = Arbre->topLevelItem(0);
    QTreeWidgetItem* item = trouve(global, tranche);
    // A number with no node, such as that of an unnamed tranche, falls back on the root.
    if (!item)
        item = global;
    global->setExpanded(true);
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    Arbre->setCurrentItem(item);
    Arbre->scrollToItem(item);
}

void frmSuiviTr::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == kQuitter) {
            masque();
            return;
        }
        QTreeWidgetItem* item = Arbre->currentItem();
        if (Index != kValider || !item || !appelant_)
            return;
        const int tranche = item->data(0, kCodeRole).toInt();
        // The number is read and the window hidden first, so Retour runs with the choice already
        // closed; the root answers 0.
        masque();
        appelant_->Retour(QStringLiteral("1"), tranche, true);
    });
}

bool frmSuiviTr::touche(int key)
{
    if (key == Qt::Key_F2) {
        Bouton_Click(kValider);
        return true;
    }
    if (key == Qt::Key_Escape) {
        Bouton_Click(kQuitter);
        return true;
    }
    return false;
}

bool frmSuiviTr::eventFilter(QObject* watched, QEvent* e)
{
    // The tree has the keys while it holds the focus, so F2 and Escape are taken before it sees
    // them; other keys go on to it.
    if (watched == Arbre && e->type() == QEvent::KeyPress && touche(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QWidget::eventFilter(watched, e);
}
