#include "GuideReferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using guide::Reference;
using guide::ReferenceKind;

namespace {

const QString kRepository = QStringLiteral(SOURCE_ROOT);

QStringList listedLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            lines.append(QString::fromUtf8(line.trimmed()));
    return lines;
}

void writeTreeFile(const QString& root, const QString& path, const QByteArray& text)
{
    const QString full = QDir(root).filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

struct ScriptRun {
    int exitCode = -1;
    QStringList lines;
};

// The naming script over `root`, with a fixed English list when given.
ScriptRun checkNames(const QString& root, QStringList arguments, const QString& english = {})
{
    arguments.prepend(QDir(kRepository).filePath(QStringLiteral("scripts/check_names.py")));
    arguments << QStringLiteral("--root") << root;
    if (!english.isEmpty())
        arguments << QStringLiteral("--english") << english;
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("python3"), arguments);
    if (!python.waitForFinished(120000))
        return {};
    ScriptRun run;
    run.exitCode = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    run.lines = QString::fromUtf8(python.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// A tree with the three lists and one header holding every kind of name.
class NamingRuleFixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        const QString r = root.path();
        writeTreeFile(r, QStringLiteral("docs/program-names.txt"), "frmDFCorps\nAfficheMessage\nTotalTTC\n");
        writeTreeFile(r, QStringLiteral("docs/architecture.md"),
                  "# Guide\n**Vide** outside the glossary is no glossary word.\n"
                  "## Glossary\n- **Devis**: estimate. **Ligne**, **Lig**: line.\n"
                  "## After\n**Prend** neither.\n");
        writeTreeFile(r, QStringLiteral("scripts/check_names_words.txt"), "# ours\ndao\n");
        writeTreeFile(r, QStringLiteral("english.txt"),
                  "save\nsource\ncount\nempty\ncustomer\nselection\ntake\nline\nlines\nrun\nbody\nvalue\nfolder\n"
                  "export\nstate\nshow\nparties\ntitle\nlater\n");
        writeTreeFile(r, QStringLiteral("src/parties/CustomerSelection.h"), header);
        writeTreeFile(r, QStringLiteral("src/parties/ControlesExport.h"), "#pragma once\n");
        english = QDir(r).filePath(QStringLiteral("english.txt"));
    }

    static constexpr const char* header =
        "#pragma once\n"
        "#include \"parties/ControlesExport.h\"\n"
        "#define MAX_LIGNES_VIDES 3\n"
        "// prendSelection: comments are not names\n"
        "namespace dao { class Recordset; class Depuis; }\n"
        "namespace parties {\n"
        "/* clientsVides\n   either */\n"
        "class frmDFCorpsSave : public QWidget {\n"
        "    Q_OBJECT\n"
        "    Q_PROPERTY(int nombre READ nombre)\n"
        "public:\n"
        "    bool clientsVides();\n"
        "    QString prendSelection(const QString& nomCible) const;\n"
        "    void showLigneDevis() { int compteur = 0; afficheTout(compteur); }\n"
        "    static constexpr const char* kTitle = \"Lignes vides\";\n"
        "    QList<int> devisLines() const;\n"
        "    enum class State { Empty, Plein = 2 };\n"
        "signals:\n"
        "    void AfficheMessageLater();\n"
        "private:\n"
        "    int TotalTTCs_ = 0;\n"
        "    int compteur_{0};\n"
        "};\n"
        "int countVide(int run);\n"
        "} // namespace parties\n";

    QTemporaryDir root;
    QString english;
};

} // namespace

// Each name of the program the list keeps is still used by the code, so the
// list holds what the code keeps and no more.
TEST(NamingRuleProgramNamesTest, EachOccursInTheSourcesOrAFileName)
{
    const QStringList names = listedLines(QDir(kRepository).filePath(QStringLiteral("docs/program-names.txt")));
    ASSERT_GT(names.size(), 100) << "docs/program-names.txt not read under " << kRepository.toStdString();
    const guide::SourceTree tree(kRepository, QStringLiteral("tests/guide"));
    QStringList stale;
    QSet<QString> seen;
    const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
    for (const QString& name : names) {
        if (!identifier.match(name).hasMatch() || seen.contains(name)) {
            stale.append(name + QStringLiteral(" (not one identifier, or twice)"));
            continue;
        }
        seen.insert(name);
        const bool used = tree.holds(Reference{ReferenceKind::CodeName, name, 0})
                          || tree.holds(Reference{ReferenceKind::FileName, QStringLiteral("*%1*.h").arg(name), 0})
                          || tree.holds(Reference{ReferenceKind::FileName, QStringLiteral("*%1*.cpp").arg(name), 0});
        if (!used)
            stale.append(name);
    }
    EXPECT_TRUE(stale.isEmpty()) << "docs/program-names.txt names what the code no longer uses:\n"
                                 << stale.join(QLatin1Char('\n')).toStdString();
}

// What the naming script reads in a header, and which words it holds against
// a name: the header's own declarations only, the lists deciding.
TEST_F(NamingRuleFixtureTest, ReportsTheFrenchWordsOfDeclaredNamesOnly)
{
    const ScriptRun run = checkNames(root.path(), {QStringLiteral("--all"), QStringLiteral("--baseline"),
                                             QDir(root.path()).filePath(QStringLiteral("none.txt"))},
                               english);
    ASSERT_EQ(run.exitCode, 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    QStringList findings = run.lines.filter(QRegularExpression(QStringLiteral(R"(^src/.*:\d+: )")));
    findings.sort();
    const QString file = QStringLiteral("src/parties/CustomerSelection.h");
    // Comments, strings, macros, parameters, bodies, forward declarations and
    // Qt's macros hold none; a listed name stands whole inside another
    // (frmDFCorpsSave, TotalTTCs_), a glossary word alone or inside
    // (showLigneDevis, devisLines), but only from the glossary's section.
    QStringList expected{
        file + QStringLiteral(":13: clientsVides (clients)"),
        file + QStringLiteral(":13: clientsVides (Vides)"),
        file + QStringLiteral(":14: prendSelection (prend)"),
        file + QStringLiteral(":18: Plein (Plein)"),
        file + QStringLiteral(":23: compteur_ (compteur)"),
        file + QStringLiteral(":25: countVide (Vide)"),
        // a header's file name is one of its names
        QStringLiteral("src/parties/ControlesExport.h:1: ControlesExport (Controles)"),
    };
    expected.sort();
    EXPECT_EQ(findings.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// The baseline only shrinks: a new finding fails, so does a known one that
// is gone, and --update writes what is found.
TEST_F(NamingRuleFixtureTest, BaselineFailsOnNewFindingsAndOnStaleEntries)
{
    const QString baseline = QDir(root.path()).filePath(QStringLiteral("scripts/check_names_baseline.txt"));
    ASSERT_EQ(checkNames(root.path(), {QStringLiteral("--update")}, english).exitCode, 0);
    QStringList known = listedLines(baseline);
    EXPECT_TRUE(known.contains(QStringLiteral("src/parties/CustomerSelection.h: prendSelection (prend)")))
        << known.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(checkNames(root.path(), {}, english).exitCode, 0);

    writeTreeFile(root.path(), QStringLiteral("src/parties/More.h"), "void enregistreTout();\n");
    ScriptRun run = checkNames(root.path(), {}, english);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.contains(QStringLiteral("src/parties/More.h:1: enregistreTout (enregistre)")))
        << run.lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QFile::remove(QDir(root.path()).filePath(QStringLiteral("src/parties/More.h"))));

    // prendSelection renamed: its entry must go too.
    writeTreeFile(root.path(), QStringLiteral("src/parties/CustomerSelection.h"),
              QByteArray(header).replace("prendSelection", "takeSelection"));
    run = checkNames(root.path(), {}, english);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.lines.filter(QStringLiteral("prendSelection (prend): no longer found")).isEmpty())
        << run.lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(checkNames(root.path(), {QStringLiteral("--update")}, english).exitCode, 0);
    EXPECT_EQ(listedLines(baseline).size(), known.size() - 1);
    EXPECT_EQ(checkNames(root.path(), {}, english).exitCode, 0);
}

// The headers of the tree against the committed baseline: a name added in
// French of ours, or one renamed without its baseline line, fails here.
TEST(NamingRuleTest, TheTreeHoldsNoFindingBeyondItsBaseline)
{
    const ScriptRun run = checkNames(kRepository, {});
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char('\n')).toStdString();
}
