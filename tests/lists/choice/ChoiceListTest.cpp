#include "core/messages/ModalSeam.h"
#include "lists/choice/frmListe.h"

#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ChoiceList, GivesTheChosenLineAndItsPosition)
{
    lists::frmListe empty;
    QString chosen = QStringLiteral("x");
    int position = 7;
    EXPECT_EQ(empty.GetChoix(QStringLiteral("Vide"), chosen, position), 0);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(position, 0);

    lists::frmListe list;
    for (const char* line : {"Facture d'acompte", "Facture de situation", "Facture de solde"})
        list.AddListe(QString::fromUtf8(line));
    QStringList seen;
    {
        modal::ScopedResponder<lists::ChoiceListRequest> answer([&](const lists::ChoiceListRequest& r) {
            seen = r.lines;
            EXPECT_EQ(r.title, QStringLiteral("Type de facture"));
            return 2;
        });
        EXPECT_EQ(list.GetChoix(QStringLiteral("Type de facture"), chosen, position), 2);
    }
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(chosen, QStringLiteral("Facture de situation"));
    {
        modal::ScopedResponder<lists::ChoiceListRequest> cancel([](const lists::ChoiceListRequest&) { return 0; });
        EXPECT_EQ(list.GetChoix(QStringLiteral("Type de facture"), chosen, position), 0);
        EXPECT_TRUE(chosen.isEmpty());
    }
    // The real window: the line activated is the one chosen.
    QTimer::singleShot(0, &list, [&] {
        list.Liste->setCurrentRow(2);
        emit list.Liste->itemActivated(list.Liste->currentItem());
    });
    EXPECT_EQ(list.GetChoix(QStringLiteral("Type de facture"), chosen, position), 3);
    EXPECT_EQ(chosen, QStringLiteral("Facture de solde"));
}

} // namespace
