/*
 * Checks the copying of estimates from the office into a transfer database, and the deletion and
 * message texts that go with it. The fixture creates and opens an empty destination, and run()
 * passes a list of codes to a new EstimateTransfer. The tests compare the returned Resultat with
 * the rows found on both sides. The scripted dialogue stands for the user: it supplies typed
 * codes, notes what was asked and can stop the copy.
 */
#include "estimate_tools/transfer/EstimateTransfer.h"
#include "estimate_tools/transfer/TransferDatabase.h"

#include "ScriptedDialogue.h"
#include "TransferFixture.h"

#include "support/MessageRecorder.h"

#include "platform/dao/Database.h"

using namespace transfer;

namespace {

// The office exports into a new transfer database.
class EstimateTransferCopyTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        // Needs the office database opened by the parent SetUp, because the transfer database is
        // created from it.
        base = dao::OpenDatabase(createTransferDatabase(*office, path(QStringLiteral("tmp"))));
    }
    void TearDown() override
    {
        // Closed while the parent fixture is still in place, as the parent TearDown comes last.
        base->Close();
        TransferTest::TearDown();
    }
    Resultat run(const QStringList& codes, const Options& options = {})
    {
        // A new transfer object for each run, so nothing carries over between runs except what the
        // shared `dialogue` has recorded.
        EstimateTransfer t(Cotes{*office, *base, Export}, options, dialogue);
        return t.execute(codes);
    }
    std::unique_ptr<dao::Database> base;
    ScriptedDialogue dialogue;
};

TEST_F(EstimateTransferCopyTest, TheEstimateItsLinesAndFooterLinesAreCopiedByFieldName)
{
    estimate(*office, QStringLiteral("D1"));
    MessageRecorder messages;
    const Resultat r = run({QStringLiteral("D1")});
    // The recorded messages are added to the failure text, since a skipped estimate explains
    // itself only there.
    EXPECT_EQ(r.transferes, QStringList{QStringLiteral("D1")}) << messages.texts.join('|').toStdString();
    EXPECT_EQ(value(*base, QStringLiteral("SELECT TotalHT FROM Devis WHERE Code = 'D1'")).toDouble(), 150.0);
    EXPECT_EQ(value(*base, QStringLiteral("SELECT Sujet FROM Devis WHERE Code = 'D1'")).toString(),
              QStringLiteral("Réfection, toiture"));
    EXPECT_EQ(column(*base, QStringLiteral("SELECT Libelle FROM DevisLigne WHERE Code = 'D1' ORDER BY NumLig")),
              QStringList({"Tuiles", "Faîtage"}));
    EXPECT_EQ(column(*base, QStringLiteral("SELECT Libelle FROM DevisPoste WHERE Code = 'D1'")),
              QStringList{"Toiture"});
    // The company keeps its estimate: deleting is left to the caller.
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM Devis")).toInt(), 1);
}

TEST_F(EstimateTransferCopyTest, RenumberingFollowsTheChoiceAndTheMode)
{
    // 'S' renumbers only when the code is taken in the destination and 'T' does so each time; 'A'
    // picks the code itself and 'M' asks for it. An empty `typed` list plays a user who gives up.
    const struct {
        const char* name;
        bool taken;
        char renum;
        char mode;
        QStringList typed;
        const char* expected; // "" when not transferred
        bool toldCancelled;
    } cases[] = {
        {"taken, automatic: next free code", true, 'S', 'A', {}, "D00011", false},
        {"free, always: renumbered", false, 'T', 'A', {}, "00000001", false},
        {"free, when needed: kept", false, 'S', 'A', {}, "D00010", false},
        {"taken, manual: the code typed", true, 'S', 'M', {"MANUEL"}, "MANUEL", false},
        {"taken, manual, given up: told", true, 'S', 'M', {}, "", true},
        {"free, always, manual, given up: silent", false, 'T', 'M', {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The codes copied by the previous case would otherwise count as taken in this one.
        emptyTransferDatabase(*base);
        // Added on the first pass only, because an export leaves the estimate in the office.
        if (!value(*office, QStringLiteral("SELECT Count(*) FROM Devis")).toInt())
            estimate(*office, QStringLiteral("D00010"));
        // Another estimate under the same code is what makes D00010 taken. The next free code is
        // then D00011, while 'T' starts from 00000001.
        if (c.taken)
            add(*base, "Devis", {{"Code", "D00010"}, {"Nom", "Autre"}});
        dialogue.codes = c.typed;
        MessageRecorder messages;
        Options options;
        options.renumerotation = QLatin1Char(c.renum);
        options.mode = QLatin1Char(c.mode);
        const Resultat r = run({QStringLiteral("D00010")}, options);
        const QString expected = QString::fromLatin1(c.expected);
        // codesRecus holds the codes used in the destination, which differ from the codes asked
        // for as soon as there is a renumbering.
        EXPECT_EQ(r.codesRecus, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (!expected.isEmpty()) {
            // The lines must follow the estimate to its new code and keep their own numbers, 1 and
            // 2.
            EXPECT_EQ(column(*base, QStringLiteral("SELECT NumLig FROM DevisLigne WHERE Code = '%1'").arg(expected)),
                      QStringList({"1", "2"}));
        }
        // Giving up is reported only when the code was taken. With 'T' the same refusal leaves no
        // message, so the test is on the exact value and not only on presence.
        EXPECT_EQ(messages.texts.contains(decoded("i#Transfert du devis [D00010] annulé.")), c.toldCancelled);
        if (c.mode == 'M') {
            EXPECT_EQ(dialogue.asked.value(0), QStringLiteral("devis:Transfert du devis [D00010]"));
        }
        // Emptied so that asked.value(0) is the question of the next case and not an older one.
        dialogue.asked.clear();
    }
}

TEST_F(EstimateTransferCopyTest, AStopFromTheProgressWindowUndoesTheCopyAndEndsTheRun)
{
    estimate(*office, QStringLiteral("D1"));
    estimate(*office, QStringLiteral("D2"));
    // The stop comes when part of D1 is already written, so the empty tables below show that the
    // rows were taken back, not that they were never written.
    dialogue.stopAt = 2; // after the estimate's header and during its footer lines
    const Resultat r = run({QStringLiteral("D1"), QStringLiteral("D2")});
    EXPECT_TRUE(r.interrompu);
    // D2 was still waiting: a stop ends the whole list and not just the current estimate.
    EXPECT_TRUE(r.transferes.isEmpty());
    EXPECT_EQ(value(*base, QStringLiteral("SELECT Count(*) FROM Devis")).toInt(), 0);
    EXPECT_EQ(value(*base, QStringLiteral("SELECT Count(*) FROM DevisPoste")).toInt(), 0);
}

TEST_F(EstimateTransferCopyTest, AnEstimateOpenOnAnotherWorkstationIsSkippedAndReleasedAfter)
{
    estimate(*office, QStringLiteral("D1"));
    estimate(*office, QStringLiteral("D2"));
    {
        // The inner block ends the other workstation's context before run(), so the export is made
        // from the first one and meets a reservation that is not its own. An empty result from
        // ReserveDocument is a granted reservation.
        ScopedTaskContext onB(b);
        ASSERT_TRUE(security::ReserveDocument(109, QStringLiteral("D1")).isEmpty());
    }
    MessageRecorder messages;
    const Resultat r = run({QStringLiteral("D1"), QStringLiteral("D2")});
    // A reserved estimate is refused with a message and the run goes on to the next code.
    EXPECT_EQ(r.transferes, QStringList{"D2"});
    EXPECT_EQ(messages.titles.value(0), QStringLiteral("Accès refusé"));
    EXPECT_TRUE(messages.texts.value(0).startsWith(QStringLiteral("Impossible d'exporter le devis [D1].")));
    // Its reservation released, the transferred estimate may be taken again.
    ScopedTaskContext onB(b);
    // Asked from the other workstation, this would be refused if the run still held D2.
    EXPECT_TRUE(security::ReserveDocument(109, QStringLiteral("D2")).isEmpty());
}

TEST_F(EstimateTransferCopyTest, AnEstimateGoneFromTheSourceStopsTheRunWithItsMessage)
{
    // Only D2 exists. Unlike a reserved estimate, a missing one ends the run, so D2 is not copied
    // although it comes next and is free.
    estimate(*office, QStringLiteral("D2"));
    MessageRecorder messages;
    const Resultat r = run({QStringLiteral("D1"), QStringLiteral("D2")});
    EXPECT_TRUE(r.transferes.isEmpty());
    EXPECT_EQ(messages.texts.value(0), decoded("i#Le devis [D1] a été supprimé de la base.@@Son export est annulé."));
}

TEST_F(EstimateTransferCopyTest, DeletionTakesTheEstimateItsLinesAndFooterLinesEvenWithAQuoteInTheCode)
{
    // Put as it stands into an SQL text between single quotes, this code would end the text after
    // the D.
    estimate(*office, QStringLiteral("D'1"));
    estimate(*office, QStringLiteral("D2"));
    supprimeDevis(*office, {QStringLiteral("D'1")});
    EXPECT_EQ(column(*office, QStringLiteral("SELECT Code FROM Devis")), QStringList{"D2"});
    // estimate() writes two lines and one footer line for each estimate, so what remains is
    // exactly D2's share.
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM DevisLigne")).toInt(), 2);
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM DevisPoste")).toInt(), 1);
}

TEST(EstimateTransferTextsTest, QuestionsAndResultsFollowTheDirectionAndTheCount)
{
    // With the last argument true the text says "tous" and the number of codes does not matter.
    // Otherwise a single code is named and several are counted.
    EXPECT_EQ(texteConfirmation(Export, {"A", "B"}, true), QStringLiteral("?#Confirmez-vous l'export de tous les devis ?"));
    EXPECT_EQ(texteConfirmation(Import, {"A"}, false), QStringLiteral("?#Confirmez-vous l'import du devis [A] ?"));
    EXPECT_EQ(texteConfirmation(Export, {"A", "B", "C"}, false),
              QStringLiteral("?#Confirmez-vous l'export des 3 devis sélectionnés ?"));
    // The arguments are the direction, the number transferred and the number asked for. None and
    // one have their own sentences, and 2 out of 3 is shown as "2/3".
    EXPECT_EQ(texteResultat(Export, 0, 2), QStringLiteral("i#Aucun devis exporté !"));
    EXPECT_EQ(texteResultat(Import, 1, 1), QStringLiteral("i#Un devis a été importé avec succès."));
    EXPECT_EQ(texteResultat(Export, 2, 3), QStringLiteral("i#2/3 devis ont été exportés avec succès."));
}

} // namespace
