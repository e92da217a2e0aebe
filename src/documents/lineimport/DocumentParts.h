#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <vector>

namespace lineimport {

// One stored line of an estimate or invoice with its line number.
struct NumberedLine {
    qint32 numLig = 0;
    LigneDocument ligne;
};

// The lines of document `code` in `table` ("DevisLigne", "FactureLigne"),
// in line order.
std::vector<NumberedLine> loadDocumentLines(dao::Database& db, const QString& table, const QString& code);

inline constexpr qint32 kRootLine = -1000;

// A node of the tree of what can be imported from a document.
struct PartNode {
    qint32 numLig = kRootLine;
    int niveau = 1;
    QString texte;
};

// The document's root ("Devis [CODE]"), then its sections and works at the
// level of their nesting. Line 0 shows as a section of its own unless the
// document starts with a top-level section.
std::vector<PartNode> documentTree(const std::vector<NumberedLine>& lignes, const QString& racine);

// The lines a node brings: the whole document for the root, a section with
// its subtotals and deeper sections, a work with its contents. Only lines
// with a positive NumBuf come, renumbered 1, 2, 3 ...
std::vector<LigneDocument> gatherPart(const std::vector<NumberedLine>& lignes, qint32 numLig);

} // namespace lineimport
