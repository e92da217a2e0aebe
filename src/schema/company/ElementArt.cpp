#include "schema/Table.h"

namespace schema::company {

// Articles of the library: supplies ("F"), labour ("M") and equipment
// ("A"), with the chain of their prices and their accounts per VAT code.
TableDecl ElementArt()
{
    TableDecl t(QStringLiteral("ElementArt"));
    t.caption(QStringLiteral("Articles"));
    t.text("Code", 20).isRequired().caption("Code").format("A20 Car=M RCH");
    t.text("Type", 1).zeroLength().caption("Type");
    t.memo("libellestd").zeroLength().caption("Libellé");
    t.text("Libelle", 50).zeroLength().caption("Libellé");
    t.memo("LibelleTec").zeroLength().caption("Libellé technique");
    t.memo("note").zeroLength().caption("Note");
    t.real("PA").caption("Déboursé sec");
    t.integer("NumPA");
    t.text("CodeFour", 8).zeroLength().caption("Fournisseur");
    t.real("Fg").caption("Frais généraux");
    t.real("Pr").caption("Prix de revient");
    t.real("Ben").caption("Bénéfice");
    t.real("coef").caption("Coef. multiplicateur");
    t.real("Pv").caption("Prix de vente H.T.");
    t.byte("CodeTva").caption("Code TVA");
    t.text("Famille", 16).zeroLength().caption("Famille");
    t.text("MotCle", 20).zeroLength().caption("Mot clé");
    t.text("Unite", 3).zeroLength().caption("Unité");
    // Accounts have nine characters: those of the article's own VAT code,
    // then one pair per VAT code 0 to 5.
    t.text("CompteVente", 9).zeroLength().caption("Compte de vente");
    t.text("CompteAchat", 9).zeroLength().caption("Compte d'achat");
    for (int code = 0; code <= 5; ++code) {
        t.text(QStringLiteral("CompteVenteTva%1").arg(code), 9).zeroLength();
        t.text(QStringLiteral("CompteAchatTva%1").arg(code), 9).zeroLength();
    }
    t.text("Info", 30).zeroLength().caption("Information");
    t.text("SuiteInfo", 30).zeroLength().caption("Suite information");
    t.date("DateDernMAJ").caption("Date de mise à jour");
    t.text("MotifMAJ", 20).zeroLength().caption("Motif de mise à jour");
    t.memo("InfoCSO").zeroLength();
    t.text("URLCSO", 255).zeroLength();
    t.text("Biblio", 30).zeroLength().caption("Bibliothèque d'origine");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    t.index("Famille", "Famille;Code");
    t.index("TypeCode", "Type;Code");
    return t;
}

} // namespace schema::company
