/*
 * Runs the franc and euro rules against a real settings file and company folders. The first tests
 * cover the stored rate and end date, including what is written back when they are missing; the
 * next ones follow VerifieDossierEuro as it offers a conversion, names the euro folder or stays
 * silent; the last covers the currency labels. Hooks replace the conversion and the windows it
 * would open, and a company must be opened before the check is called.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/settings/Monnaie.h"
#include "company/support/CompanyFixture.h"
#include "core/format/Numbers.h"
#include "core/settings/Parametres.h"
#include "platform/ctl/StdLabel.h"
#include "platform/profile/Profile.h"
#include "taxes/currency/EuroCheck.h"
#include "taxes/labels/AfficheMonnaie.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class CurrencyTest : public ShellTest {
protected:
    void TearDown() override
    {
        // The hooks are shared by the whole process and their lambdas refer to locals of the test,
        // so they must not outlast it.
        taxes::resetEuroCheckHooks();
        ShellTest::TearDown();
    }
    // Reads through the program's own function, while setSetting writes the file directly, so the
    // tests see what the program would see.
    QString setting(const char* key) const { return LitParametre(QStringLiteral("Devises"), QString::fromLatin1(key)); }
    void setSetting(const char* key, const QString& value) const
    {
        // A null string becomes an empty optional, which stands for no key; an empty but non-null
        // string is still written as a value.
        profile::writeString(data() + QStringLiteral("Pradel.ini"), QStringLiteral("Devises"), QString::fromLatin1(key),
                             value.isNull() ? std::optional<QString>() : std::optional<QString>(value));
    }
    // Opens a company, franc or euro, with or without a ConvEuro.txt.
    void openCompany(bool euro, const QString& convertedInto = QString())
    {
        const QString dossier = createCompany(QStringLiteral("Menuiserie Roux"));
        // The currency flag and ConvEuro.txt are both in place before OuvreSociete runs, so the
        // company opens with them.
        writeDefSte(dossier, [&](DefSteRow& r) { r.set(QStringLiteral("DossierEuro"), euro); });
        if (!convertedInto.isEmpty())
            profile::writeString(folder(dossier) + QStringLiteral("ConvEuro.txt"), QStringLiteral("Dossier Euro"),
                                 QStringLiteral("Nom"), convertedInto);
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
};

TEST_F(CurrencyTest, TheRateComesFromTheSettings)
{
    // A missing key and "6,475" both give 6.55957 and are rewritten. Text that is no number, zero
    // and negatives give 1 and stay as stored. A decimal comma and surrounding spaces are
    // accepted: " 7,5 " gives 7.5.
    const struct {
        const char* stored; // nullptr: no key
        double rate;
        const char* storedAfter; // nullptr: unchanged
    } cases[] = {
        {nullptr, 6.55957, "6.55957"}, {"6,475", 6.55957, "6.55957"}, {"abc", 1, nullptr},
        {"0", 1, nullptr},              {"-2", 1, nullptr},             {"6,55957", 6.55957, nullptr},
        {" 7,5 ", 7.5, nullptr},
    };
    for (const auto& c : cases) {
        setSetting("Valeur Euro", c.stored ? QString::fromUtf8(c.stored) : QString());
        EXPECT_DOUBLE_EQ(TauxEuro(), c.rate) << (c.stored ? c.stored : "(none)");
        const QString after = setting("Valeur Euro");
        if (c.storedAfter)
            EXPECT_DOUBLE_EQ(ConvertitNombre(after), QString::fromUtf8(c.storedAfter).toDouble())
                << (c.stored ? c.stored : "(none)") << " " << after.toStdString();
        else
            EXPECT_EQ(after, QString::fromUtf8(c.stored).trimmed());
    }
    setSetting("Valeur Euro", QStringLiteral("abc"));
    // A rate that cannot be read does not prevent the switch to euro: the symbol changes and the
    // rate falls back to 1.
    InitialiseMonnaie(true);
    EXPECT_EQ(currencySymbol(), QLatin1Char('E'));
    EXPECT_DOUBLE_EQ(currentEuroRate(), 1);
}

TEST_F(CurrencyTest, TheFrancPeriodEndsOnItsDateWhateverTheCentury)
{
    // Removes the key, so the default date must be both returned and written to the settings.
    setSetting("Date Fin Franc", QString());
    EXPECT_EQ(DateFinFranc(), QDate(2002, 1, 1));
    EXPECT_EQ(setting("Date Fin Franc"), QStringLiteral("01/01/2002"));
    // The end date itself already counts as over: with 01/07/2035, 30 June is still in the franc
    // period and 1 July is not. An unreadable date gives the same answer on 1 January 2002 as the
    // default date would.
    const struct {
        const char* end;
        QDate today;
        bool over;
    } cases[] = {
        {"01/01/2002", QDate(2001, 12, 31), false}, {"01/01/2002", QDate(2002, 1, 1), true},
        {"01/01/2002", QDate(2031, 6, 1), true},    {"01/07/2035", QDate(2035, 6, 30), false},
        {"01/07/2035", QDate(2035, 7, 1), true},    {"n'importe", QDate(2002, 1, 1), true},
    };
    for (const auto& c : cases) {
        setSetting("Date Fin Franc", QString::fromUtf8(c.end));
        EXPECT_EQ(EstPeriodeEuro(c.today), c.over) << c.end << " " << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(CurrencyTest, AFrancCompanyPastTheFrancPeriodIsOfferedItsConversion)
{
    openCompany(false);
    double rateGiven = 0;
    int informationOpened = 0;
    taxes::euroCheckHooks().startConversion = [&](double rate) {
        rateGiven = rate;
        return true;
    };
    taxes::euroCheckHooks().openCompanyInformation = [&] { ++informationOpened; };
    {
        Messages m(2); // "&Reporter"
        taxes::VerifieDossierEuro(QDate(2002, 1, 1));
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Ce dossier est actuellement géré en Franc")));
        EXPECT_EQ(m.titles[0], QStringLiteral("Passage en monnaie Euro"));
        // Still at its starting 0, which shows that postponing never reached the conversion hook.
        EXPECT_EQ(rateGiven, 0);
    }
    {
        Messages m(1); // "&Convertir"
        taxes::VerifieDossierEuro(QDate(2002, 1, 1));
        // The conversion gets the rate in force, and because the hook returns true the company
        // information is opened, once.
        EXPECT_DOUBLE_EQ(rateGiven, currentEuroRate());
        EXPECT_EQ(informationOpened, 1);
    }
    Messages m(1);
    // One day before the default end date the same franc company gets no message.
    taxes::VerifieDossierEuro(QDate(2001, 12, 31));
    EXPECT_TRUE(m.texts.isEmpty());
}

TEST_F(CurrencyTest, AConvertedFrancCompanyNamesItsEuroFolder)
{
    openCompany(false, QStringLiteral("SOC01"));
    int listsOpened = 0;
    taxes::euroCheckHooks().openCompanyList = [&] { ++listsOpened; };
    // One date falls before the end of the franc period and one after: a company already converted
    // gets the message on both.
    for (const QDate& today : {QDate(2001, 6, 1), QDate(2003, 6, 1)}) {
        Messages m(2); // "&Annuler"
        taxes::VerifieDossierEuro(today);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].contains(QStringLiteral("dans le dossier [SOC01].")));
        EXPECT_EQ(m.titles[0], QStringLiteral("Information"));
    }
    // One opening for each date, so the list opens even when the answer is "&Annuler".
    EXPECT_EQ(listsOpened, 2);
}

TEST_F(CurrencyTest, AEuroCompanyIsLeftAlone)
{
    // ConvEuro.txt is present here too, so the silence comes from the company's euro flag and not
    // from a missing file.
    openCompany(true, QStringLiteral("SOC01"));
    Messages m(1);
    taxes::VerifieDossierEuro(QDate(2003, 6, 1));
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_EQ(currencySymbol(), QLatin1Char('E'));
}

TEST_F(CurrencyTest, CurrencyLabelsFollowTheCompanyUnlessTold)
{
    InitialiseMonnaie(true);
    QWidget form;
    auto* first = new ctl::StdLabel(&form);
    first->setObjectName(QStringLiteral("LblMonnaie"));
    // Shares its name with the first label, to check that every match is updated and not just the
    // first found.
    auto* second = new ctl::StdLabel(&form);
    second->setObjectName(QStringLiteral("LblMonnaie"));
    auto* other = new ctl::StdLabel(QStringLiteral("Total"), &form);
    other->setObjectName(QStringLiteral("LblTotal"));
    taxes::AfficheMonnaie(&form, QStringLiteral("LblMonnaie"));
    EXPECT_EQ(first->text(), QStringLiteral("Eur"));
    EXPECT_EQ(second->text(), QStringLiteral("Eur"));
    // The explicit false wins over the euro state set above. The label with another name must keep
    // its text through both calls.
    taxes::AfficheMonnaie(&form, QStringLiteral("LblMonnaie"), false);
    EXPECT_EQ(first->text(), QStringLiteral("FrF"));
    EXPECT_EQ(second->text(), QStringLiteral("FrF"));
    EXPECT_EQ(other->text(), QStringLiteral("Total"));
    // With no third argument the labels follow the current currency again, now the franc.
    InitialiseMonnaie(false);
    taxes::AfficheMonnaie(&form, QStringLiteral("LblMonnaie"));
    EXPECT_EQ(first->text(), QStringLiteral("FrF"));
}

} // namespace
