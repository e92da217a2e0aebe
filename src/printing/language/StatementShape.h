#pragma once

#include "printing/language/ScriptText.h"

#include <QList>
#include <QString>

// The shape of a statement, read from its words before it is tokenized:
// conditions, loops and parameter forms are taken here, every other
// statement is reduced as it stands.
namespace printing::language {

// A word standing outside text literals, brackets and parentheses.
struct Word {
    QString upper;
    qsizetype start = 0;
    qsizetype end = 0;      // one past its last character
};
QList<Word> topWords(const QString& statement);

enum class Shape {
    Plain,
    Condition,      // "SI" ... "ALORS" [one-line part]
    Else,           // "SINON" alone
    EndIf,          // "FINSI"
    Form,           // "FORM"
    EndForm,        // "FINFORM"
    Do,             // "FAIRE"
    ForEach,        // "POUR CHAQUE" name
    Loop,           // "BOUCLER", `rest` holding what follows it
    Stop,           // "ARRETER"
};

struct StatementShape {
    Shape shape = Shape::Plain;
    QString condition;      // between "SI" and "ALORS"
    bool blockForm = false; // "ALORS" ends the statement
    QString thenPart;       // one-line form: up to "SINON"
    QString elsePart;       // one-line form: after "SINON"
    QString rest;           // the list name of "POUR CHAQUE", what follows "BOUCLER"
    // Where each part starts in the statement, so that each "CHANGEMENT"
    // keeps a position of its own.
    int conditionAt = 0;
    int thenAt = 0;
    int elseAt = 0;
};

StatementShape shapeOf(const QString& statement);

// Over the shapes of a script's statements, from the one after `from`: the
// index of the "SINON" (when `stopAtElse`) or "FINSI" that closes the
// block, nested blocks skipped; -1 when the statements run out.
int matchingEndIf(const QList<StatementShape>& shapes, int from, bool stopAtElse);
// The index of the "BOUCLER" closing the loop opened before `from`; -1 when
// the statements run out.
int matchingLoop(const QList<StatementShape>& shapes, int from);

// The order "LISTE COURANTE CLASSEE PAR" asks for in a script, as
// written; empty when none. Saved with the layout, so that the engine can
// refuse a list window sorted otherwise.
QString requiredSortOrder(const QString& script);

} // namespace printing::language
