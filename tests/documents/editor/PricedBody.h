#pragma once

#include "core/format/Arrondit.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/engine/TotaliseBloc.h"

#include <gtest/gtest.h>

#include <vector>

// A priced body of two sections, the first with a sub-section holding a
// work and a subtotal, and a check of its headings and subtotals against a
// fresh summation by the document engine.
//  1 T "01" (1)           6     E its text          11    S "03"
//  2   F 1 x 10           7     O work x 2          12 T "04" (2)
//  3   M 2 x 20           8       F 1 x 3           13   A 1 x 100
//  4   T "02" (1.1)       9       M 2 x 4
//  5     F 1 x 5         10     F 3 x 7
class PricedBody {
public:
    PricedBody()
    {
        store.setInvariantChecks(true);
        section("01", 1);
        add(u'F', "01", 1, 10);
        add(u'M', "01", 2, 20);
        section("02", 2);
        add(u'F', "02", 1, 5);
        add(body::kText, "02", 0, 0);
        add(body::kWork, "02", 2, 0, 1);
        add(u'F', "02", 1, 3, 1);
        add(u'M', "02", 2, 4, 1);
        add(u'F', "02", 3, 7);
        LigneDocument& st = add(body::kSubtotal, "02", 0, 0);
        st.IdSsTotal = QStringLiteral("03");
        st.Libelle = QStringLiteral("Sous-total");
        store.addSection({store.count(), body::kSubtotal, 2, QString()}, QStringLiteral("03"));
        section("04", 1);
        add(u'A', "04", 1, 100);
        store.setLastId(store.count());
        body::RenumeroteTranches(store);
        body::MajTranchesEtSousTotaux(store, s);
        store.checkInvariants();
    }

    // A line priced at cost `deb` with 10 % overheads and 20 % profit, and
    // one hour of time per unit on labour.
    LigneDocument& add(QChar type, const char* tranche, double qte, double deb, quint8 nivOuv = 0)
    {
        LigneDocument l = body::LineStore::emptyRecord();
        l.NumBuf = store.count() + 1;
        l.Type = type;
        l.IdTranche = QString::fromLatin1(tranche);
        l.NivTr = level(l.IdTranche);
        l.NivOuv = nivOuv;
        l.Qte = qte;
        if (deb != 0)
            price(l, deb);
        store.append(l);
        return store.at(store.count());
    }
    static void price(LigneDocument& l, double deb)
    {
        l.Prix.Deb = deb;
        l.Prix.Fg = 10;
        l.Prix.Ben = 20;
        l.Prix.coef = 1.32;
        l.Prix.Pr = Arrondit(deb * 1.1, 2);
        l.Prix.Pv = Arrondit(deb * 1.32, 2);
        l.Prix.PvEuro = Arrondit(l.Prix.Pv / 6.55957, 2);
        l.Prix.PvNet = l.Prix.Pv;
        l.Prix.PvNetEuro = l.Prix.PvEuro;
        l.Temps = l.Type == u'M' ? 1 : 0;
    }
    const LigneDocument& at(int n) const { return store.line(n); }
    QString types() const
    {
        QString t;
        for (int i = 1; i <= store.count(); ++i)
            t += store.line(i).Type;
        return t;
    }

    body::LineStore store;
    body::RecalculSettings s;

private:
    quint8 level(const QString& code) const { return code == QLatin1String("02") ? 2 : 1; }
    void section(const char* code, quint8 niveau)
    {
        LigneDocument& t = add(body::kSection, code, 1, 0);
        t.NivTr = niveau;
        store.addSection({store.count(), body::kSection, niveau, QString()}, QString::fromLatin1(code));
    }
};

inline double sumOf(const ParType& v) { return v[0] + v[1] + v[2]; }

// Every included heading holds the engine's sums of its block, and every
// subtotal those of the lines of its group.
inline void expectFreshSums(const body::LineStore& store, int decPTot = 2)
{
    CalculationContext contexte;
    contexte.settings.DecPTot = decPTot;
    const auto expectBlock = [](const LigneDocument& tete, const TotauxBloc& t, int ligne) {
        EXPECT_NEAR(tete.Prix.Deb, sumOf(t.Deb), 1e-9) << "line " << ligne;
        EXPECT_NEAR(tete.Prix.Pr, sumOf(t.Pr), 1e-9) << "line " << ligne;
        EXPECT_NEAR(tete.Prix.Pv, sumOf(t.Pv), 1e-9) << "line " << ligne;
        EXPECT_NEAR(tete.Temps, sumOf(t.Temps), 1e-9) << "line " << ligne;
    };
    const std::vector<LigneDocument>& lignes = store.lines();
    for (int i = 1; i <= store.count(); ++i) {
        const LigneDocument& l = store.line(i);
        if (l.Drapeaux.Variante)
            continue;
        TotauxBloc t;
        if (l.Type == body::kSection) {
            TotaliseBloc(lignes, i - 1, contexte, t);
            expectBlock(l, t, i);
        } else if (l.Type == body::kSubtotal) {
            // The group under a heading of its own.
            std::vector<LigneDocument> groupe;
            for (int h = i - 1; h >= 1 && !body::isSectionOrSubtotal(store.line(h).Type); --h)
                groupe.insert(groupe.begin(), store.line(h));
            groupe.insert(groupe.begin(), blankLine());
            groupe.front().Type = body::kSection;
            TotaliseBloc(groupe, 0, contexte, t);
            expectBlock(l, t, i);
        }
    }
}
