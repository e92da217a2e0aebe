#include "documents/printvalues/CalculeDocument.h"

#include "documents/printvalues/CacheEdition.h"
#include "documents/printvalues/Fields.h"
#include "platform/dao/Recordset.h"
#include "printing/engine/PrintEngine.h"

#include <QStringList>

namespace {

bool standsOn(dao::Recordset& rs, const QVariantList& keys, const QStringList& columns)
{
    if (rs.Eof() || rs.Bof())
        return false;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (rs.Fields(columns[i]).Value() != keys[i])
            return false;
    return true;
}

// Sought only when it does not stand there already: a document's fields
// come one after the other for the same line.
bool position(dao::Recordset& rs, const QVariantList& keys, const QStringList& columns)
{
    if (standsOn(rs, keys, columns))
        return true;
    rs.Seek(QStringLiteral("="), keys);
    return !rs.NoMatch();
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
    const QString name = champ.toString().trimmed().toUpper();
    if (name == QLatin1String("LIGNEMETRE") || name == QStringLiteral("LIGNEMÉTRÉ"))
        return lignes && ligne && nextMeasuredRow(*lignes, code, *ligne);
    bool number = false;
    const int field = champ.toInt(&number);
    if (!number || !entetes)
        return QVariant();
    if (!position(*entetes, {code}, {QStringLiteral("Code")}))
        return QVariant();
    const Money money = documentMoney(euro);
    if (ligne) {
        if (!lignes || !position(*lignes, {code, *ligne}, {QStringLiteral("Code"), QStringLiteral("NumLig")}))
            return QVariant();
        return lineField(*entetes, *lignes, money, field, code, *ligne);
    }
    return documentField(*entetes, lignes, money, field, code);
}
