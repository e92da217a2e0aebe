/*
 * Checks that a file is cut into numbered pieces over several diskettes and put back identical.
 * Folders under one temporary directory play the media: a responder maps drive A to the next
 * folder whenever the archive code asks for a diskette, then the save or restore works on that
 * folder. The archive settings, drive mapping, medium capacity and block hook outlive a single
 * call, so the fixture sets them before each test and clears them after. Tests save first, then
 * restore or look at the pieces, and judge the dialogue by the recorded message texts. The last
 * test needs no fixture and checks the piece header alone.
 */
#include "estimate_tools/diskarchive/ArchiveDisquettes.h"
#include "estimate_tools/diskarchive/PieceHeader.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/files/Medium.h"
#include "platform/files/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace diskarchive;

namespace {

// Repeatable noise: the same length and seed give the same bytes, so a test can rebuild the
// expected content, as with octets(50000, 2), without keeping it. Different seeds make two saves
// distinguishable.
QByteArray octets(qint64 n, unsigned graine = 7)
{
    std::mt19937 gen(graine);
    QByteArray b(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        b[i] = static_cast<char>(gen() & 0xFF);
    return b;
}

// An ASSERT here leaves only this helper, so the calling test goes on after a failed write.
// Without a valid `quand` the file keeps the time of writing.
void ecrit(const QString& chemin, const QByteArray& contenu, const QDateTime& quand = {})
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    if (quand.isValid()) {
        ASSERT_TRUE(f.setFileTime(quand, QFileDevice::FileModificationTime));
    }
}

// A file that can't be opened reads as empty, just like an empty file; tests that must tell the
// two apart use QFileInfo::exists.
QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Folders standing for diskettes; the message responder plays the user who
// puts the medium the test chose into drive A when asked.
class ArchiveDisquettesTest : public ::testing::Test {
protected:
    // The capacity goes back to 0 before the archive is initialised, since some tests set 20000
    // and the three-diskette test needs the standard size. The base name given here, Archivge, is
    // the one the pieces carry on each medium.
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.path();
        QDir(root_).mkpath(QStringLiteral("source"));
        QDir(root_).mkpath(QStringLiteral("cible"));
        files::setMediumCapacity(0);
        InitialiseArchiveDisquettes(true, false, QStringLiteral("VelmaDev.MDB"), QStringLiteral("\\Archivge"), false);
    }
    // The block hook may capture locals of the test body by reference, so it has to be gone before
    // another test writes. Mapped folders would likewise point into a deleted temporary directory.
    void TearDown() override
    {
        LibereArchiveDisquettes();
        setBlockWrittenHook({});
        files::clearDriveFolders();
        files::setMediumCapacity(0);
    }

    // Creates the folder if it is absent and otherwise returns the existing one. The same name
    // thus means the same physical diskette, whether it is being inserted, inserted again or
    // inspected.
    QString disquette(const QString& nom)
    {
        QDir(root_).mkpath(nom);
        return root_ + QLatin1Char('/') + nom;
    }
    QString source() const { return root_ + QStringLiteral("/source"); }
    QString cible() const { return root_ + QStringLiteral("/cible"); }

    // Each request for a diskette takes the next medium of the list (an empty
    // name cancels); every other message is answered by `autres`.
    modal::ScopedResponder<messages::MessageRequest> utilisateur(QStringList media,
                                                                 std::function<int(const QString&)> autres = {})
    {
        // The seam calls a copy of the responder: its count lives here.
        prochain_ = 0;
        // The caller must hold the returned object in a variable for the whole save or restore.
        // The list and `autres` are copied into the lambda, but `this` is not, so the responder
        // must not outlive the fixture.
        return modal::ScopedResponder<messages::MessageRequest>(
            [this, media, autres](const messages::MessageRequest& r) -> int {
                int& i = prochain_;
                const QString t = r.text();
                vus_ << t;
                // A refusal asked again for ever must fail the test, not hang it.
                if (vus_.size() > 50) {
                    ADD_FAILURE() << "endless questions, last: " << t.toStdString();
                    return 2;
                }
                // A diskette request is recognised by its title, its two buttons and the caption
                // of the first one. Other messages, refusals included, fall through to `autres`
                // and use up no medium.
                if (r.title == QLatin1String("Disquettes") && r.buttons.size() == 2
                    && r.buttons.at(0).caption == QLatin1String("&Ok")) {
                    // An empty name does not advance the index, so once it is reached each later
                    // request is cancelled too. With {"d1", ""} the first request inserts d1, and
                    // the second and any further ones get button 2.
                    if (i >= media.size() || media.at(i).isEmpty())
                        return 2;
                    // Drive A is mapped whatever drive the message names. The test restoring from
                    // B relies on this to keep B without a folder.
                    files::setDriveFolder(QLatin1Char('A'), disquette(media.at(i++)), 2);
                    return 1;
                }
                return autres ? autres(t) : 1;
            });
    }

    // Looks for a fragment in all texts since vus_ was last cleared. A test with a save and a
    // restore has to clear the list in between, or a message of the first phase could satisfy a
    // check on the second.
    bool vu(const QString& texte) const
    {
        for (const QString& t : vus_)
            if (t.contains(texte))
                return true;
        return false;
    }

    QTemporaryDir tmp_;
    QString root_;
    QStringList vus_;
    int prochain_ = 0;
};

// Full round trip at the standard capacity: 3000000 bytes need three media, and both the content
// and the modification time must survive.
TEST_F(ArchiveDisquettesTest, ALargeFileSpreadsOverThreeDiskettesAndComesBackWithItsTime)
{
    const QByteArray contenu = octets(3000000);
    const QDateTime quand(QDate(2026, 3, 14), QTime(10, 15, 45));
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), contenu, quand);
    EXPECT_EQ(NombreDisquettes(source()), 3);
    {
        auto u = utilisateur({QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")});
        ASSERT_TRUE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    }
    // The first four bytes of a piece identify its set. They are taken from piece 1, and pieces 2
    // and 3 must carry the same ones.
    QString identifiant;
    for (int n = 1; n <= 3; ++n) {
        // Piece n carries its number in the extension: Archivge.001 on d1, Archivge.002 on d2,
        // Archivge.003 on d3.
        const QString piece = disquette(QStringLiteral("d%1").arg(n)) + QStringLiteral("/Archivge.00%1").arg(n);
        ASSERT_TRUE(QFileInfo::exists(piece)) << piece.toStdString();
        const QByteArray b = lit(piece);
        if (n == 1)
            identifiant = QString::fromLatin1(b.left(4));
        EXPECT_EQ(QString::fromLatin1(b.left(4)), identifiant);
        EXPECT_LE(QFileInfo(piece).size(), files::mediumCapacity());
        EXPECT_FALSE(QFileInfo(piece).permissions() & QFile::WriteOwner) << "pieces are left read-only";
    }
    EXPECT_TRUE(vu(QStringLiteral("Insérez une disquette vierge formatée dans le lecteur A:")));

    // Drops the messages of the save so that the check for diskette n°2 below can only be met by
    // the restore.
    vus_.clear();
    {
        auto u = utilisateur({QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3")});
        ASSERT_TRUE(RestaureDisquettes(QStringLiteral("A:"), cible()));
    }
    EXPECT_TRUE(vu(QStringLiteral("Insérez la disquette n°2 dans le lecteur A:")));
    const QString restaure = cible() + QStringLiteral("/VelmaDev.MDB");
    EXPECT_EQ(lit(restaure), contenu);
    // The time has an odd number of seconds, 45, so a time rounded to two seconds would not pass.
    EXPECT_EQ(QFileInfo(restaure).lastModified(), quand);
    const QList<PieceHeader> entetes = EntetesRestaures();
    ASSERT_EQ(entetes.size(), 3);
    EXPECT_EQ(entetes.at(0).longueurTotale, 3000000);
    // Each header holds the length of its own piece as well as that of the whole file; the three
    // piece lengths must add up to 3000000.
    EXPECT_EQ(entetes.at(0).longueurMorceau + entetes.at(1).longueurMorceau + entetes.at(2).longueurMorceau, 3000000);
    // The link "*" marks the last piece, which is how a reader knows that no further diskette is
    // needed. Earlier pieces read back with an empty link.
    EXPECT_EQ(entetes.at(2).lien, QStringLiteral("*"));
    EXPECT_EQ(entetes.at(0).lien, QString());
}

// The source folder is written into the header, whose fields are separated by commas, so the path
// is made both long and full of commas.
TEST_F(ArchiveDisquettesTest, ASetWrittenFromALongSourceFolderRestores)
{
    // Each turn adds 13 characters until the path has at least 120; the folder must end in a slash
    // because the file name is appended directly.
    QString longue = source() + QLatin1Char('/');
    while (longue.size() < 120)
        longue += QStringLiteral("dossier,long/");
    QDir().mkpath(longue);
    ASSERT_GE(longue.size(), 120);
    const QByteArray contenu = octets(5000, 3);
    ecrit(longue + QStringLiteral("VelmaDev.MDB"), contenu);
    {
        auto u = utilisateur({QStringLiteral("d1")});
        // The drive is given as "A" here and as "A:" elsewhere; both forms must work.
        ASSERT_TRUE(SauveSurDisquettes(longue, QStringLiteral("A")));
    }
    {
        auto u = utilisateur({QStringLiteral("d1")});
        ASSERT_TRUE(RestaureDisquettes(QStringLiteral("A"), cible()));
    }
    EXPECT_EQ(lit(cible() + QStringLiteral("/VelmaDev.MDB")), contenu);
    // value(0) yields a default header when the list is empty, so a restore without headers fails
    // the comparison instead of reading out of range.
    EXPECT_EQ(EntetesRestaures().value(0).dossierSource, longue);
}

TEST_F(ArchiveDisquettesTest, TheWrongDisketteIsRefusedAndTheRightOneAccepted)
{
    // At 20000 bytes a medium, the 30000-byte file takes two diskettes (x1, x2) and the 50000-byte
    // file three (y1, y2, y3).
    files::setMediumCapacity(20000);
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), octets(30000, 1));
    {
        auto u = utilisateur({QStringLiteral("x1"), QStringLiteral("x2")});
        ASSERT_TRUE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    }
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), octets(50000, 2));
    {
        auto u = utilisateur({QStringLiteral("y1"), QStringLiteral("y2"), QStringLiteral("y3")});
        ASSERT_TRUE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    }
    // Two sets written one after the other never share an identifier.
    ASSERT_NE(lit(disquette(QStringLiteral("x1")) + QStringLiteral("/Archivge.001")).left(4),
              lit(disquette(QStringLiteral("y1")) + QStringLiteral("/Archivge.001")).left(4));
    {
        // Diskette y1 opens the restore and fixes the set. For piece 2, x2 is refused as belonging
        // to another set, y3 as the right set but the wrong number, and y2 is accepted; y3 then
        // serves as piece 3.
        auto u = utilisateur({QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y3"), QStringLiteral("y2"),
                              QStringLiteral("y3")});
        ASSERT_TRUE(RestaureDisquettes(QStringLiteral("A:"), cible()));
    }
    EXPECT_TRUE(vu(QStringLiteral("Cette disquette appartient à\nun autre jeu de sauvegarde !")));
    EXPECT_TRUE(vu(QStringLiteral("Vous devez insérer la disquette n°2 !")));
    EXPECT_EQ(lit(cible() + QStringLiteral("/VelmaDev.MDB")), octets(50000, 2));
}

TEST_F(ArchiveDisquettesTest, WritingRefusesAMediumAlreadyUsedByTheSetOrTooFull)
{
    files::setMediumCapacity(20000);
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), octets(30000, 4));
    // Two pieces are needed, yet three media are offered: d1 takes piece 1, is refused when
    // offered again for piece 2, and d2 completes the set. Accepting d1 twice would overwrite the
    // first piece.
    auto u = utilisateur({QStringLiteral("d1"), QStringLiteral("d1"), QStringLiteral("d2")});
    ASSERT_TRUE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    EXPECT_TRUE(vu(QStringLiteral("Cette disquette vient déjà d'être utilisée...")));
}

TEST_F(ArchiveDisquettesTest, AUsersFileIsErasedOnlyAfterConfirmation)
{
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), octets(1000, 5));
    const QString fichierUtilisateur = disquette(QStringLiteral("cle")) + QStringLiteral("/compta.xls");
    ecrit(fichierUtilisateur, QByteArrayLiteral("mes chiffres"));
    {
        // Button 2 declines the erasure, after which a new diskette is requested and the empty
        // name cancels it. The save must then fail with the user's file intact and no piece
        // written.
        auto u = utilisateur({QStringLiteral("cle"), QString()}, [](const QString&) { return 2; });
        EXPECT_FALSE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    }
    EXPECT_TRUE(vu(QStringLiteral("ne font pas partie d'une sauvegarde")));
    EXPECT_EQ(lit(fichierUtilisateur), QByteArrayLiteral("mes chiffres"));
    EXPECT_FALSE(QFileInfo::exists(disquette(QStringLiteral("cle")) + QStringLiteral("/Archivge.001")));

    vus_.clear();
    {
        // Same medium, but button 1 agrees to the erasure: the foreign file goes and the piece
        // takes its place.
        auto u = utilisateur({QStringLiteral("cle")}, [](const QString&) { return 1; });
        EXPECT_TRUE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    }
    EXPECT_FALSE(QFileInfo::exists(fichierUtilisateur));
    EXPECT_TRUE(QFileInfo::exists(disquette(QStringLiteral("cle")) + QStringLiteral("/Archivge.001")));
}

TEST_F(ArchiveDisquettesTest, TheHalfSizeReadBackCatchesASpoiltByte)
{
    // Initialises again over the setup of the fixture, with the first two switches reversed, so
    // that what has been written is read back and compared.
    InitialiseArchiveDisquettes(false, true, QStringLiteral("VelmaDev.MDB"), QStringLiteral("\\Archivge"), false);
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), octets(40000, 6));
    int blocs = 0;
    // The hook runs after a block is on the medium and before it is checked, which is the only
    // moment when damage can be slipped in. As blocks hold at most 16000 bytes, 40000 bytes give
    // at least three, so a second one exists.
    setBlockWrittenHook([&](const QString& fichier, qint64 position, qint64 longueur) {
        EXPECT_LE(longueur, 16000);
        if (++blocs != 2)
            return;
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(position + longueur / 2);
        char c = 0;
        // peek leaves the position where it is, so the write lands on the very byte that was read.
        // XOR with a nonzero value guarantees that the byte changes.
        f.peek(&c, 1);
        c = static_cast<char>(c ^ 0x5A);
        f.write(&c, 1);
    });
    auto u = utilisateur({QStringLiteral("d1")});
    EXPECT_FALSE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    EXPECT_TRUE(vu(QStringLiteral("Disquette A: inutilisable. Sauvegarde inachevée.")));
    // The spoilt piece must be removed, so that nobody can later take it for a usable backup.
    EXPECT_FALSE(QFileInfo::exists(disquette(QStringLiteral("d1")) + QStringLiteral("/Archivge.001")));
}

TEST_F(ArchiveDisquettesTest, AnUnmappedDriveOrACancelledRestoreLeavesNothingBehind)
{
    files::setMediumCapacity(20000);
    ecrit(source() + QStringLiteral("/VelmaDev.MDB"), octets(30000, 8));
    {
        auto u = utilisateur({QStringLiteral("d1"), QStringLiteral("d2")});
        ASSERT_TRUE(SauveSurDisquettes(source(), QStringLiteral("A:")));
    }
    {
        // Drive B is not mapped: its request is refused until cancelled.
        auto u = utilisateur({QStringLiteral("d1"), QString()});
        // The first request puts d1 into A, which leaves B without a folder and brings the "non
        // introduite" message; the second request is cancelled.
        EXPECT_FALSE(RestaureDisquettes(QStringLiteral("B:"), cible()));
    }
    EXPECT_TRUE(vu(QStringLiteral("Disquette non introduite ou non formatée...")));
    EXPECT_TRUE(vu(QStringLiteral("Aucun fichier à restaurer n'a été trouvé.")));

    const QString ancien = cible() + QStringLiteral("/VelmaDev.MDB");
    // A file of the same name already stands in the target folder, so the check below also covers
    // what becomes of it.
    ecrit(ancien, QByteArrayLiteral("ancien"));
    {
        // Piece 1 is restored from d1, then the request for piece 2 is cancelled. The target must
        // be absent afterwards: neither the partial file nor the former content remains.
        auto u = utilisateur({QStringLiteral("d1"), QString()});
        EXPECT_FALSE(RestaureDisquettes(QStringLiteral("A:"), cible()));
    }
    EXPECT_FALSE(QFileInfo::exists(ancien)) << "a half-restored file was left";
}

TEST(ArchiveDisquettesPieceHeaderTest, HeadersReadBackWhateverTheirFolder)
{
    struct Cas {
        QString dossier;
        QDate date;
    };
    // Folders that could upset the parsing: one with commas and a date-like part, one of 301
    // characters ending in an accented letter. The dates run from 1980 to 2026, and the full year
    // must come back.
    const QList<Cas> cas = {
        {QStringLiteral("C:\\TEMP\\"), QDate(1999, 12, 31)},
        {QStringLiteral("/tmp/a,b,12/03/04,"), QDate(2026, 1, 2)},
        {QString(300, QLatin1Char('x')) + QStringLiteral("é"), QDate(1980, 1, 1)},
    };
    for (const Cas& c : cas) {
        PieceHeader e;
        e.dossierSource = c.dossier;
        e.nomFichier = QStringLiteral("VelmaDev.MDB");
        e.date = c.date;
        e.heure = QTime(23, 59, 58);
        e.longueurTotale = 3000000;
        e.longueurMorceau = 1457000;
        const QByteArray texte = enteteComplet(e);
        // The data after the header starts with bytes that look like further fields. Parsing must
        // stop at the end of the header, and `taille` must equal its size, since that is where the
        // data begins.
        const std::optional<PieceHeader> lu = litEntete(texte + QByteArrayLiteral("\x01,02/03/04,donnees"));
        ASSERT_TRUE(lu) << c.dossier.toStdString();
        EXPECT_EQ(lu->dossierSource, c.dossier);
        EXPECT_EQ(lu->nomFichier, e.nomFichier);
        EXPECT_EQ(lu->date, c.date);
        EXPECT_EQ(lu->heure, e.heure);
        EXPECT_EQ(lu->longueurMorceau, 1457000);
        EXPECT_EQ(lu->taille, texte.size());
        EXPECT_EQ(lu->lien, QString());
    }
    // Refused headers: this one stops after the date, the next does not start with its marker at
    // the first byte, and the third claims a piece of 9 bytes for a file of 5.
    EXPECT_FALSE(litEntete(QByteArrayLiteral("<:<->:>C:\\,F,01/01/01,")));
    EXPECT_FALSE(litEntete(QByteArrayLiteral("xx<:<->:>C:\\,F,01/01/01,10:00:00,5,5,*         ")));
    EXPECT_FALSE(litEntete(QByteArrayLiteral("<:<->:>C:\\,F,01/01/01,10:00:00,5,9,*         ")));
    // The same text with equal lengths, 5 and 5, is accepted, and the padding after "*" is not
    // part of the link.
    const std::optional<PieceHeader> dernier = litEntete(QByteArrayLiteral("<:<->:>C:\\,F,01/01/01,10:00:00,5,5,*         "));
    ASSERT_TRUE(dernier);
    EXPECT_EQ(dernier->lien, QStringLiteral("*"));
}

} // namespace
