/*
 * Each move turns on the scope's genre: a code is one search, the whole table is read through its
 * Code index, and a selection is a search for the key at a place in the list. genrePortee picks
 * the genre. premier has to come before the other moves, which start from where it left the table.
 */
#include "library/globalupdate/ParcoursMaj.h"

#include "core/tables/Navigation.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Recordset.h"

ParcoursMaj::ParcoursMaj(dao::Recordset* rs, PorteeMaj portee) : rs_(rs), portee_(std::move(portee)) {}

bool ParcoursMaj::cherche(qsizetype i)
{
    if (i < 0 || i >= portee_.cles.size())
        return false;
    const QVariant cle = portee_.cles.at(i);
    if (cle.isNull() || !ChercheCle(rs_, QStringLiteral("="), {cle}))
        return false;
    // position_ changes only once the key is found, so a failed move from place 4 to 5 leaves it
    // at 4.
    position_ = i;
    return true;
}

bool ParcoursMaj::premier()
{
    switch (portee_.genre) {
    case PorteeMaj::Code: return ChercheCle(rs_, QStringLiteral("="), {portee_.code});
    // An empty table is ruled out before the read, and Eof after it.
    case PorteeMaj::Tous: return !VerifieTableVide(rs_) && LitPremier(rs_) == 0 && !rs_->Eof();
    case PorteeMaj::Selection: return cherche(0);
    }
    return false;
}

bool ParcoursMaj::suivant()
{
    switch (portee_.genre) {
    case PorteeMaj::Code: return false;
    case PorteeMaj::Tous: return !AllerSuivant(rs_, QStringLiteral("Code")).isNull();
    case PorteeMaj::Selection: return cherche(position_ + 1);
    }
    return false;
}

bool ParcoursMaj::precedent()
{
    switch (portee_.genre) {
    case PorteeMaj::Code: return false;
    case PorteeMaj::Tous: return !AllerPrecedent(rs_, QStringLiteral("Code")).isNull();
    case PorteeMaj::Selection: return cherche(position_ - 1);
    }
    return false;
}

int ParcoursMaj::total() const
{
    switch (portee_.genre) {
    case PorteeMaj::Code: return 1;
    case PorteeMaj::Tous: return int(rs_->RecordCount());
    case PorteeMaj::Selection: return int(portee_.cles.size());
    }
    return 0;
}

PorteeMaj::Genre genrePortee(const QString& code, const QString& libelleCode)
{
    if (!code.isEmpty())
        return PorteeMaj::Code;
    return libelleCode.isEmpty() ? PorteeMaj::Tous : PorteeMaj::Selection;
}
