#include "GuideReferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace guide {

namespace {

// The rule, kept simple so that a writer can predict it:
// - a span with a "/" made of path characters only is a path: from the
//   repository root when its first folder is one of the root's, else from
//   src/; ending in "/" it names a folder; a "*" in its last part must match
//   one entry. Absolute paths (the system's) and paths into build folders or
//   node_modules (made by the build and by setup) are not the tree's.
// - a bare "Name.h" or "Name.cpp" (a "*" allowed) is a source somewhere.
// - an identifier, "::"-qualified or not, with a call's "(...)" taken off,
//   is a code name when it holds a lowercase letter: each of its "::" pieces
//   must occur as a word in the sources. All capitals (SQL keywords, make and
//   environment variables) and placeholders ("Xxx") are not names.
// - "Suite.Name", two identifiers, the second beginning with a capital and
//   longer than three characters (so that "TacheRes.Dat" stays a file of the
//   program), is a test name: the nearest test file ("tests/....cpp") named
//   before it in the text must declare it. "Suite.Name" itself is the
//   placeholder.
// - anything else (quoted texts, commands with spaces, flags, assignments,
//   file names the program reads or writes) is skipped.
const QRegularExpression kPath(QStringLiteral(R"(^[A-Za-z0-9_.*+-]+(/[A-Za-z0-9_.*+-]+)*/?$)"));
const QRegularExpression kFileName(QStringLiteral(R"(^[A-Za-z0-9_*+-]+\.(h|cpp)$)"));
const QRegularExpression kCall(QStringLiteral(R"(^([^()\s]+)\(.*\)$)"));
const QRegularExpression kIdentifier(QStringLiteral(R"(^[A-Za-z_]\w*(::[A-Za-z_]\w*)*$)"));
const QRegularExpression kLowercase(QStringLiteral("[a-z]"));
const QRegularExpression kTestName(QStringLiteral(R"(^[A-Za-z_]\w*\.[A-Z]\w{3,}$)"));
const QRegularExpression kTestFile(QStringLiteral(R"(^tests/.+\.cpp$)"));
const QRegularExpression kTestDeclaration(
    QStringLiteral(R"(\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\))"));

std::optional<Reference> classify(QString span, int line)
{
    span = span.trimmed();
    if (span.contains(QLatin1Char('/'))) {
        if (span.startsWith(QLatin1Char('/')) || !kPath.match(span).hasMatch())
            return std::nullopt;
        if (span.startsWith(QLatin1String("build")) || span.contains(QLatin1String("node_modules")))
            return std::nullopt;
        return Reference{ReferenceKind::Path, span, line};
    }
    if (kFileName.match(span).hasMatch())
        return Reference{ReferenceKind::FileName, span, line};
    if (kTestName.match(span).hasMatch() && kLowercase.match(span.section(QLatin1Char('.'), 1)).hasMatch()
        && span != QLatin1String("Suite.Name"))
        return Reference{ReferenceKind::TestName, span, line};
    const QRegularExpressionMatch call = kCall.match(span);
    const QString name = call.hasMatch() ? call.captured(1) : span;
    if (!kIdentifier.match(name).hasMatch() || !kLowercase.match(name).hasMatch()
        || name.contains(QLatin1String("Xxx")))
        return std::nullopt;
    return Reference{ReferenceKind::CodeName, name, line};
}

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSearchedFile(const QFileInfo& file)
{
    static const QStringList kSuffixes{QStringLiteral("h"),     QStringLiteral("cpp"), QStringLiteral("txt"),
                                       QStringLiteral("cmake"), QStringLiteral("sh"),  QStringLiteral("py"),
                                       QStringLiteral("def"),   QString()};
    return kSuffixes.contains(file.suffix());
}

} // namespace

QList<Reference> referencesIn(const QString& markdown)
{
    QList<Reference> found;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    bool fenced = false;
    QString span;
    int spanLine = 0;
    bool inSpan = false;
    QString testFile;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& text = lines.at(i);
        if (!inSpan && text.trimmed().startsWith(QLatin1String("```"))) {
            fenced = !fenced;
            continue;
        }
        if (fenced)
            continue;
        for (const QChar c : text) {
            if (c == QLatin1Char('`')) {
                if (inSpan)
                    if (auto reference = classify(span, spanLine)) {
                        if (reference->kind == ReferenceKind::Path && kTestFile.match(reference->text).hasMatch())
                            testFile = reference->text;
                        if (reference->kind == ReferenceKind::TestName)
                            reference->testFile = testFile;
                        found.append(*reference);
                    }
                inSpan = !inSpan;
                span.clear();
                spanLine = i + 1;
            } else if (inSpan) {
                span.append(c);
            }
        }
        // A span may wrap onto the next line, as Markdown allows.
        if (inSpan)
            span.append(QLatin1Char(' '));
    }
    return found;
}

QStringList testsDeclaredIn(const QString& source)
{
    QStringList tests;
    for (auto it = kTestDeclaration.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        tests << m.captured(1) + QLatin1Char('.') + m.captured(2);
    }
    return tests;
}

SourceTree::SourceTree(const QString& root, const QString& skipped) : root_(root)
{
    const QString skippedPath = QDir(root).filePath(skipped);
    QStringList searched;
    for (const char* folder : {"src", "tests", "cmake", "bench", "scripts", "fuzz", ".ci"})
        searched.append(QDir(root).filePath(QString::fromLatin1(folder)));
    QStringList files{QDir(root).filePath(QStringLiteral("Makefile")),
                      QDir(root).filePath(QStringLiteral("CMakeLists.txt"))};
    for (const QString& folder : std::as_const(searched)) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            if (path.startsWith(skippedPath) && (info.suffix() == QLatin1String("cpp") || info.suffix() == QLatin1String("h")))
                continue;
            fileNames_.append(info.fileName());
            if (isSearchedFile(info))
                files.append(path);
        }
    }
    for (const QString& path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        qsizetype start = -1;
        for (qsizetype i = 0; i <= bytes.size(); ++i) {
            const bool word = i < bytes.size() && isWordByte(bytes.at(i));
            if (word && start < 0)
                start = i;
            else if (!word && start >= 0) {
                words_.insert(QString::fromLatin1(bytes.constData() + start, i - start));
                start = -1;
            }
        }
    }
}

bool SourceTree::holds(const Reference& reference) const
{
    switch (reference.kind) {
    case ReferenceKind::Path: return holdsPath(reference.text);
    case ReferenceKind::FileName: return holdsFileName(reference.text);
    case ReferenceKind::CodeName: return holdsCodeName(reference.text);
    case ReferenceKind::TestName: return holdsTest(reference.text, reference.testFile);
    }
    return false;
}

QStringList SourceTree::staleIn(const QString& guide, const QString& markdown) const
{
    QStringList stale;
    for (const Reference& r : referencesIn(markdown)) {
        if (holds(r))
            continue;
        QString text = r.text;
        if (r.kind == ReferenceKind::TestName)
            text += r.testFile.isEmpty() ? QStringLiteral(" (no test file named before it)")
                                         : QStringLiteral(" (not declared in %1)").arg(r.testFile);
        stale << QStringLiteral("%1:%2: %3").arg(guide).arg(r.line).arg(text);
    }
    return stale;
}

bool SourceTree::holdsPath(const QString& path) const
{
    const QString first = path.section(QLatin1Char('/'), 0, 0);
    const bool fromRoot = QFileInfo(QDir(root_).filePath(first)).isDir();
    const QDir base(fromRoot ? root_ : QDir(root_).filePath(QStringLiteral("src")));
    const bool folder = path.endsWith(QLatin1Char('/'));
    const QString plain = folder ? path.chopped(1) : path;
    const QFileInfo target(base.filePath(plain));
    if (target.fileName().contains(QLatin1Char('*')))
        return !target.dir().entryList({target.fileName()}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
    return folder ? target.isDir() : target.exists();
}

bool SourceTree::holdsFileName(const QString& pattern) const
{
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const QString& name : fileNames_)
        if (match.match(name).hasMatch())
            return true;
    return false;
}

bool SourceTree::holdsCodeName(const QString& name) const
{
    for (const QString& piece : name.split(QStringLiteral("::")))
        if (!words_.contains(piece))
            return false;
    return true;
}

bool SourceTree::holdsTest(const QString& name, const QString& testFile) const
{
    if (testFile.isEmpty())
        return false;
    QFile file(QDir(root_).filePath(testFile));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return testsDeclaredIn(QString::fromUtf8(file.readAll())).contains(name);
}

} // namespace guide
