/*
 * Gives the forecast tests a company database with fixed settings, articles and suppliers, and a
 * way to write estimates into it. SetUp saves the shared settings before changing them and
 * TearDown puts them back, so a test may alter them too. The static builders return plain
 * LigneDocument values that can be wrapped in one another and listed. No line reaches the database
 * until estimate stores the list, in order.
 */
#pragma once

#include "core/settings/DocumentSettings.h"
#include "documents/engine/LigneDocument.h"
#include "documents/engine/LineRow.h"
#include "estimate_tools/consumption/ForecastLines.h"
#include "support/SchemaCompany.h"

#include <QDate>

#include <vector>

// A company in francs (6.55957 francs for one euro, unit prices to 2
// decimals) with a small library, its suppliers and estimates built line by
// line by each test. Link with documents_engine.
class ForecastTest : public SchemaCompanyTest {
protected:
    // Derived fixtures name in `more` the tables they need beyond these six.
    explicit ForecastTest(const QStringList& more = {})
        : SchemaCompanyTest(QStringList{"DefSte", "Devis", "DevisLigne", "ElementArt", "ElementPrixAchat", "Fournisseur"}
                            + more)
    {
    }

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // A full copy, so restoring it also undoes settings that a test changes itself, such as
        // DecQte.
        saved = documentSettings();
        documentSettings().DossierEuro = false;
        documentSettings().TauxEuro = 6.55957;
        documentSettings().DecPU = 2;
        // BRIQUE buys from its second price, at "TERRE"; CIMENT has no
        // purchase price of its own.
        add(QStringLiteral("ElementArt"), {{"Code", "BRIQUE"}, {"Type", "F"}, {"PA", 2.0}, {"NumPA", 2}});
        add(QStringLiteral("ElementArt"), {{"Code", "CIMENT"}, {"Type", "F"}, {"PA", 10.0}});
        // Price 1 leads to AUTRE, so taking the first price rather than the one numbered by NumPA
        // gives a wrong supplier.
        add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "BRIQUE"}, {"NumPA", 1}, {"CodeFour", "AUTRE"}});
        add(QStringLiteral("ElementPrixAchat"), {{"CodeElem", "BRIQUE"}, {"NumPA", 2}, {"CodeFour", "TERRE"}});
        add(QStringLiteral("Fournisseur"), {{"Code", "TERRE"}, {"Nom", "Terres cuites du Midi"}});
        add(QStringLiteral("Fournisseur"), {{"Code", "SOUSTR"}, {"Nom", "Maçonnerie Sous-traitée"}});
    }
    void TearDown() override
    {
        documentSettings() = saved;
        SchemaCompanyTest::TearDown();
    }

    // Lines are numbered from 1 in list order, which matters because a section or work applies to
    // the lines after it. An empty list leaves a header without lines.
    void estimate(const QString& code, const std::vector<LigneDocument>& lignes, bool euro = false)
    {
        add(QStringLiteral("Devis"), {{"Code", code}, {"Date", QDate(2026, 3, 2)}, {"Nom", "Client " + code},
                                      {"DossierEuro", euro}, {"CalculEuro", euro}});
        auto rs = base->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int numero = 1;
        for (const LigneDocument& l : lignes) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }

    static LigneDocument section(double qte, const char* libelle, quint8 niveau = 1, const char* id = "01")
    {
        LigneDocument l;
        l.Type = QLatin1Char('T');
        l.NivTr = niveau;
        l.IdTranche = QString::fromLatin1(id);
        l.Libelle = QString::fromUtf8(libelle);
        l.Qte = qte;
        return l;
    }
    static LigneDocument work(double qte, const char* libelle, QChar type = QLatin1Char('O'))
    {
        LigneDocument l;
        l.Type = type;
        // 'O' gives a work at level 1 and 'o' a sub-work at level 2, whose article lines then need
        // nivOuv 2.
        l.NivOuv = type == u'O' ? 1 : 2;
        l.Libelle = QString::fromUtf8(libelle);
        l.Qte = qte;
        return l;
    }
    // An article line: a supply, or labour ("M") and equipment ("A") with
    // their time.
    static LigneDocument article(const char* code, double qte, double deb, quint8 nivOuv = 0,
                                 QChar type = QLatin1Char('F'), double temps = 0)
    {
        LigneDocument l;
        l.Type = type;
        l.NivOuv = nivOuv;
        l.CodeElem = QString::fromLatin1(code);
        l.Libelle = QStringLiteral("Article ") + l.CodeElem;
        l.Unite = QStringLiteral("u");
        l.Qte = qte;
        l.Temps = temps;
        l.Prix.Deb = deb;
        return l;
    }
    // Takes its line by value, as the two helpers below do, so calls can be nested, as in
    // variant(work(1, "Mur")).
    static LigneDocument variant(LigneDocument l)
    {
        l.Drapeaux.Variante = true;
        return l;
    }
    static LigneDocument atLevel(quint8 nivTr, LigneDocument l)
    {
        l.NivTr = nivTr;
        return l;
    }
    // On a section or work this makes its content subcontracted; on an article line it only names
    // the supplier.
    static LigneDocument supplied(LigneDocument l, const char* fournisseur)
    {
        l.FourSsTrait = QString::fromLatin1(fournisseur);
        return l;
    }

    DocumentSettings saved;
};
