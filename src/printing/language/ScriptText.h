#pragma once

#include <QList>
#include <QString>

// The text of a script or a formula before it runs: its preparation, the
// designer's origin marker and the cutting into statements.
namespace printing::language {

// CR LF to CR, tabs to five blanks, lines ending with ":" removed, remarks
// after a "'" outside text literals removed, the whole trimmed.
QString prepareText(const QString& text);

// True when the double quotes before `position` on the line are even in
// number, so the character there stands outside any text literal.
bool outsideLiteral(const QString& line, qsizetype position);

// The designer's marker "<ORIGINE name>": the trimmed name, or "" when the
// line carries none.
QString RemplaceOrigine(const QString& line);
bool carriesOrigin(const QString& line);
// The first name of the text's markers.
QString TraiteLignesOrigine(const QString& text);

struct Statement {
    int line = 0;       // 0-based line of the script
    QString text;       // trimmed
};

// Lines end at CR; a ":" outside text literals ends a statement too. Empty
// statements and those of the designer's marker are left out.
QList<Statement> cutStatements(const QString& text);

} // namespace printing::language
