/*
 * Checks that the decimal markers in the formats of a form's numeric fields give way to the
 * company's numbers of decimals, while a text field keeps its format.
 */
#include "company/fields/DecimalFields.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "platform/ctl/StdSais.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DecimalFieldsTest : public ::testing::Test {
protected:
    // The first two values show in the test below: Q becomes 3 and P becomes 2.
    void SetUp() override { setDecimalSettings(3, 2, 1); }
    void TearDown() override { resetCompanyParameters(); }
};

TEST_F(DecimalFieldsTest, NumericFieldsOfAFormTakeTheDecimals)
{
    QWidget form;
    auto* quantity = new ctl::StdSais(&form);
    quantity->setTypeChamp(entry::TypeNumber);
    quantity->setFormat("10.Q");
    auto* price = new ctl::StdSais(&form);
    price->setTypeChamp(entry::TypeNumber);
    price->setFormat("8.P;>0");
    auto* text = new ctl::StdSais(&form);
    text->setTypeChamp(entry::TypeText);
    text->setFormat("20");
    const QString textFormat = text->Format();
    AppliqueFormatsDecimales(&form);
    EXPECT_EQ(quantity->Format(), "10.3");
    // Only the marker is replaced; the condition after the semicolon stays.
    EXPECT_EQ(price->Format(), "8.2;>0");
    EXPECT_EQ(text->Format(), textFormat);
    AppliqueDecimalesControle(quantity, 1);
    EXPECT_EQ(quantity->Format(), "10.3") << "no marker left to replace";
}

} // namespace
