#include "TablesFixture.h"

#include <QRegularExpression>

// A list window keeps its dynaset open, partly read, while the user saves in
// record forms: once the other workstation has saved anything, the saves of
// this one still go through at once, and the list reads on.
using OpenListTest = TablesTest;

TEST_F(OpenListTest, SavesGoThroughWhileAListIsOpenAndAnotherWorkstationSaved)
{
    for (int i = 1; i <= 40; ++i)
        addClient(mine.get(), QStringLiteral("C%1").arg(i, 2, 10, QChar('0')), QStringLiteral("Client %1").arg(i));
    auto list = mine->OpenRecordset(QStringLiteral("SELECT Code, Nom FROM Client ORDER BY Code"), dao::dbOpenDynaset);
    list->MoveNext();
    MessageRecorder recorder(2); // "&Interrompre", were the wait to be offered

    for (const bool pessimistic : {false, true}) {
        SCOPED_TRACE(pessimistic);
        addClient(theirs.get(), pessimistic ? QStringLiteral("T1") : QStringLiteral("T2"), QStringLiteral("Autre poste"));
        auto form = seek(mine.get(), QStringLiteral("C05"));
        form->SetLockEdits(pessimistic);
        form->Edit();
        form->Fields("Nom").SetValue(pessimistic ? QStringLiteral("Dupont") : QStringLiteral("Durand"));
        EXPECT_EQ(EnregistreModif(form.get()), 0);
    }
    addClient(theirs.get(), QStringLiteral("T3"), QStringLiteral("Autre poste"));
    addClient(mine.get(), QStringLiteral("M1"), QStringLiteral("Martin"));
    addClient(theirs.get(), QStringLiteral("T4"), QStringLiteral("Autre poste"));
    auto form = seek(mine.get(), QStringLiteral("T1"));
    EXPECT_EQ(SupprimeEnregistrement(form.get()), 0);

    EXPECT_EQ(clock.pauses, 0);
    EXPECT_TRUE(recorder.shown.isEmpty());
    EXPECT_EQ(nameOf(QStringLiteral("C05")), QStringLiteral("Dupont"));
    EXPECT_EQ(nameOf(QStringLiteral("M1")), QStringLiteral("Martin"));
    // The list's own rows in order, each once.
    QStringList codes, expected;
    for (; !list->Eof(); list->MoveNext())
        codes << list->Fields("Code").Value().toString();
    for (int i = 2; i <= 40; ++i)
        expected << QStringLiteral("C%1").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(codes.filter(QRegularExpression(QStringLiteral("^C"))).join(' ').toStdString(),
              expected.join(' ').toStdString());
    EXPECT_EQ(codes.removeDuplicates(), 0);
}
