/*
 * Puts a recording language into the engine's services and checks that AffecteVariableEdition
 * hands names and values on to it. " Classement " arrives as CLASSEMENT, and a blank name is
 * dropped.
 */
#include "printing/Edition.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace printing;

namespace {

class RecordingLanguage : public EditionLanguage {
public:
    QHash<QString, QVariant> set;
    bool run(PrintEngine&, const QString&) override { return true; }
    void setVariable(const QString& name, const QVariant& value) override { set.insert(name, value); }
};

TEST(EditionVariablesTest, TheListWindowsAssignmentsReachTheLanguageOfTheEngine)
{
    RecordingLanguage language;
    engineServices().language = &language;
    AffecteVariableEdition(QStringLiteral(" Classement "), QStringLiteral("Nom, Code"));
    AffecteVariableEdition(QStringLiteral("   "), 1);
    // The services outlive this test and point to its local language, so they are reset before it
    // goes away.
    engineServices() = EngineServices();
    ASSERT_EQ(language.set.size(), 1);
    // Trimmed and in capitals, as the language keeps its names.
    EXPECT_EQ(language.set.value(QStringLiteral("CLASSEMENT")), QVariant(QStringLiteral("Nom, Code")));
}

} // namespace
