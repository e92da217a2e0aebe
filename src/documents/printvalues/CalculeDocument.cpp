/*
 * Answers one question of the print engine: finds the header by code, then passes the field on to
 * the line or document functions. Two absent recordsets reset the shared cache, which must happen
 * before another document is printed, since the totals kept there carry no code.
 */
#include "documents/printvalues/CalculeDocument.h"

#include "documents/printvalues/CacheEdition.h"
#include "documents/printvalues/Fields.h"
#include "platform/dao/Recordset.h"
#include "printing/engine/PrintEngine.h"

namespace {

// Sought only when it does not stand on the record found for these keys
// already.
bool position(dao::Recordset& rs, const QVariantList& keys, printvalues::Placement& at)
{
    // The bookmark test matters because documentField can move the same recordset to another
    // invoice; keys alone would not show that.
    if (!at.bookmark.isEmpty() && at.keys == keys && !rs.Eof() && !rs.Bof() && rs.Bookmark() == at.bookmark)
        return true;
    rs.Seek(QStringLiteral("="), keys);
    if (rs.NoMatch()) {
        // Forgotten, so a later call seeks again instead of relying on an old place.
        at = {};
        return false;
    }
    at = {keys, rs.Bookmark()};
    return true;
}

} // namespace

QVariant CalculeDocument(dao::Recordset* entetes, dao::Recordset* lignes, bool euro, const QVariant& champ,
                         const QString& code, std::optional<int> ligne)
{
    using namespace printvalues;
    if (!entetes && !lignes) {
        cacheEdition() = CacheEdition();
        return QVariant();
    }
    bool number = false;
    const int field = champ.toInt(&number);
    if (!number) {
        const QString name = champ.toString().trimmed().toUpper();
        if (name == QLatin1String("LIGNEMETRE") || name == QStringLiteral("LIGNEMÉTRÉ"))
            return lignes && ligne && nextMeasuredRow(*lignes, code, *ligne);
        return QVariant();
    }
    if (!entetes)
        return QVariant();
    CacheEdition& cache = cacheEdition();
    if (!position(*entetes, {code}, cache.header))
        return QVariant();
    const Money money = documentMoney(euro);
    if (ligne) {
        // A line field needs the line table too; without it, or without that line, the answer is
        // empty.
        const LigneDocument* line = lignes ? documentLine(*lignes, code, *ligne) : nullptr;
        if (!line)
            return QVariant();
        return lineField(*entetes, *lignes, money, field, code, *ligne, *line);
    }
    return documentField(*entetes, lignes, money, field, code);
}
