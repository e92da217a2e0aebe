#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// The language's variables: globals for the whole edition, and locals that
// belong to the nesting level that created them (the script is level 1,
// each formula and each EVAL one deeper). Names are trimmed and upper-cased.
namespace printing::language {

class Variables {
public:
    // Beyond this many variables in a table no new one is created.
    static constexpr int kCapacity = 1000;

    struct Variable {
        QVariant value;
        bool callingList = false;   // the calling list window's own list: never closed here
        QString name;               // as first written
    };

    int level() const { return level_; }
    void enterLevel() { ++level_; }
    // Drops the locals of the current level, closing their lists.
    void leaveLevel();

    // An existing local of the current level, else an existing global, else
    // a new local.
    void assign(const QString& name, const QVariant& value, bool callingList = false);
    // Created or replaced; a local of that name at the current level goes.
    void setGlobal(const QString& name, const QVariant& value, bool callingList = false);
    // Locals of the current level, then globals.
    const Variable* find(const QString& name) const;

    // Drops every variable and closes their lists (not the calling list).
    void clear();
    // Closes the lists of the globals and drops them.
    void clearGlobals();
    // Every variable visible now, locals of all levels included.
    QList<const Variable*> all() const;

    static QString key(const QString& name) { return name.trimmed().toUpper(); }

private:
    using Table = QHash<QString, Variable>;
    static void closeList(const Variable& v);
    int localCount() const;

    Table globals_;
    QHash<int, Table> locals_;
    int level_ = 0;
};

} // namespace printing::language
