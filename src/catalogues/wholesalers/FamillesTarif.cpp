/*
 * Shapes family codes and adds to the article family table what a tariff needs. assure goes from
 * the set of known codes to the table, and calls ecrit only when both lack the family; ecrit adds
 * to the set when its write succeeds. The methods share one recordset, and each cuts the code to
 * 16 characters before using it as the key.
 */
#include "catalogues/wholesalers/FamillesTarif.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

namespace wholesalers {

QString FormateCodeFamille(const QString& code)
{
    if (code.trimmed().isEmpty())
        return QString();
    QString c = code;
    // "A B 1" is taken as "A B" and " 1", which gives "A0B01"; the padding below then adds one
    // blank to reach six characters.
    for (int start = 0; start <= 9 && start < c.size(); start += 3) {
        const QString group = c.mid(start, 3);
        if (!group.trimmed().isEmpty())
            c.replace(start, group.size(), QString(group).replace(QLatin1Char(' '), QLatin1Char('0')));
    }
    c = c.trimmed();
    const qsizetype pad = (3 - c.size() % 3) % 3;
    return c + QString(pad, QLatin1Char(' '));
}

FamillesTarif::FamillesTarif(dao::Database& base)
    : familles_(openTableOnIndex(&base, QStringLiteral("FamilleArticle"), QStringLiteral("Code")))
{
}

FamillesTarif::~FamillesTarif() = default;

bool FamillesTarif::existe(const QString& code)
{
    const QString c = code.left(16);
    if (known_.contains(c.toUpper()))
        return true;
    if (!ChercheCle(familles_.get(), QStringLiteral("="), {c}))
        return false;
    known_.insert(c.toUpper());
    return true;
}

QString FamillesTarif::assure(const QString& code, int niveau, const QString& libelle)
{
    const QString c = code.left(16);
    if (c.trimmed().isEmpty())
        return QString();
    if (existe(c))
        return c;
    return ecrit(c, niveau, libelle);
}

QString FamillesTarif::ecrit(const QString& code, int niveau, const QString& libelle)
{
    const QString c = code.left(16);
    if (c.trimmed().isEmpty())
        return QString();
    // The table is searched even for a known code, as Edit works on the record the search stops
    // on.
    if (ChercheCle(familles_.get(), QStringLiteral("="), {c})) {
        familles_->Edit();
    } else {
        familles_->AddNew();
        familles_->Fields(QStringLiteral("Code")).SetValue(c);
    }
    familles_->Fields(QStringLiteral("Niveau")).SetValue(niveau);
    familles_->Fields(QStringLiteral("Libelle")).SetValue(libelle.left(50));
    // A failed write is not remembered, so the next assure looks in the table and tries again.
    if (EnregistreModif(familles_.get()) == 0)
        known_.insert(c.toUpper());
    return c;
}

} // namespace wholesalers
