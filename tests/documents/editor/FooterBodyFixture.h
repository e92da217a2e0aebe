#pragma once

#include "BodyFixture.h"

#include "core/format/Arrondit.h"

#include "documents/editor/BodyRecompute.h"
#include "documents/editor/BodySave.h"
#include "documents/editor/FooterInformation.h"

// An estimate and an invoice whose bodies hold a priced free line before
// their first section, then a section of supplies (VAT code 1, 20 %) and
// of labour and a free line (VAT code 2, 5.5 %):
//  1   " " 2 x 50    (code 1)
//  2 T "Gros oeuvre"
//  3..6  F 1 x 10    (code 1)
//  7     M 3 x 12.5  (code 2)
//  8     " " 1 x 5   (code 2)
// Net total 182.50: 140 under code 1, 42.50 under code 2. Costs are half
// the prices.
class FooterBodyFixture : public BodyFixture {
protected:
    static constexpr double kNet = 182.5;

    FooterBodyFixture()
        : BodyFixture({"Client", "FinancModeReg", "FinancModeRegLig", "FinancEcheancier", "ElementStock",
                       "ElementMvtStock"})
    {
    }

    static LigneDocument priced(QChar type, qint32 id, double qte, double pv, quint8 tva, bool euro = false)
    {
        LigneDocument l = line(type, id, QStringLiteral("Ligne %1").arg(id));
        l.Qte = qte;
        l.Tva = tva;
        const double taux = 6.55957;
        if (euro) {
            l.Prix.PvEuro = l.Prix.PvNetEuro = pv;
            l.Prix.Pv = l.Prix.PvNet = Arrondit(pv * taux, 2);
        } else {
            l.Prix.Pv = l.Prix.PvNet = pv;
            l.Prix.PvEuro = l.Prix.PvNetEuro = Arrondit(pv / taux, 2);
        }
        l.Prix.Deb = l.Prix.Pr = pv / 2; // in the currency the document keeps
        return l;
    }

    // The document's header and lines; `euro`: computed and kept in euros.
    void document(const QString& header, const QString& linesTable, const QString& code, bool euro = false,
                  const QVariantMap& extra = {})
    {
        QVariantMap h{{"Code", code},           {"Taux1", 20.0},       {"Taux2", 5.5},
                      {"TotalHT", 0.0},         {"DossierEuro", euro}, {"CalculEuro", euro},
                      {"Date", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            h.insert(it.key(), it.value());
        add(header, h);
        std::vector<LigneDocument> lignes;
        lignes.push_back(priced(u' ', 1, 2, 50, 1, euro));
        LigneDocument tranche = line(body::kSection, 2, QStringLiteral("Gros oeuvre"));
        tranche.Qte = 1;
        tranche.IdTranche = QStringLiteral("01");
        tranche.CodeElem = QStringLiteral("1");
        lignes.push_back(tranche);
        for (int i = 0; i < 4; ++i)
            lignes.push_back(priced(u'F', 3 + i, 1, 10, 1, euro));
        lignes.push_back(priced(u'M', 7, 3, 12.5, 2, euro));
        lignes.push_back(priced(u' ', 8, 1, 5, 2, euro));
        for (std::size_t i = 2; i < lignes.size(); ++i)
            lignes[i].IdTranche = QStringLiteral("01");
        addLines(linesTable, code, lignes);
    }

    // The body on a document, its section summed from its lines.
    std::unique_ptr<body::BodyDocument> openBody(const QString& type, const QString& code, bool euro = false)
    {
        auto corps = std::make_unique<body::BodyDocument>(*base, mesure, kLargeur);
        body::BodyOpening o;
        o.TypeDF = type;
        o.CodeDF = code;
        o.FlagCalcEuro = euro;
        corps->ActiveScroll(o);
        body::recomputeWholeBody(*corps);
        return corps;
    }

    // Saves as F2 does; the totals the engine computed from the stored document.
    TotauxDocument save(body::BodyDocument& corps)
    {
        body::BodySaveRequest r;
        r.quitter = true;
        const body::BodySaveResult s = body::EnregistreCorps(corps, r);
        EXPECT_TRUE(s.saved);
        return s.totaux.value_or(TotauxDocument());
    }

    double stored(const QString& table, const QString& code, const QString& column)
    {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE Code = '%3'").arg(column, table, code)).toDouble();
    }

    // The net total in the currency of calculation.
    static double net(const body::BodyDocument& corps)
    {
        const TotauxDocument t = body::DFCalcDevFac(corps);
        return corps.opening().FlagCalcEuro ? t.TotalHTEuro : t.TotalHT;
    }
};

// The figures the footer shows equal those the engine stored.
inline void expectSameFigures(const TotauxDocument& footer, const TotauxDocument& engine)
{
    constexpr double kCent = 0.001;
    EXPECT_NEAR(footer.TotalHT, engine.TotalHT, kCent);
    EXPECT_NEAR(footer.TotalHTEuro, engine.TotalHTEuro, kCent);
    EXPECT_NEAR(footer.TotalPv, engine.TotalPv, kCent);
    EXPECT_NEAR(footer.TotalDeb, engine.TotalDeb, kCent);
    EXPECT_NEAR(footer.NetBase, engine.NetBase, kCent);
    EXPECT_NEAR(footer.TotalHTNet, engine.TotalHTNet, kCent);
    EXPECT_NEAR(footer.TotalTVA, engine.TotalTVA, kCent);
    EXPECT_NEAR(footer.TotalTTC, engine.TotalTTC, kCent);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(footer.HTNet[std::size_t(i)], engine.HTNet[std::size_t(i)], kCent) << "code " << i;
        EXPECT_NEAR(footer.TVA[std::size_t(i)], engine.TVA[std::size_t(i)], kCent) << "code " << i;
    }
    EXPECT_EQ(footer.NbPostes, engine.NbPostes);
    for (int n = 0; n < footer.NbPostes; ++n)
        EXPECT_NEAR(footer.Postes[std::size_t(n)].Montant, engine.Postes[std::size_t(n)].Montant, kCent);
}
