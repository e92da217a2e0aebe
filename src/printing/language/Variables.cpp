/*
 * Stores the language's variables in one global table and one table of locals per nesting level.
 * Reads and writes look at the current level first and then at the globals, so the locals of outer
 * levels stay out of reach until leaveLevel returns to them. Dropping a level or clearing the
 * tables also closes the lists that the variables hold, except the calling window's.
 */
#include "printing/language/Variables.h"

#include "printing/language/LanguageList.h"

namespace printing::language {

void Variables::closeList(const Variable& v)
{
    if (v.callingList)
        return;
    if (ListHandle list = listOf(v.value))
        list->close();
}

// Counts the locals of all levels, so kCapacity is shared between them rather than granted to
// each.
int Variables::localCount() const
{
    int n = 0;
    for (const Table& t : locals_)
        n += int(t.size());
    return n;
}

void Variables::leaveLevel()
{
    // take() removes the table and returns it, or an empty one when the level never had a local.
    const Table dropped = locals_.take(level_);
    for (const Variable& v : dropped)
        closeList(v);
    if (level_ > 0)
        --level_;
}

void Variables::assign(const QString& name, const QVariant& value, bool callingList)
{
    const QString k = key(name);
    if (k.isEmpty())
        return;
    // operator[] creates the level's table when it has none yet.
    Table& locals = locals_[level_];
    auto local = locals.find(k);
    // Replacing the value keeps the spelling under which the name was first written.
    if (local != locals.end()) {
        *local = Variable{value, callingList, local->name};
        return;
    }
    auto global = globals_.find(k);
    if (global != globals_.end()) {
        *global = Variable{value, callingList, global->name};
        return;
    }
    // With the tables full, a new name is ignored without an error.
    if (localCount() < kCapacity)
        locals.insert(k, Variable{value, callingList, name.trimmed()});
}

void Variables::setGlobal(const QString& name, const QVariant& value, bool callingList)
{
    const QString k = key(name);
    if (k.isEmpty())
        return;
    // find looks at locals first, so one left under this name would hide the global.
    auto local = locals_.find(level_);
    if (local != locals_.end())
        local->remove(k);
    // A name already present can still be replaced when the table is full.
    if (globals_.contains(k) || globals_.size() < kCapacity)
        globals_.insert(k, Variable{value, callingList, name.trimmed()});
}

// The pointer leads into the table itself: use it before the variables are next changed.
const Variables::Variable* Variables::find(const QString& name) const
{
    const QString k = key(name);
    const auto locals = locals_.constFind(level_);
    if (locals != locals_.constEnd()) {
        const auto v = locals->constFind(k);
        if (v != locals->constEnd())
            return &*v;
    }
    const auto g = globals_.constFind(k);
    return g == globals_.constEnd() ? nullptr : &*g;
}

void Variables::clear()
{
    for (const Table& t : std::as_const(locals_))
        for (const Variable& v : t)
            closeList(v);
    // The nesting level is left as it is, so calls to leaveLevel still pair up.
    locals_.clear();
    clearGlobals();
}

void Variables::clearGlobals()
{
    for (const Variable& v : std::as_const(globals_))
        closeList(v);
    globals_.clear();
}

QList<const Variables::Variable*> Variables::all() const
{
    QList<const Variable*> out;
    for (const Variable& v : globals_)
        out << &v;
    for (const Table& t : locals_)
        for (const Variable& v : t)
            out << &v;
    return out;
}

} // namespace printing::language
