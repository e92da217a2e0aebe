/*
 * Checks how an item's value becomes printed text: dummies for test prints, number formats cut to
 * the company's decimals, markers put before a value, currency conversion, and the moments at
 * which the form is asked again. The ItemFormatTest fixture sets the decimals, installs the
 * headings of the edition type and prints the block "Ligne" through EngineTest, then reads the
 * values back from the spool. Where a test needs more answers than RecordingForm gives, it derives
 * a form that handles one extra code and leaves the others to the base.
 */
#include "EngineFixture.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "printing/engine/ItemValues.h"
#include "printing/engine/ValueMarkers.h"
#include "support/MessageRecorder.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

Heading headingOf(int number, QChar type, const QString& format, const QString& defaults = QString())
{
    Heading h;
    h.name = QStringLiteral("R%1").arg(number);
    h.number = number;
    h.type = type;
    h.format = format;
    h.defaultFormats = defaults;
    return h;
}

// The engine test with the edition type's headings and the company's decimals.
class ItemFormatTest : public ::testing::Test {
protected:
    // In the formats below the letter Q takes the first setting, P the second and T the third: 3,
    // 2 and 1 decimals.
    void SetUp() override { setDecimalSettings(3, 2, 1); }
    void TearDown() override
    {
        // Decimals and currency are global to the company, so they are put back for the tests that
        // follow.
        resetCompanyParameters();
        company::resetCurrency();
    }
    // To be called after the EngineTest is built, because its constructor installs an edition type
    // without headings that would replace this one. The lambda keeps its own copy of the list.
    void headings(const QList<Heading>& list)
    {
        EditionType type;
        type.headings = list;
        engineServices().loadEditionType = [type](const QString&) { return std::optional<EditionType>(type); };
    }
    // Prints the block once and returns the values of the first block on the first page, or an
    // empty list when nothing was spooled.
    QStringList printed(EngineTest& t)
    {
        t.run([](PrintEngine& e) { e.ImprimeBlocs(QStringLiteral("Ligne")); });
        const QList<SpoolPage> pages = t.pages();
        return pages.isEmpty() || pages[0].blocks.isEmpty() ? QStringList() : pages[0].blocks[0].values;
    }
};

} // namespace

TEST_F(ItemFormatTest, TestPrintDummiesFollowTheHeadingType)
{
    const QString X = QStringLiteral("X");
    // For numbers, the figure before the point is the count of nines and the letter gives the
    // decimals: "9.P" makes nine nines and two decimals, "5.Q" five and three, "4" four and none.
    const struct {
        Heading heading;
        QVariant dummy;
    } cases[] = {
        {headingOf(1, QLatin1Char('I'), QStringLiteral("8.T")), QStringLiteral("< IMAGE >")},
        {headingOf(2, QLatin1Char('N'), QStringLiteral("9.P")), 999999999.99},
        {headingOf(3, QLatin1Char('N'), QStringLiteral("5.Q")), 99999.999},
        {headingOf(4, QLatin1Char('N'), QStringLiteral("4")), 9999.0},
        {headingOf(5, QLatin1Char('D'), QStringLiteral("8")), QDate::currentDate()},
        {headingOf(6, QLatin1Char('T'), QStringLiteral("6")), X.repeated(6)},
        {headingOf(7, QLatin1Char('T'), QStringLiteral("6.T")), X.repeated(8)},
    };
    for (const auto& c : cases) {
        const QVariant d = headingDummy(c.heading);
        // Doubles are compared with a tolerance, since 999999999.99 has no exact binary form.
        if (c.dummy.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(d.toDouble(), c.dummy.toDouble()) << c.heading.number;
        else
            EXPECT_EQ(d, c.dummy) << c.heading.number;
    }

    // In a test print every heading shows its dummy, the form is not asked
    // for numbers, and the item's format still applies.
    EngineTest t;
    headings({cases[0].heading, cases[1].heading, cases[5].heading});
    LayoutItem amount = heading(2, 0, 120);
    amount.format = QStringLiteral("0.00");
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {heading(1, 0), amount, heading(6, 0, 240)};
    // Real answers that would be printed if the engine asked the form. The dummies appearing
    // instead prove that it did not.
    t.form.headings = {{1, QStringLiteral("logo")}, {2, 12.5}, {6, QStringLiteral("Dupont")}};
    t.edition.Essai = true;
    printEngine().loadDesignerLayout(t.layout);
    EXPECT_EQ(printed(t), (QStringList{QStringLiteral("< IMAGE >"), QStringLiteral("999999999,99"), X.repeated(6)}));
}

TEST_F(ItemFormatTest, HeadingsWithoutFormatTakeTheirDefaultsCutToTheCompanyDecimals)
{
    // With Q, "#,0.0000" loses one decimal, and both sections of the P format are cut alike. A
    // letter without a setting, or no letter, removes the decimals together with the point. A date
    // format passes unchanged.
    const struct {
        const char* format;
        const char* defaults;
        const char* cut;
    } cases[] = {
        {"10.Q", "#,0.0000;;#", "#,0.000;;#"},
        {"10.P", "#,0.0000 €;-#,0.0000 €", "#,0.00 €;-#,0.00 €"},
        {"10.T", "0.00", "0.0"},
        {"10.Z", "#,0.00;;#", "#,0;;#"},
        {"10", "0.00", "0"},
        {"10.Q", "dd/mm/yy", "dd/mm/yy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(headingDefaultFormat(headingOf(1, QLatin1Char('N'), QString::fromUtf8(c.format),
                                                 QString::fromUtf8(c.defaults))),
                  QString::fromUtf8(c.cut))
            << c.format << " " << c.defaults;
}

TEST_F(ItemFormatTest, CorrectionMarkerAndImageFile)
{
    EngineTest t;
    headings({headingOf(1, QLatin1Char('N'), QStringLiteral("8.T")), headingOf(2, QLatin1Char('T'), QStringLiteral("20"))});
    LayoutItem amount = heading(1, 0);
    // The figure after the format is not printed as such: it becomes the character with code 3
    // behind the correction marker, ahead of "12,50".
    amount.format = QStringLiteral("0.00 3");
    LayoutItem image = heading(2, 0, 120);
    // This format leaves the text as it is and puts the image marker before it, so the value is
    // known to be a file name.
    image.format = QStringLiteral("{fichier image}");
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {amount, image};
    t.form.headings = {{1, 12.5}, {2, QStringLiteral("logo.bmp")}};
    EXPECT_EQ(printed(t), (QStringList{correctionMarker() + QChar(3) + QStringLiteral("12,50"),
                                       imageMarker() + QStringLiteral("logo.bmp")}));
}

TEST_F(ItemFormatTest, CurrencyHeadingsAreDividedByTheRateOrAskedOfTheForm)
{
    for (const bool euroCompany : {false, true}) {
        InitialiseMonnaie(euroCompany);
        EngineTest t;
        headings({headingOf(1, QLatin1Char('N'), QStringLiteral("8.T"))});
        LayoutItem amount = heading(1, 0);
        amount.format = QStringLiteral("0.00");
        amount.currency = true;
        t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
        t.layout.items = {amount};
        QVariantList asked;
        // Notes the arguments of the currency question and answers it, while other codes go on to
        // RecordingForm, whose table still supplies the heading itself.
        struct Form : RecordingForm {
            QVariantList* asked = nullptr;
            QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
            {
                if (msg == kCallHeadingCurrency) {
                    *asked = arg;
                    return 99.0;
                }
                return RecordingForm::FROMZUVIMPR(msg, arg);
            }
        } form;
        form.asked = &asked;
        // The amount is 100 times the franc rate of the euro, 6.55957, so the division gives
        // exactly "100,00".
        form.headings = {{1, 655.957}};
        t.edition.Feuille = &form;
        // For a euro company the form converts: it receives the heading's number and the raw
        // amount, and its 99 is printed. Otherwise the engine divides and asks nothing.
        if (euroCompany) {
            EXPECT_EQ(printed(t), QStringList{QStringLiteral("99,00")});
            EXPECT_EQ(asked, (QVariantList{1, 655.957}));
        } else {
            EXPECT_EQ(printed(t), QStringList{QStringLiteral("100,00")});
            EXPECT_TRUE(asked.isEmpty());
        }
    }
}

TEST_F(ItemFormatTest, HeadingsAreAskedAgainOnlyWhenTheirKeysChange)
{
    // Without a list for the heading's table the keys stay empty: one question
    // per copy.
    EngineTest t;
    headings({headingOf(1, QLatin1Char('T'), QStringLiteral("20"))});
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {heading(1, 0)};
    t.form.headings = {{1, QStringLiteral("Dupont")}};
    t.edition.Exemplaires = 2;
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Ligne"));
    });
    // Two copies of two lines print the heading four times, but the second line of each copy
    // reuses the answer given for the first.
    EXPECT_EQ(t.form.codes.count(kCallHeading), 2);
}

TEST_F(ItemFormatTest, ObjectFieldsWithoutCurrentRecordShowTheEmptyValueOfTheirType)
{
    struct TypedList : AmountList {
        // The list has no rows and stands at -1, so no record is current and the field's type
        // alone decides what is shown: 10 gives an empty text, 8 the date 01/01/1980 and 7 a zero.
        int fieldType(const QString& name) const override
        {
            return name == QStringLiteral("Nom") ? 10 : name == QStringLiteral("Le") ? 8 : 7;
        }
    } list;
    EngineTest t;
    t.language.lists[QStringLiteral("Devis")] = &list;
    LayoutItem name = heading(0, 0);
    name.kind = kItemObjectField;
    name.name = QStringLiteral("Devis");
    name.expression = QStringLiteral("Nom");
    LayoutItem date = name;
    date.expression = QStringLiteral("Le");
    date.format = QStringLiteral("dd/mm/yyyy");
    LayoutItem total = name;
    total.expression = QStringLiteral("Total");
    LayoutItem missing = name;
    // No list answers to this name, so there is no type to go by and the item prints as empty
    // text.
    missing.name = QStringLiteral("Inconnue");
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {name, date, total, missing};
    EXPECT_EQ(printed(t), (QStringList{QString(), QStringLiteral("01/01/1980"), QStringLiteral("0"), QString()}));
}

TEST_F(ItemFormatTest, FormatsAreReadForEachEditionAndAsTheFormTellsThem)
{
    EngineTest t;
    headings({headingOf(1, QLatin1Char('N'), QStringLiteral("8.T"))});
    LayoutItem quantity = heading(1, 0);
    // Takes its decimals from the company's setting for Q, so 12.5 prints as "12,500" while that
    // setting is 3.
    quantity.format = QStringLiteral("{Q}");
    LayoutItem told = heading(1, 0, 120);
    told.format = QStringLiteral("{AUTO}");
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20)};
    t.layout.items = {quantity, told};
    t.form.headings = {{1, 12.5}};
    // The form tells another format for each line.
    const QStringList answers{QStringLiteral("0.0"), QStringLiteral("0.000")};
    int asked = 0;
    struct Form : RecordingForm {
        std::function<QVariant()> autoFormat;
        QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
        {
            return msg == kCallAutoFormat ? autoFormat() : RecordingForm::FROMZUVIMPR(msg, arg);
        }
    } form;
    form.headings = t.form.headings;
    // Alternates between the two formats. After the two lines of one edition the count is even
    // again, so the next edition also starts with "0.0".
    form.autoFormat = [&] { return answers.value(asked++ % 2); };
    t.edition.Feuille = &form;
    const auto lines = [&] {
        QStringList values;
        t.run([](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Ligne"));
            e.ImprimeBlocs(QStringLiteral("Ligne"));
        });
        // The values come out line by line, quantity first and the told format second: "12,500"
        // and "12,5", then "12,500" twice.
        for (const SpoolBlock& b : t.pages().value(0).blocks)
            values << b.values;
        return values;
    };
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("12,500"), QStringLiteral("12,5"), QStringLiteral("12,500"),
                                    QStringLiteral("12,500")}));
    // The company's decimals changed between two editions: the next one follows them.
    setDecimalSettings(1, 2, 1);
    // With Q now at 1 the first quantity reads "12,5". A format kept from the previous edition
    // would still give "12,500".
    EXPECT_EQ(lines().value(0), QStringLiteral("12,5"));
}
