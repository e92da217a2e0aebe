/*
 * Runs small editions through the print engine and looks at the values that reach the spooled
 * pages. Each test builds a layout of blocks and items, prints the blocks with ImprimeBlocs, then
 * reads the block values back from the pages. Values come from the form, directly or through the
 * heading that a text names, and the tests cover what happens when a value raises an error, when
 * its format is left to the form, and when a text holds names in brackets.
 */
#include "EngineFixture.h"

#include "platform/runtime/RuntimeError.h"
#include "printing/engine/ItemValues.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Heading n raises error n; other headings ask the form.
class FailingValues : public ItemValueResolver {
public:
    // The item argument is an index into the layout's items, so the heading number has to be
    // looked up first. Numbers above 10 double as error codes, while heading 1 goes on to the base
    // resolver.
    QVariant heading(PrintEngine& engine, int item) override
    {
        const int n = engine.layout().items[item].heading;
        if (n > 10)
            throw runtime::RuntimeError(n, QStringLiteral("Erreur %1").arg(n));
        return ItemValueResolver::heading(engine, item);
    }
};

} // namespace

TEST(ValuesTest, ErrorsWhileValuingABlock)
{
    struct Case {
        int error;
        QStringList printed;        // values of the first block, then of the second
        QStringList messages;
    };
    const QList<Case> cases = {
        {3021, {QStringLiteral("???"), QStringLiteral("ok")}, {}},
        {3265, {QStringLiteral("???"), QStringLiteral("ok")}, {}},
        {13, {}, {QStringLiteral("Une erreur est survenue lors de l'exécution d'une formule.\n"
                                 "Vérifiez le nom des opérandes utilisées...")}},
        {94, {}, {QStringLiteral("ImprBlocDirect : 94 (Erreur 94)")}},
    };
    for (const Case& c : cases) {
        EngineTest t;
        FailingValues values;
        engineServices().values = &values;
        t.layout.blocks = {block(QStringLiteral("Ligne"), 20), block(QStringLiteral("Autre"), 20)};
        // Position 0 falls in Ligne and position 20 in Autre, so the failing heading and the sound
        // one print in different blocks.
        t.layout.items = {heading(c.error, 0), heading(1, 20)};
        t.form.headings[1] = QStringLiteral("ok");
        MessageRecorder messages;
        t.run([](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Ligne"));
            e.ImprimeBlocs(QStringLiteral("Autre"));
        });
        EXPECT_EQ(messages.texts, c.messages) << c.error;
        QStringList printed;
        for (const SpoolPage& page : t.pages())
            for (const SpoolBlock& b : page.blocks)
                printed << b.values;
        EXPECT_EQ(printed, c.printed) << c.error;
        // The end-of-copy call goes out only when the edition ran through, so it must be absent
        // whenever a message was shown.
        EXPECT_EQ(t.preview.codes.contains(kCallCopyEnd), c.messages.isEmpty()) << c.error;
    }
}

TEST(ValuesTest, AnAutomaticFormatIsAskedOfTheForm)
{
    EngineTest t;
    LayoutItem amount = heading(1, 0);
    amount.format = QStringLiteral("{AUTO}");
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {amount};
    t.form.headings[1] = 1234.5;
    QVariantList asked;
    // A local struct cannot use the test's local variables, so it is given a pointer to the list
    // in which it notes the arguments of the format call.
    struct Form : RecordingForm {
        QVariantList* asked = nullptr;
        QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
        {
            if (msg == kCallAutoFormat) {
                *asked = arg;
                return QStringLiteral("0.00");
            }
            return RecordingForm::FROMZUVIMPR(msg, arg);
        }
    } form;
    form.asked = &asked;
    // This form takes the place of t.form as the edition's Feuille, so it needs its own copy of
    // the heading values; without it heading 1 would have no amount.
    form.headings = t.form.headings;
    t.edition.Feuille = &form;
    t.run([](PrintEngine& e) { e.ImprimeBlocs(QStringLiteral("Ligne")); });
    EXPECT_EQ(asked, (QVariantList{QString(), 1}));
    ASSERT_EQ(t.pages().size(), 1);
    // 1234.5 under the answered format 0.00 gets two decimals and the regional comma.
    EXPECT_EQ(t.pages()[0].blocks[0].values, QStringList{QStringLiteral("1234,50")});
}

TEST(ValuesTest, TextsTakeTheValuesOfTheHeadingsTheyName)
{
    EngineTest t;
    EditionType type;
    Heading client;
    client.name = QStringLiteral("Nom Client");
    client.number = 7;
    type.headings = {client};
    engineServices().loadEditionType = [type](const QString&) { return std::optional<EditionType>(type); };
    LayoutItem text;
    text.kind = kItemText;
    text.rect = QRect(10, 2, 300, 20);
    // [nom client] finds the heading Nom Client whatever the case, then its number 7, then the
    // form's value Dupont. [Inconnu] names no heading and leaves its bare name, and [fin has no
    // closing bracket, so it stays as typed.
    text.text = QStringLiteral("Client : [nom client], [Inconnu] [fin");
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {text};
    t.form.headings[7] = QStringLiteral("Dupont");
    t.run([](PrintEngine& e) { e.ImprimeBlocs(QStringLiteral("Ligne")); });
    ASSERT_EQ(t.pages().size(), 1);
    EXPECT_EQ(t.pages()[0].blocks[0].values, QStringList{QStringLiteral("Client : Dupont, Inconnu [fin")});
}
