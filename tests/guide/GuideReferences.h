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
    TestName, // "Suite.Name": a test declared in the test file named before it
};

struct Reference {
    ReferenceKind kind;
    QString text;
    int line = 0;
    // For a test name: the nearest test file ("tests/....cpp") named before
    // it in the text; empty when none is.
    QString testFile = {};

    bool operator==(const Reference&) const = default;
};

// The references of a Markdown text, in order; fenced blocks are skipped.
QList<Reference> referencesIn(const QString& markdown);

// The suite and name of every test a source declares (TEST, TEST_F,
// TEST_P, TYPED_TEST and TYPED_TEST_P), as "Suite.Name".
QStringList testsDeclaredIn(const QString& source);

// The words and file names of the sources, read once.
class SourceTree {
public:
    // `root` is the repository; `skipped` a folder under it left out of the
    // search (the guide test's own, whose tables would hide a lost name).
    SourceTree(const QString& root, const QString& skipped);

    bool holds(const Reference& reference) const;

    // "<guide>:<line>: <text>" for each reference of `markdown` the tree
    // does not hold, a test name followed by the file it was looked for in.
    QStringList staleIn(const QString& guide, const QString& markdown) const;

private:
    bool holdsPath(const QString& path) const;
    bool holdsFileName(const QString& pattern) const;
    bool holdsCodeName(const QString& name) const;
    bool holdsTest(const QString& name, const QString& testFile) const;

    QString root_;
    QSet<QString> words_;
    QStringList fileNames_;
};

} // namespace guide
