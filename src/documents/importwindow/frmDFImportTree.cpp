/*
 * Fills the import window's tree from a stored document, survey exports or line files, and ties
 * each tree item to what it would import. The tie is an index: addNode stores the position in
 * nodes_ on the item, and selectedNode follows it back. The widget and nodes_ must therefore be
 * emptied and filled together, which is why each fill begins with clearTree and adds through
 * addNode. A fill that finds nothing leaves the tree disabled, and selectedNode then answers null.
 */
#include "documents/importwindow/frmDFImport.h"

#include "core/errors/CompanyJournal.h"
#include "core/format/Dates.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Item data role that holds the item's index into nodes_.
constexpr int kNodeRole = Qt::UserRole;

} // namespace

void frmDFImport::clearTree()
{
    // Both go together: an item left behind would point at another fill's node.
    OutLine->clear();
    nodes_.clear();
}

void frmDFImport::showTree(bool enabled)
{
    OutLine->setEnabled(enabled);
    // The first item becomes current so that selectedNode has an answer without a click.
    if (enabled && OutLine->topLevelItemCount() > 0)
        OutLine->setCurrentItem(OutLine->topLevelItem(0));
}

QTreeWidgetItem* frmDFImport::addNode(QTreeWidgetItem* parent, const QString& texte, const Node& node, bool leaf)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(OutLine);
    item->setText(0, texte);
    // The index is read before the push, so the first item gets 0 and matches nodes_[0].
    item->setData(0, kNodeRole, int(nodes_.size()));
    item->setIcon(0, style()->standardIcon(leaf ? QStyle::SP_FileIcon : QStyle::SP_DirClosedIcon));
    nodes_.push_back(node);
    return item;
}

const frmDFImport::Node* frmDFImport::selectedNode() const
{
    const QTreeWidgetItem* item = OutLine->currentItem();
    // A disabled tree can still have a current item, so the enabled state is tested as well.
    if (!item || !OutLine->isEnabled())
        return nullptr;
    const int i = item->data(0, kNodeRole).toInt();
    // The pointer leads into nodes_ itself: a later addNode or clearTree can invalidate it, so use
    // it before refilling.
    return i >= 0 && i < int(nodes_.size()) ? &nodes_[size_t(i)] : nullptr;
}

void frmDFImport::fillDocumentTree()
{
    const bool devis = typeDocument_ == QLatin1String("DEVCLI");
    dao::Database& db = *companyDatabase();
    clearTree();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT [Date], Nom FROM %1 WHERE Code = %2")
                                   .arg(devis ? QStringLiteral("Devis") : QStringLiteral("Facture"), sqlText(code_)),
                               dao::dbOpenSnapshot);
    // When no header row is found the label keeps its former text.
    if (!rs->Eof())
        Label->setText((devis ? QStringLiteral("Devis du ") : QStringLiteral("Facture du "))
                       + FormateDateCourte(rs->Fields(0).Value()) + QStringLiteral(" - ")
                       + rs->Fields(1).Value().toString());
    lignes_ = lineimport::loadDocumentLines(db, devis ? QStringLiteral("DevisLigne") : QStringLiteral("FactureLigne"),
                                            code_);
    const auto tree = lineimport::documentTree(
        lignes_, (devis ? QStringLiteral("Devis [") : QStringLiteral("Facture [")) + code_ + QLatin1Char(']'));
    std::vector<QTreeWidgetItem*> pile;
    for (const lineimport::PartNode& n : tree) {
        // The stack's size is the current depth, and popping down to niveau - 1 entries leaves the
        // parent on top. With levels 1, 2, 3, 2 the stack holds three entries before the last
        // node; two are popped, and the node hangs under the root like the first level 2 node.
        while (!pile.empty() && int(pile.size()) >= n.niveau)
            pile.pop_back();
        QTreeWidgetItem* parent = pile.empty() ? nullptr : pile.back();
        pile.push_back(addNode(parent, n.texte, {n.numLig, {}}, false));
        // A level skipped keeps the node under its nearest ancestor.
        while (int(pile.size()) < n.niveau)
            pile.push_back(pile.back());
    }
    // Icons are set in a second pass because a node's children are not known yet when addNode
    // creates it.
    for (QTreeWidgetItemIterator it(OutLine); *it; ++it) {
        const bool leaf = (*it)->childCount() == 0;
        (*it)->setIcon(0, style()->standardIcon(leaf ? QStyle::SP_FileIcon : QStyle::SP_DirOpenIcon));
    }
    OutLine->expandAll();
    showTree(true);
}

void frmDFImport::fillExportTree()
{
    clearTree();
    const auto groups = lineimport::listSurveyExports(errors::companyFolder());
    if (groups.empty()) {
        showTree(false);
        AfficheMessage(QStringLiteral("i#Aucun Export d'ZUVMétré n'a été trouvé@dans le dossier courant."));
        return;
    }
    for (const lineimport::ExportGroup& g : groups)
        addNode(nullptr, g.label, {lineimport::kRootLine, g.fichiers}, true);
    showTree(true);
}

void frmDFImport::fillLineFileTree()
{
    clearTree();
    const QChar k = kind();
    for (const lineimport::LineFileEntry& f : lineFiles_) {
        // lineFiles_ holds files of several kinds, so the tree shows those of the kind now chosen.
        if (f.kind != k)
            continue;
        // The file's item and its three detail lines carry the same node, so selecting any of them
        // designates the same file.
        const Node node{lineimport::kRootLine, {f.fichier}};
        QTreeWidgetItem* item = addNode(nullptr, f.description, node, false);
        addNode(item, QStringLiteral("Auteur : ") + (f.auteur.isEmpty() ? QStringLiteral("Inconnu") : f.auteur), node, true);
        addNode(item,
                QStringLiteral("Date de création : ") + (f.date.isEmpty() ? QStringLiteral("Inconnue") : f.date), node,
                true);
        addNode(item, QStringLiteral("Fichier : ") + f.fichier, node, true);
    }
    // nodes_ is tested rather than lineFiles_, which may hold nothing but files of another kind.
    if (nodes_.empty()) {
        showTree(false);
        AfficheMessage(QStringLiteral("i#Aucun export n'a été trouvé@dans le dossier courant."));
        return;
    }
    showTree(true);
}

// Double click, Space or Enter: a node with children opens or closes; a
// leaf of a line file imports it.
void frmDFImport::treeActivated(QTreeWidgetItem* item)
{
    if (item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    if (lineFileKind())
        Bouton_Click(1);
}
