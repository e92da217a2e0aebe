#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the user says one of the maker's programs stands, for the links
// that talk to it.
struct LocatedProgram {
    QString folder;  // of the file chosen, ending with its separator
    QString product; // the executable found there, without ".EXE"
};

// Asks for a file under "\ZUVKYB\" (`title`, `filter`); the first of
// `products` whose executable stands in the folder of the file chosen.
// None when the user cancelled or no such executable is there.
std::optional<LocatedProgram> locateProgram(const QString& title, const QString& filter,
                                            const QStringList& products);
