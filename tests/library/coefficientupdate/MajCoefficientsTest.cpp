/*
 * Runs MAJCoefficients directly, without its window, on three identical works of one supply each.
 * A run takes a scope and a profit rate, then the tests read back the BilanMaj, the recorded
 * messages and the rows of ElementOuv. They cover the order of a selection, a missing first work,
 * and an update stopped from its progress.
 */
#include "library/coefficientupdate/MajCoefficients.h"

#include "library/works/WorkProgress.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

namespace {

class MajCoefficientsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        settings("D", 2, 2, 2);
        article("F1", "F", 10, 12, 15);
        for (const char* code : {"W1", "W2", "W3"}) {
            work(code, {{"FgF", 10.0}, {"Ben", 10.0}});
            line(code, 1, "F1", 1);
        }
    }
    void TearDown() override
    {
        // The factory is shared beyond the fixture, so a test's own progress must not survive into
        // the next one.
        works::setProgressFactory({});
        LibraryTest::TearDown();
    }
    BilanMaj run(const GlobalUpdateScope& portee)
    {
        TauxOuvrages taux;
        // Ben is the one rate given; the FgF of 10 in each work must come through unchanged.
        taux.Ben = 20;
        return MAJCoefficients(*base, portee, taux);
    }
    static GlobalUpdateScope selection(const QVariantList& keys)
    {
        return {GlobalUpdateScope::Selection, QString(), keys};
    }

    MessageRecorder messages;
};

TEST_F(MajCoefficientsTest, TheSelectionIsWalkedInItsOrderUpToAKeyNoLongerThere)
{
    const BilanMaj b = run(selection({"W3", "W1", "GONE", "W2"}));
    EXPECT_EQ(b.faits, 2);
    EXPECT_EQ(messages.texts, QStringList{"2 / 4 ouvrages modifiés."});
    // 10 of supplies at 10 % gives 11, and 20 % of profit gives 13.2.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "Pv"), 13.2);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W3", "Ben"), 20);
    // W2 comes after the missing key, so the walk never reaches it.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "Ben"), 10);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "FgF"), 10);
}

TEST_F(MajCoefficientsTest, AScopeWithoutAFirstWorkEndsSilently)
{
    for (const GlobalUpdateScope& portee : {selection({QVariant(), "W1"}), selection({"GONE", "W1"}),
                                    GlobalUpdateScope{GlobalUpdateScope::Code, "GONE", {}}}) {
        const BilanMaj b = run(portee);
        EXPECT_TRUE(b.aucun);
        EXPECT_EQ(b.faits, 0);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W1", "Ben"), 10);
}

TEST_F(MajCoefficientsTest, StoppedFromTheProgressTheWorksWrittenAreStillPriced)
{
    // Stops the update at its second work, not the roll-up that follows.
    class Stopping : public works::Progress {
    public:
        bool start(const QString& titre, int total, const QString&) override
        {
            // The roll-up asks the same factory for its progress, so the title tells the two
            // apart.
            ours_ = titre == "Mise à jour des coefficients";
            if (ours_) {
                EXPECT_EQ(total, 3);
            }
            return true;
        }
        bool step(int current, const QString&) override { return !ours_ || current < 2; }
        void finish() override {}

    private:
        bool ours_ = false;
    };
    works::setProgressFactory([] { return std::make_unique<Stopping>(); });
    const BilanMaj b = run({});
    EXPECT_TRUE(b.arrete);
    EXPECT_EQ(messages.texts, QStringList{"2 / 3 ouvrages modifiés."});
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W2", "Pv"), 13.2);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "W3", "Ben"), 10);
    EXPECT_TRUE(queued().isEmpty());
}

} // namespace
