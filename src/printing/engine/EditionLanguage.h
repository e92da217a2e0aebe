#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// What the engine needs from the layout language: running a script, the
// lists the script opened, expressions and variables.
namespace printing {

class PrintEngine;

class ScriptList {
public:
    virtual ~ScriptList() = default;
    // Neither before the first nor after the last record.
    virtual bool positioned() const = 0;
    virtual QVariant bookmark() const = 0;
    virtual void setBookmark(const QVariant& bookmark) = 0;
    virtual QVariant field(const QString& name) const = 0;
    // The engine type of a field; 0 when the list has no field of that name.
    virtual int fieldType(const QString&) const { return 0; }
    // The table the records come from; empty for a query.
    virtual QString tableName() const { return QString(); }
};

class EditionLanguage {
public:
    virtual ~EditionLanguage() = default;
    // A copy starts: keyword tables and script objects back to new.
    virtual void reset() {}
    // False on a script error (already reported).
    virtual bool run(PrintEngine& engine, const QString& script) = 0;
    // The text a formula runs, prepared once when its layout is loaded.
    virtual QString prepareExpression(const QString& text) { return text; }
    // None on an error, which stops the edition.
    virtual std::optional<QVariant> evaluate(const QString&) { return QVariant(); }
    virtual ScriptList* list(const QString&) { return nullptr; }
    virtual QList<ScriptList*> openLists() { return {}; }
    virtual void setVariable(const QString&, const QVariant&) {}
    virtual std::optional<QVariant> variable(const QString&) { return std::nullopt; }
    virtual void closeLists() {}
};

} // namespace printing
