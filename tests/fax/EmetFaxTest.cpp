/*
 * Sends a one-page fax through a modem whose line answer is set by the test, and checks the text
 * returned for the user, the files in the outbox and the absence of temporary files. SetUp()
 * prepares what a successful send needs, a page image and a port; the tests then change the
 * answer, remove one of these, or cancel midway. The last test checks the table of error texts
 * alone, without the fixture.
 */
#include "FaxFixture.h"

#include "fax/EmetFax.h"
#include "platform/fax/Pcx.h"

#include <QImage>

namespace {

// A page image under "FIC/" and a modem on port 1.
class EmetFaxTest : public FaxFixture {
protected:
    void SetUp() override
    {
        FaxFixture::SetUp();
        QDir().mkpath(data() + QStringLiteral("FIC"));
        // Both palette entries are set, and index 0 is white, so fill(0) gives a blank page.
        QImage page(64, 64, QImage::Format_Indexed8);
        page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        page.fill(0);
        ASSERT_TRUE(platformfax::writePcx(page, data() + QStringLiteral("FIC/fax1.PCX")));
        faxState().port = QStringLiteral("1");
    }
    QString send()
    {
        // Each call makes its own modem, so `afterAction` must be set before send() to have an
        // effect.
        platformfax::FaxModem modem(dir.filePath(QStringLiteral("outbox")));
        modem.afterAction = afterAction;
        return EmetFax(modem, QStringLiteral("0123456789"), QStringLiteral("FIC/fax1.PCX"));
    }
    // Temporary files left in the data directory.
    QStringList leftovers() const
    {
        // Looks only at the top of the data directory, so the page image under FIC is not counted
        // as left over.
        return QDir(data()).entryList({QStringLiteral("fax*")}, QDir::Files);
    }
    QStringList sent() const { return QDir(dir.filePath(QStringLiteral("outbox"))).entryList(QDir::Files); }
    std::function<void(int)> afterAction;
};

} // namespace

TEST_F(EmetFaxTest, TheLineAnswerGivesTheResultTextAndNoTemporaryFileIsLeft)
{
    struct Case {
        int answer;
        const char* text;
        int sent;
    };
    // Only the answer 0 leaves a file in the outbox; 32123 stands for a code that has no text of
    // its own.
    const Case cases[] = {
        {0, "Emission du document réalisée", 1},
        {32009, "Le numéro de fax est occupé", 0},
        {32001, "Aucune réponse du modem", 0},
        {32123, "Erreur inconnue", 0},
    };
    for (const Case& c : cases) {
        // Emptied each time, so that the count of sent files is that of the current case.
        QDir(dir.filePath(QStringLiteral("outbox"))).removeRecursively();
        platformfax::FaxModem::setLineAnswer(c.answer);
        EXPECT_EQ(send(), QString::fromUtf8(c.text)) << c.answer;
        EXPECT_EQ(sent().size(), c.sent) << c.answer;
        EXPECT_TRUE(leftovers().isEmpty()) << c.answer;
    }
}

TEST_F(EmetFaxTest, FailuresBeforeTheDialBecomeTheirText)
{
    faxState().port.clear();
    EXPECT_EQ(send(), QStringLiteral("Erreur lors de la connexion au modem"));
    // The port is put back, so that the second failure can come only from the missing image.
    faxState().port = QStringLiteral("1");
    QFile::remove(data() + QStringLiteral("FIC/fax1.PCX"));
    EXPECT_EQ(send(), QStringLiteral("Le fichier n'est pas valide pour l'émission du fax"));
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(EmetFaxTest, ACancelDuringTheDialEndsWithEmissionAnnulee)
{
    afterAction = [](int action) {
        // The cancel is raised after the send action, once the connection steps are over; the
        // temporary files must go in that case too.
        if (action == platformfax::kSend)
            faxState().cancel = true;
    };
    EXPECT_EQ(send(), QStringLiteral("Emission annulée"));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST(EmetFaxTexteErreurFaxTest, CodesSharingATextAndUnknownCodes)
{
    EXPECT_EQ(TexteErreurFax(32003), TexteErreurFax(32008));
    EXPECT_EQ(TexteErreurFax(32004), QStringLiteral("Emission annulée"));
    EXPECT_EQ(TexteErreurFax(32005), QStringLiteral("Emission annulée"));
    EXPECT_EQ(TexteErreurFax(32023), QStringLiteral("Impossible de créer le fichier : Disque plein"));
    // 32010 directly follows the busy code 32009 but has no text of its own, so it gets the same
    // one as -1.
    EXPECT_EQ(TexteErreurFax(32010), QStringLiteral("Erreur inconnue"));
    EXPECT_EQ(TexteErreurFax(-1), QStringLiteral("Erreur inconnue"));
}
