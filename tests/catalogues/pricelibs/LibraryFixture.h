#pragma once

#include "catalogues/pricelibs/ImportBiblio.h"
#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "platform/files/TextCodec.h"
#include "support/SchemaCompany.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The progress window of a run: records its phases and stops the run at
// the given step.
class LibraryProgress : public wholesalers::SuiviImport {
public:
    void debut(const QString& titre, qint64 total, const QString& texte, const QString& fichier) override
    {
        // One entry is added to each of the four lists per call, so the same index describes the
        // same phase in all of them.
        titles << titre;
        totals << total;
        phases << texte;
        files << fichier;
    }
    // Returns false on the call whose number equals stopAt, which asks the import to stop. With
    // stopAt at 1 the very first call stops it; the default of -1 is not reached, because steps
    // counts up from 0.
    bool pas(qint64) override { return ++steps != stopAt; }
    // Counts the closings, so a test can check that the window is closed exactly once.
    void fin() override { ++closed; }

    QStringList titles, phases, files;
    QList<qint64> totals;
    int steps = 0;
    int stopAt = -1;
    int closed = 0;
};

// Records the messages shown and answers `answer`.
class LibraryMessages {
public:
    // The responder captures this object, so it must stay at the same address for as long as the
    // responder is installed.
    LibraryMessages()
        : scope_([this](const messages::MessageRequest& r) {
              texts << r.text();
              titles << r.title;
              QStringList captions;
              for (const messages::MessageButton& b : r.buttons)
                  captions << b.caption;
              // The captions of one message are joined with semicolons, which keeps one entry per
              // message as in texts and titles.
              buttons << captions.join(QLatin1Char(';'));
              return answer;
          })
    {
    }
    // Read when a message is shown, so a test may change it between two messages.
    int answer = 1;
    QStringList texts, titles, buttons;

private:
    // Declared last so that it is destroyed first: the lists its callback fills outlive it.
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

// A small company with supplier "F001" and a library folder.
class LibraryTest : public SchemaCompanyTest {
protected:
    // The tables named here are the ones the tests may fill or query; a test that needs another
    // has to add it to the list.
    LibraryTest()
        : SchemaCompanyTest({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                             "ElementPrixAchat", "FamilleArticle", "FamilleOuvrage", "Fournisseur", "DefSte"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // Works priced with their own rates, as the libraries expect.
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"ModeCalcPVOuv", "D"}, {"DecQte", 3}, {"DecPU", 2}, {"DecPTot", 2}});
        // Must come after the DefSte row is added, since the parameters are loaded from the
        // company's data.
        ChargeParametresSociete();
        QDir(dir.path()).mkpath(QStringLiteral("biblio"));
        add("Fournisseur", {{"Code", "F001"}, {"Nom", "Négoce du Sud"}});
        saisie.titre = QStringLiteral("Interface Essai");
        saisie.biblio = QStringLiteral("Essai");
        saisie.reglages.repertoire = folder();
        // Library and company both use euros here, so prices are stored unconverted unless a test
        // changes one of the two.
        saisie.reglages.biblioEuro = true;
        // These rates differ from the company's own, set below, so that an expected value shows
        // which set was used: 20 for labour overheads comes from the form, 6 would come from the
        // company.
        saisie.taux = {10, 20, 30, 10};
        societe.euro = true;
        societe.decPU = 2;
        societe.decQte = 3;
        societe.codeTva = 1;
        societe.compteF = QStringLiteral("707100");
        societe.compteAchatF = QStringLiteral("607100");
        societe.compteMO = QStringLiteral("707200");
        societe.compteMat = QStringLiteral("707300");
        societe.taux = {5, 6, 7, 8};
    }

    void TearDown() override
    {
        // The loaded parameters live outside the fixture, so they are reset before the company
        // goes away and do not leak into the next test.
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    // The final slash is needed because file names are appended directly to the result.
    QString folder() const { return dir.filePath(QStringLiteral("biblio")) + QLatin1Char('/'); }
    // A file of the library folder, CR LF lines, in the DOS code page.
    void file(const QString& name, const QStringList& lines)
    {
        // Opening for writing empties an existing file, which lets a test replace one written by
        // SetUp.
        QFile f(folder() + name);
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines)
            f.write(files::toOem(l) + "\r\n");
    }
    // Batiprix lot 03 and its MATERIAUX marker: its header (labour at 30.00, overheads 1.10, profit 1.20) and two works.
    void batiprixLot03()
    {
        file(QStringLiteral("BATIPRIX.DBF"), {});
        // W1 uses A1 and W2 uses A2 and A1, so A1 is shared between the two works.
        file(QStringLiteral("01OUV03.ASC"),
             {"\"03\",\"Maçonnerie\",\"30.00\",\"1.10\",\"1.20\"",
              "\"W1\",\"Mur en parpaings\",\"M2\",\"A1\",\"2.5\",\"MO\",\"0.8\",\"PV\",\"99\"",
              "\"W2\",\"Enduit\",\"M2\",\"A2\",\"1\",\"A1\",\"0.5\""});
        // A3 is listed here but no work of the lot refers to it.
        file(QStringLiteral("01MATER.ASC"),
             {"\"A1\",\"Parpaing creux\",\"U\",\"20.00\"", "\"A2\",\"Enduit ciment\",\"KG\",\"3.00\"",
              "\"A3\",\"Jamais utilisé\",\"U\",\"5.00\""});
        // The first row has no work code and only names the lot; the second places W1 under a
        // heading. W2 has no row.
        file(QStringLiteral("01SOM03.ASC"), {"\"03000000\",\"\",\"Maçonnerie\"", "\"03010000\",\"W1\",\"Murs\""});
    }
    // A file in the Windows code page, under a folder of the library folder.
    void fileAnsi(const QString& name, const QStringList& lines)
    {
        const QString path = folder() + name;
        // The name may contain a subfolder, which has to exist before the file can be opened;
        // file() above does not create one.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines)
            f.write(files::toWindows1252(l) + "\r\n");
    }
    std::unique_ptr<pricelibs::ImportBiblio> run()
    {
        return std::make_unique<pricelibs::ImportBiblio>(*base, saisie, societe, progress);
    }

    QVariant article(const QString& code, const QString& field)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementArt WHERE Code = '%2'").arg(field, code));
    }
    QVariant work(const QString& code, const QString& field)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementOuv WHERE Code = '%2'").arg(field, code));
    }
    // Without a condition the whole table is counted, including rows that SetUp added.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    // Gives one "code=quantity" text per component, in line order, so a test can compare content
    // and order at once. Whole quantities print without decimals, as in "ART2=1".
    QStringList components(const QString& work)
    {
        QStringList found;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = '%1' ORDER BY NumLig").arg(work),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(1).Value().toString();
        return found;
    }

    pricelibs::SaisieBiblio saisie;
    pricelibs::SocieteBiblio societe;
    LibraryProgress progress;
    LibraryMessages messages;
};
