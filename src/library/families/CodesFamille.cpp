/*
 * Puts typed family codes into their dotted form, reads the level and the parent from the dots,
 * and adds missing ancestors to the family table. Level and parent are right only for a normalised
 * code, final dot included, so NettoieCode() comes first.
 */
#include "library/families/CodesFamille.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int kMaxLength = 16;

} // namespace

QString NettoieCode(const QString& code)
{
    QString c = code.trimmed();
    if (c.isEmpty() || c.size() > kMaxLength)
        return QString();
    c.replace(QLatin1Char(' '), QLatin1Char('.'));
    if (!c.endsWith(QLatin1Char('.')))
        c += QLatin1Char('.');
    return c.size() > kMaxLength ? QString() : c;
}

quint8 NiveauCodeFamille(const QString& code)
{
    return static_cast<quint8>(code.count(QLatin1Char('.')));
}

QString CodeFamilleParent(const QString& code)
{
    const QString c = code.trimmed();
    if (c.size() < 2)
        return QString();
    // Starts before the last character to skip the final dot: in "01.02." the search begins at
    // index 4, finds the dot at 2 and keeps "01."; in "01." it finds none, so there is no parent.
    const qsizetype dot = c.lastIndexOf(QLatin1Char('.'), c.size() - 2);
    if (dot <= 0)
        return QString();
    return c.left(dot + 1);
}

bool CreeFamillesParentes(dao::Recordset* familles, const QString& code)
{
    QString parent = CodeFamilleParent(code);
    if (parent.isEmpty() || ChercheCle(familles, QStringLiteral("="), {parent}))
        return true;
    tables::LockedTransaction transaction(*companyDatabase());
    if (!transaction.started())
        return false;
    // Climbs from the nearest ancestor and stops at the first one that exists.
    for (; !parent.isEmpty() && !ChercheCle(familles, QStringLiteral("="), {parent});
         parent = CodeFamilleParent(parent)) {
        familles->AddNew();
        familles->Fields(QStringLiteral("Code")).SetValue(parent);
        familles->Fields(QStringLiteral("Niveau")).SetValue(NiveauCodeFamille(parent));
        familles->Fields(QStringLiteral("Libelle")).SetValue(QStringLiteral("Libellé à définir"));
        if (EnregistreModif(familles) != 0) {
            familles->CancelUpdate();
            return false;
        }
    }
    return transaction.commit() == 0;
}

