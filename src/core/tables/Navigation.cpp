#include "core/tables/Navigation.h"

#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

namespace {

QVariant current(dao::Recordset* rs, const QString& champ)
{
    return rs->Fields(champ).Value();
}

// Back on the end record after a move past it; Null either way.
QVariant backTo(dao::Recordset* rs, bool first)
{
    try {
        if (first)
            rs->MoveFirst();
        else
            rs->MoveLast();
    } catch (const runtime::RuntimeError&) {
        // An empty or closed recordset has no end to go back to.
    }
    return QVariant();
}

} // namespace

QVariant AllerPremier(dao::Recordset* rs, const QString& champ)
{
    try {
        rs->MoveFirst();
        return rs->Bof() || rs->Eof() ? QVariant() : current(rs, champ);
    } catch (const runtime::RuntimeError&) {
        // No first record: nothing to show.
        return QVariant();
    }
}

QVariant AllerDernier(dao::Recordset* rs, const QString& champ)
{
    try {
        rs->MoveLast();
        return rs->Bof() || rs->Eof() ? QVariant() : current(rs, champ);
    } catch (const runtime::RuntimeError&) {
        // No last record: nothing to show.
        return QVariant();
    }
}

QVariant AllerPrecedent(dao::Recordset* rs, const QString& champ)
{
    try {
        rs->MovePrevious();
        if (rs->Bof())
            return backTo(rs, true);
        return current(rs, champ);
    } catch (const runtime::RuntimeError&) {
        // The move failed: the form stays on the first record.
        return backTo(rs, true);
    }
}

QVariant AllerSuivant(dao::Recordset* rs, const QString& champ)
{
    try {
        rs->MoveNext();
        if (rs->Eof())
            return backTo(rs, false);
        return current(rs, champ);
    } catch (const runtime::RuntimeError&) {
        // The move failed: the form stays on the last record.
        return backTo(rs, false);
    }
}
