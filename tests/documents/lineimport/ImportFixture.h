/*
 * Gives the import tests a company database and a folder of files to read, with helpers that add
 * library articles and works and set the company's rates. SetUp() and TearDown() bracket each
 * test, because the line clipboard and the settings live outside the fixture and would carry over.
 * A test adds its data, writes its files and hands recordPaste() to an import; the callback copies
 * what the clipboard held so that the test can inspect it afterwards.
 */
#pragma once

#include "support/SchemaCompany.h"

#include "company/settings/ParametresSociete.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodySurvey.h"
#include "documents/engine/PressePapierLignes.h"

#include <QFile>
#include <QStringList>

#include <vector>

// A company with its library, its estimates and its settings; files are
// written into its folder.
class ImportTest : public SchemaCompanyTest {
protected:
    ImportTest()
        : SchemaCompanyTest(QStringList{"DefSte", "ElementArt", "ElementOuv", "ElementCompo", "ElementPrixAchat", "Devis",
                                        "DevisLigne", "OuvrageRecalcul"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("DefSte", {{"RS", "Bâtiments Moreau"}});
        // mode() runs an UPDATE, so the DefSte row has to exist first.
        mode(QStringLiteral("D"));
        PressePapierLignes().clear();
    }
    void TearDown() override
    {
        PressePapierLignes().clear();
        resetCompanyParameters();
        documentSettings() = DocumentSettings();
        SchemaCompanyTest::TearDown();
    }

    // The company's work mode; its amounts in francs unless `euro`.
    void mode(const QString& m, bool euro = false)
    {
        base->Execute(QStringLiteral("UPDATE DefSte SET ModeCalcPVOuv = '%1', FgF = 10, FgMO = 20, FgMat = 30, Ben = 15, "
                                     "DecQte = 2, DecPU = 2, DecPTot = 2")
                          .arg(m));
        // Reloads the parameters from the row just updated; without this the code under test could
        // go on with the earlier rates.
        ChargeParametresSociete();
        documentSettings().DossierEuro = euro;
        documentSettings().TauxEuro = 6.55957;
        documentSettings().DecPU = 2;
    }

    void article(const QString& code, const QString& type, double pa, double fg, double pv, const QVariantMap& more = {})
    {
        QVariantMap v{{"Code", code}, {"Type", type}, {"PA", pa}, {"Fg", fg}, {"Pv", pv}, {"coef", 1.5},
                      {"Unite", "U"}, {"libellestd", "Article " + code}, {"CompteVente", "706100"}, {"CodeTva", 2}};
        // Keys in `more` replace the defaults above, as QMap::insert() does for a key present in
        // both maps.
        v.insert(more);
        add("ElementArt", v);
    }
    void work(const QString& code, const QStringList& compos, const QVariantMap& more = {})
    {
        QVariantMap v{{"Code", code}, {"libellestd", "Ouvrage " + code}, {"Unite", "M2"}, {"FgF", 5}, {"FgMO", 6},
                      {"FgMat", 7}, {"Ben", 8}, {"CodeTva", 1}};
        v.insert(more);
        add("ElementOuv", v);
        int n = 1;
        // The quantity is computed after n++ has run, since a braced list is evaluated from left
        // to right: component 1 gets 2 × 0.5 = 1, component 2 gets 1.5.
        for (const QString& c : compos)
            add("ElementCompo", {{"CodeOuv", code}, {"NumLig", n++}, {"CodeCompo", c}, {"Quantite", n * 0.5}});
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // What the paste received.
    std::vector<LigneDocument> pasted;
    bool pastedEuro = false;
    // Assigns rather than appends, so after several calls only the last paste remains. A false
    // result plays a body that refuses the lines.
    std::function<bool()> recordPaste(bool accepted = true)
    {
        return [this, accepted] {
            pasted = PressePapierLignes().lignes;
            pastedEuro = PressePapierLignes().euro;
            return accepted;
        };
    }
};

// A calculator that upper-cases the formula and counts its lines.
class RecordingSurvey : public body::BodySurvey {
public:
    void InitFormules(bool, bool) override {}
    void DecQtt(int) override {}
    void Calcule(const QString& formule, bool, bool) override { formule_ = formule; }
    void ForceQuantite(const QString&, double) override {}
    QString Formules() const override { return formule_.toUpper(); }
    QString Resultats() const override { return QStringLiteral("%1 lignes").arg(formule_.count(QLatin1Char('\n')) + 1); }
    // Far from the quantities in the tests' files, so a line that took the calculator's figure
    // would show.
    double Qtt() const override { return 999; }

private:
    QString formule_;
};
