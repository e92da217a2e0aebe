/*
 * Builds the editor's lines from the catalogue and keeps track of which conditions hold. fill
 * replaces the lines, reads their values and evaluates every condition; reevaluate repeats this
 * for editable lines after a change. Both compare against a snapshot of the values on the sheet.
 */
#include "company/preferences/PreferenceSheet.h"

#include "company/preferences/PreferenceConditions.h"

namespace preferences {

namespace {

constexpr int kNoteLength = 500;

} // namespace

void PreferenceSheet::fill(const QList<PreferenceItem>& catalogue, const QString& section, bool allEditable,
                           const ValueReader& lire)
{
    lines_.clear();
    const QString requested = section.toUpper();
    for (const PreferenceItem& item : catalogue) {
        if (!item.actif || !sectionMatches(requested, item.section))
            continue;
        SheetLine l;
        l.id = item.id;
        l.libelle = item.libelle;
        l.note = item.note.left(kNoteLength);
        l.condition = item.condition;
        l.defaut = item.defaut;
        l.format = entryFormat(item.format);
        l.type = entryType(item.type);
        l.action = item.action;
        l.parPoste = item.parPoste;
        l.modifiable = item.modifiable && (allEditable || item.parPoste);
        l.aTester = item.aTester;
        // Headings have no identifier to read a value by.
        l.valeur = l.id.isEmpty() ? QString() : lire(l.id, l.parPoste);
        lines_ << l;
    }
    // Runs once all the lines exist, since a condition may name an item further down. Read-only
    // lines are evaluated only here.
    reevaluateAll(-1, lire, false);
}

QHash<QString, QString> PreferenceSheet::values() const
{
    QHash<QString, QString> v;
    // When an identifier appears twice, the first line's value is kept.
    for (const SheetLine& l : lines_)
        if (!l.id.isEmpty() && !v.contains(l.id))
            v.insert(l.id, l.valeur);
    return v;
}

QList<int> PreferenceSheet::reevaluate(int except, const ValueReader& lire)
{
    return reevaluateAll(except, lire, true);
}

QList<int> PreferenceSheet::reevaluateAll(int except, const ValueReader& lire, bool editableOnly)
{
    const QHash<QString, QString> enCours = values();
    // An item outside the sheet has no known per-workstation flag, hence nullopt.
    const auto stored = [&lire](const QString& id) { return lire(id, std::nullopt); };
    QList<int> changed;
    for (int i = 0; i < lines_.size(); ++i) {
        SheetLine& l = lines_[i];
        if (i == except || (editableOnly && !l.modifiable))
            continue;
        const bool ok = conditionHolds(l.condition, enCours, stored);
        if (ok != l.conditionOk)
            changed << i;
        l.conditionOk = ok;
    }
    return changed;
}

} // namespace preferences
