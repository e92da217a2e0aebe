#include "library/globalupdate/GlobalUpdateWalk.h"

#include "core/tables/Navigation.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Recordset.h"

GlobalUpdateWalk::GlobalUpdateWalk(dao::Recordset* rs, GlobalUpdateScope portee) : rs_(rs), portee_(std::move(portee)) {}

bool GlobalUpdateWalk::cherche(qsizetype i)
{
    if (i < 0 || i >= portee_.cles.size())
        return false;
    const QVariant cle = portee_.cles.at(i);
    if (cle.isNull() || !ChercheCle(rs_, QStringLiteral("="), {cle}))
        return false;
    position_ = i;
    return true;
}

bool GlobalUpdateWalk::premier()
{
    switch (portee_.genre) {
    case GlobalUpdateScope::Code: return ChercheCle(rs_, QStringLiteral("="), {portee_.code});
    case GlobalUpdateScope::Tous: return !VerifieTableVide(rs_) && LitPremier(rs_) == 0 && !rs_->Eof();
    case GlobalUpdateScope::Selection: return cherche(0);
    }
    return false;
}

bool GlobalUpdateWalk::suivant()
{
    switch (portee_.genre) {
    case GlobalUpdateScope::Code: return false;
    case GlobalUpdateScope::Tous: return !AllerSuivant(rs_, QStringLiteral("Code")).isNull();
    case GlobalUpdateScope::Selection: return cherche(position_ + 1);
    }
    return false;
}

bool GlobalUpdateWalk::precedent()
{
    switch (portee_.genre) {
    case GlobalUpdateScope::Code: return false;
    case GlobalUpdateScope::Tous: return !AllerPrecedent(rs_, QStringLiteral("Code")).isNull();
    case GlobalUpdateScope::Selection: return cherche(position_ - 1);
    }
    return false;
}

int GlobalUpdateWalk::total() const
{
    switch (portee_.genre) {
    case GlobalUpdateScope::Code: return 1;
    case GlobalUpdateScope::Tous: return int(rs_->RecordCount());
    case GlobalUpdateScope::Selection: return int(portee_.cles.size());
    }
    return 0;
}

GlobalUpdateScope::Genre genrePortee(const QString& code, const QString& libelleCode)
{
    if (!code.isEmpty())
        return GlobalUpdateScope::Code;
    return libelleCode.isEmpty() ? GlobalUpdateScope::Tous : GlobalUpdateScope::Selection;
}
