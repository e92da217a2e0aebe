/*
 * Loads a document's lines, lays them out as a tree of importable parts and extracts the lines
 * behind a chosen node. A part is a starting line and the unbroken run after it that belongs()
 * admits, so the lines must stay in NumLig order. A node's numLig leads back to its starting line,
 * with kRootLine standing for the whole document.
 */
#include "documents/lineimport/DocumentParts.h"

#include "core/format/SqlText.h"
#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <algorithm>
#include <optional>

namespace lineimport {

namespace {

// Case matters: 'O' and 'o' are different line types.
constexpr QChar kSection{u'T'};
constexpr QChar kSubtotal{u'S'};
constexpr QChar kWork{u'O'};
constexpr QChar kSubWork{u'o'};

// A line that settles whether line 0 is shown.
bool decides(const LigneDocument& l)
{
    const LinePrices& p = l.Prix;
    return l.Type == kSection || l.Type == kWork || l.Qte != 0 || p.Deb != 0 || p.Pr != 0 || p.Pv != 0
        || !l.Libelle.trimmed().isEmpty();
}

QString nodeText(const LigneDocument& l)
{
    const QString code = l.CodeElem.trimmed();
    return code + (code.isEmpty() ? QString() : QStringLiteral(" - ")) + l.Libelle.trimmed().left(30);
}

// Whether line `l` still belongs to the part that starts with `first`.
bool belongs(const LigneDocument& first, const LigneDocument& l)
{
    // From a level 1 section, level 2 sections are taken along and the next level 1 section ends
    // the part.
    if (first.Type == kSection)
        return l.Type != kSection || l.NivTr > first.NivTr;
    // A work ends at a subtotal, at a line of its own type or at a lower NivOuv.
    if (first.Type == kWork || first.Type == kSubWork)
        return l.Type != kSubtotal && l.Type != first.Type && l.NivOuv >= first.NivOuv;
    return false;
}

} // namespace

std::vector<NumberedLine> loadDocumentLines(dao::Database& db, const QString& table, const QString& code)
{
    std::vector<NumberedLine> lignes;
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE Code = %2 ORDER BY NumLig").arg(table, sqlText(code)), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        NumberedLine n;
        n.numLig = rs->Fields(QStringLiteral("NumLig")).Value().toInt();
        ChargeLigneDocument(*rs, n.ligne);
        lignes.push_back(std::move(n));
    }
    return lignes;
}

std::vector<PartNode> documentTree(const std::vector<NumberedLine>& lignes, const QString& racine)
{
    std::vector<PartNode> nodes{{kRootLine, 1, racine}};
    std::optional<NumberedLine> zero;
    bool decided = false;
    for (const NumberedLine& n : lignes) {
        const LigneDocument& l = n.ligne;
        if (l.Type == kSection && n.numLig == 0) {
            zero = n;
            continue;
        }
        if (!decided && decides(l)) {
            decided = true;
            if (zero && !(l.Type == kSection && l.NivTr == 1))
                nodes.push_back({0, 2, nodeText(zero->ligne)});
        }
        // The root has level 1, so a section with NivTr 1 gets 2. Works go one deeper and at least
        // to 3: NivTr 0 and 1 both give 3, NivTr 2 gives 4.
        if (l.Type == kSection)
            nodes.push_back({n.numLig, l.NivTr + 1, nodeText(l)});
        else if (l.Type == kWork)
            nodes.push_back({n.numLig, std::max(l.NivTr + 1, 2) + 1, nodeText(l)});
    }
    return nodes;
}

std::vector<LigneDocument> gatherPart(const std::vector<NumberedLine>& lignes, qint32 numLig)
{
    std::vector<LigneDocument> part;
    // Works on a copy, so renumbering leaves the loaded lines untouched. Numbers come from what
    // was kept, hence no gaps after a dropped line.
    auto keep = [&part](LigneDocument l) {
        if (l.NumBuf <= 0)
            return;
        l.NumBuf = static_cast<qint32>(part.size()) + 1;
        part.push_back(std::move(l));
    };
    if (numLig == kRootLine) {
        for (const NumberedLine& n : lignes)
            keep(n.ligne);
        return part;
    }
    auto it = std::find_if(lignes.begin(), lignes.end(), [numLig](const NumberedLine& n) { return n.numLig == numLig; });
    // An unknown line number gives an empty part.
    if (it == lignes.end())
        return part;
    const LigneDocument first = it->ligne;
    keep(first);
    for (++it; it != lignes.end() && belongs(first, it->ligne); ++it)
        keep(it->ligne);
    return part;
}

} // namespace lineimport
