#pragma once

#include "UpdateFixture.h"

// The estimates of UpdateTest with the cement "CIMENT" in D1 (inside the
// work MUR) and twice in D2 (outside works, suppliers LAFARGE and AUTRE2);
// D3, in euros, holds a brick line, a cement line, a free line and a work
// line both carrying the code CIMENT, and the work's brick component.
// The library adds:
//  CIMENT2  the replacement cement: main supplier VICAT, LAFARGE has a
//           price for it too;
//  CIMENTB  a cement at another VAT code; POSE a labour article; both
//           used by no line.
class ReplacementTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        add("ElementArt", {{"Code", "CIMENT2"}, {"Type", "F"}, {"LibelleStd", "Ciment prompt 25 kg"},
                           {"Libelle", "Ciment prompt"}, {"Unite", "SAC"}, {"CompteVente", "706300"}, {"CodeTva", 1},
                           {"Fg", 15.0}, {"Ben", 40.0}, {"PA", 12.0}, {"NumPA", 2}});
        add("ElementPrixAchat", {{"CodeElem", "CIMENT2"}, {"NumPA", 1}, {"CodeFour", "LAFARGE"}, {"PaNet", 10.5}});
        add("ElementPrixAchat", {{"CodeElem", "CIMENT2"}, {"NumPA", 2}, {"CodeFour", "VICAT"}, {"PaNet", 11.8}});
        add("ElementArt", {{"Code", "CIMENTB"}, {"Type", "F"}, {"Libelle", "Ciment blanc"}, {"CodeTva", 2}, {"PA", 14.0}});
        add("ElementArt", {{"Code", "POSE"}, {"Type", "M"}, {"Libelle", "Pose"}, {"CodeTva", 1}, {"PA", 30.0}});

        base->Execute(QStringLiteral("DELETE FROM DevisLigne WHERE Code = 'D3'"));
        LigneDocument libre;
        libre.CodeElem = QStringLiteral("CIMENT");
        libre.Libelle = QStringLiteral("Ciment fourni par le client");
        libre.Qte = 1;
        LigneDocument ouvrage = work("CIMENT", 2);
        ouvrage.Libelle = QStringLiteral("Chape ciment");
        LigneDocument ciment = article("CIMENT", 5, 1.5, 0);
        ciment.FourSsTrait = QStringLiteral("LAFARGE");
        lines("D3", {article("BRIQUE", 10, 0.2, 0), ciment, libre, ouvrage, article("BRIQUE", 3, 0.2, 1)});
        ActualiseLignesDocument(*base, QStringLiteral("DevisLigne"), QStringLiteral("D3"), 1, {}, true, true);
        total("D3");
    }

    // The totals stored in the estimate's header.
    estimateupdate::Totaux stored(const char* code)
    {
        return {header(code, "TotalDeb"), header(code, "TotalPR"), header(code, "TotalHTNet"), header(code, "TotalTVA"),
                header(code, "TotalTTC")};
    }
};
