/*
 * Keeps a flat list of items that stands for a tree, rebuilt from the family table at each
 * opening. Clicks go through choisit(), plus() or moins(), which either reload the first level or
 * have ouvreChemin() keep the open ancestors and list the direct sub-families. Everything relies
 * on the "NiveauCode" index, which sorts by level and then by code. The methods share one
 * recordset cursor, so a lookup in the middle of a walk would lose its place.
 */
#include "library/families/FamilyDrillDown.h"

#include "library/families/CodesFamille.h"

#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

namespace {

QString text(dao::Recordset* rs, const char* field)
{
    return rs->Fields(QString::fromLatin1(field)).Value().toString();
}

int level(dao::Recordset* rs)
{
    return rs->Fields(QStringLiteral("Niveau")).Value().toInt();
}

} // namespace

FamilyDrillDown::FamilyDrillDown(dao::Recordset* familles) : familles_(familles)
{
    familles_->SetIndex(QStringLiteral("NiveauCode"));
}

FamilyDrillDown::Element FamilyDrillDown::element(const QString& code, const QString& libelle, const QString& parent,
                                              int retrait) const
{
    const QString segment = code.mid(parent.size());
    return {segment + QLatin1Char(' ') + libelle, retrait, aSousFamilles(code) ? Fermee : Feuille, code};
}

// Seeks the first family one level down whose code is not before this one: for "01." the key is
// {2, "01."}, which lands on "01.01." if present. Landing on "02.01." means there is none, hence
// the parent check. Moves the shared cursor.
bool FamilyDrillDown::aSousFamilles(const QString& code) const
{
    const int niveau = NiveauCodeFamille(code) + 1;
    if (!ChercheCle(familles_, QStringLiteral(">="), {niveau, code}) || familles_->Eof())
        return false;
    return level(familles_) == niveau && CodeFamilleParent(text(familles_, "Code")) == code;
}

bool FamilyDrillDown::remplitPremierNiveau()
{
    elements_.clear();
    if (LitPremier(familles_) != 0 || familles_->Eof())
        return false;
    const int niveau = level(familles_);
    QList<QPair<QString, QString>> rows;
    for (; !familles_->Eof() && level(familles_) == niveau; familles_->MoveNext())
        rows.append({text(familles_, "Code"), text(familles_, "Libelle")});
    // Items are built only after the walk, because element() seeks in the same recordset and would
    // move it away from the next row.
    for (const auto& [code, libelle] : rows)
        elements_.append(element(code, libelle, QString(), 1));
    return true;
}

int FamilyDrillDown::ouvreChemin(int index)
{
    // A copy, since elements_ is replaced below while the chosen item is still needed.
    const Element choisi = elements_.at(index);
    QList<Element> chemin;
    // Open items with a smaller indent are the ancestors; siblings and deeper items drop out of
    // the list.
    for (const Element& e : std::as_const(elements_))
        if (e.image == Ouverte && e.retrait < choisi.retrait)
            chemin.append(e);
    chemin.append(choisi);
    chemin.last().image = Ouverte;

    const int niveau = NiveauCodeFamille(choisi.code) + 1;
    QList<QPair<QString, QString>> rows;
    bool found = ChercheCle(familles_, QStringLiteral(">="), {niveau, choisi.code});
    for (; found && !familles_->Eof() && level(familles_) == niveau; familles_->MoveNext()) {
        const QString code = text(familles_, "Code");
        // The direct sub-families follow one another in the index, so the first one with another
        // parent ends the walk.
        if (CodeFamilleParent(code) != choisi.code)
            break;
        rows.append({code, text(familles_, "Libelle")});
    }
    elements_ = chemin;
    for (const auto& [code, libelle] : rows)
        elements_.append(element(code, libelle, choisi.code, choisi.retrait + 1));
    return chemin.size() - 1;
}

int FamilyDrillDown::choisit(int index)
{
    if (index < 0 || index >= elements_.size() || elements_.at(index).image == Feuille)
        return index;
    // The top item counts as the only open one when the second is missing or not open.
    if (index == 0 && elements_.at(0).image == Ouverte
        && (elements_.size() < 2 || elements_.at(1).image != Ouverte)) {
        remplitPremierNiveau();
        return 0;
    }
    return ouvreChemin(index);
}

int FamilyDrillDown::plus(int index)
{
    if (index >= 0 && index < elements_.size() && elements_.at(index).image == Fermee)
        return ouvreChemin(index);
    return index;
}

int FamilyDrillDown::moins(int index)
{
    if (index < 0 || index >= elements_.size())
        return index;
    if (elements_.at(index).image == Ouverte)
        return choisit(index);
    // An item below the path: its parent is the last open item.
    for (int i = index - 1; i >= 0; --i)
        if (elements_.at(i).image == Ouverte)
            return choisit(i);
    return index;
}

QString FamilyDrillDown::codeExistant(int index, QString* libelle) const
{
    if (index < 0 || index >= elements_.size())
        return QString();
    const QString code = elements_.at(index).code;
    // The table is sought again because the family may have been deleted since the list was
    // filled.
    if (!ChercheCle(familles_, QStringLiteral("="), {NiveauCodeFamille(code), code}))
        return QString();
    if (libelle)
        *libelle = text(familles_, "Libelle");
    return code;
}
