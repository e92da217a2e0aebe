#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the guides name in backticks, and whether the tree still holds it.
namespace guide {

enum class ReferenceKind {
    Path,     // has a "/": a file or folder of the tree
    FileName, // a bare "Name.h" or "Name.cpp": a source somewhere in the tree
    CodeName, // an identifier, qualified or not: a word of the sources
};

struct Reference {
    ReferenceKind kind;
    QString text;
    int line = 0;

    bool operator==(const Reference&) const = default;
};

// The references of a Markdown text, in order; fenced blocks are skipped.
QList<Reference> referencesIn(const QString& markdown);

// The words and file names of the sources, read once.
class SourceTree {
public:
    // `root` is the repository; `skipped` a folder under it left out of the
    // search (the guide test's own, whose tables would hide a lost name).
    SourceTree(const QString& root, const QString& skipped);

    bool holds(const Reference& reference) const;

private:
    bool holdsPath(const QString& path) const;
    bool holdsFileName(const QString& pattern) const;
    bool holdsCodeName(const QString& name) const;

    QString root_;
    QSet<QString> words_;
    QStringList fileNames_;
};

} // namespace guide
