/*
 * Common ground for tests of tariff imports: SetUp prepares a company database with one supplier,
 * a folder for tariff files and default input values. A test writes its files and discounts, calls
 * run(), then checks the counters copied from the import and the rows left in the database. While
 * the fixture lives, code answers the message boxes and keeps them for inspection, and a fake
 * progress window counts the steps.
 */
#pragma once

#include "catalogues/wholesalers/FormatsGrossistes.h"
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "core/settings/Parametres.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "support/SchemaCompany.h"

#include <QDir>
#include <QFile>

#include <functional>

// The progress window of a run: counts its steps and stops the run when
// asked to at a given step.
class FakeProgress : public wholesalers::SuiviImport {
public:
    void debut(const QString&, qint64, const QString& texte, const QString& fichier) override
    {
        headings << texte;
        files << fichier;
    }
    // The counter goes up before the comparison, so stopAt = 3 refuses the third step. The default
    // of -1 matches no step and lets the run reach its end.
    bool pas(qint64) override { return ++steps != stopAt; }
    void fin() override { ++closed; }

    QStringList headings, files;
    int steps = 0;
    int stopAt = -1;
    int closed = 0;
};

// Records the messages of a run and answers them with `answer`.
class TariffMessages {
public:
    TariffMessages()
        : scope_([this](const messages::MessageRequest& r) {
              shown.append(r);
              texts << r.text();
              titles << r.title;
              return answer;
          })
    {
    }
    int answer = 1;
    QList<messages::MessageRequest> shown;
    QStringList texts;
    QStringList titles;

private:
    // Declared last, so the lists its callback fills are built before it and destroyed after it.
    // The callback holds `this`: the object must stay where it was built.
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

// A small company with supplier "F001", its tariff folder and the settings
// of the wholesalers; each test writes its tariff lines and runs one import.
class TariffTest : public SchemaCompanyTest {
protected:
    TariffTest()
        : SchemaCompanyTest({"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                             "ElementPrixAchat", "FamilleArticle", "Fournisseur", "Devis", "DevisLigne", "Facture",
                             "FactureLigne"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        QDir(dir.path()).mkpath(QStringLiteral("tarif"));
        add("Fournisseur", {{"Code", "F001"}, {"Nom", "Grossiste du Sud"}});
        wholesalers::CreeTableGrossiste(*base);
        reglages.fournisseur = QStringLiteral("F001");
        reglages.repertoire = folder();
        reglages.prixPublic = false;
        reglages.conversionOem = false;
        saisie.Fg = 10;
        saisie.Ben = 20;
        // The three values agree: 10 % and 20 % give 1.10 x 1.20 = 1.32. A test that changes one
        // rate has to set the coefficient too.
        saisie.coef = 1.32;
        societe.compteF = QStringLiteral("707000000");
        societe.compteAchatF = QStringLiteral("607000000");
    }
    void TearDown() override
    {
        setSharedSettingsPath(QString());
        SchemaCompanyTest::TearDown();
    }

    // The closing slash matters, because file() appends the bare name to this text.
    QString folder() const { return dir.filePath(QStringLiteral("tarif")) + QLatin1Char('/'); }
    // A tariff file of the folder, lines joined by CR LF, in Windows-1252.
    void file(const QString& name, const QStringList& lines)
    {
        QFile f(folder() + name);
        // A failed ASSERT leaves only this helper; the test itself goes on with the failure
        // recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines)
            f.write(l.toLatin1() + "\r\n");
    }
    // `type` is the wholesaler's key as the table holds it, closing dot included, such as
    // "HAMMEL.".
    void discount(const QString& type, const QString& famille, double remise)
    {
        add("Grossiste", {{"Type", type}, {"Famille", famille}, {"Remise", remise}});
    }

    // Runs the wholesaler's routine, or `routine` in its place.
    void run(int numero, const std::function<void(wholesalers::ImportGrossiste&)>& routine = {})
    {
        // The import takes the fixture's members, so a test changes reglages, saisie or societe
        // before calling run(). When `routine` is given, `ran` keeps its earlier value, since only
        // ImporteTarif sets it.
        wholesalers::ImportGrossiste r(*base, wholesalers::grossiste(numero), reglages, saisie, societe, progress);
        if (routine)
            routine(r);
        else
            ran = wholesalers::ImporteTarif(r);
        ecrits = r.ecrits();
        sansEmplacement = r.sansEmplacement();
        ignores = r.ignores();
    }

    QVariant article(const QString& code, const QString& field)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementArt WHERE Code = '%2'").arg(field, code));
    }
    QVariant priceRow(const QString& code, const QString& field, int numPA = 1)
    {
        // The two-argument arg() fills %1 and %2 in one pass, which leaves %3 for the price
        // number. Field and code go into the SQL as they are, so a code with an apostrophe would
        // break the query.
        return value(
            QStringLiteral("SELECT %1 FROM ElementPrixAchat WHERE CodeElem = '%2' AND NumPA = %3").arg(field, code).arg(numPA));
    }
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    // The last message as the program coded it: icon, beeps, "@" breaks.
    QString coded() const
    {
        if (messages.shown.isEmpty())
            return QString();
        const messages::MessageRequest& r = messages.shown.last();
        // Icon 0 gives "!", 1 gives "i", 2 gives "?", and a negative icon gives nothing. Icon 2
        // with one beep and the lines "A" and "B" reads "?#A@B".
        return (r.icon >= 0 ? QString(QStringLiteral("!i?").at(r.icon)) : QString()) + QString(r.beeps, QLatin1Char('#'))
            + r.lines.join(QLatin1Char('@'));
    }
    // Exactly one row is required, so a family inserted twice fails this check as well.
    bool familyExists(const QString& code) { return count("FamilleArticle", "Code = '" + code + "'") == 1; }

    wholesalers::WholesalerSettings reglages;
    wholesalers::SaisieImport saisie;
    wholesalers::ValeursSociete societe;
    FakeProgress progress;
    TariffMessages messages;
    bool ran = false;
    int ecrits = 0;
    int sansEmplacement = 0;
    int ignores = 0;
};
