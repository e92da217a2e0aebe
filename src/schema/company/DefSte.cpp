#include "schema/Table.h"

namespace schema::company {

namespace {

// The distributor fields carry their own caption and formats: the company
// opening adds them this way to a company that lacks them.
void distributorField(TableDecl& t, const QString& name, int size, const QString& caption,
                      const QString& format)
{
    t.text(name, size).zeroLength().caption(caption).format(format).property(
        QStringLiteral("FormatSaisie"), QStringLiteral(" "));
}

} // namespace

// The company settings: one row read by most of the program.
TableDecl DefSte()
{
    TableDecl t(QStringLiteral("DefSte"));
    // Identity, sized after the entry fields of the company information form.
    t.text("RS", 30).zeroLength();
    t.text("Adr", 30).zeroLength();
    t.text("SuiteAdr", 30).zeroLength();
    t.text("CP", 10).zeroLength();
    t.text("Ville", 25).zeroLength();
    t.text("Tel", 30).zeroLength();
    t.text("Fax", 30).zeroLength();
    t.text("EMail", 50).zeroLength();
    t.text("Siret", 14).zeroLength();
    t.text("APE", 5).zeroLength();
    t.text("RegCom", 30).zeroLength();
    t.memo("note").zeroLength();
    t.text("Logo", 255).zeroLength();

    // Currency.
    t.boolean("DossierEuro");
    t.real("ValeurEuro");

    // Preferences.
    t.text("ModeCalcPVOuv", 1).zeroLength();
    t.real("FgF");
    t.real("FgMO");
    t.real("FgMat");
    t.real("Ben");
    t.boolean("RechOuvDefaut");
    t.real("RG");
    t.real("NHJ");
    t.boolean("TempsMat");
    t.boolean("StockFacture");
    t.byte("DecQte");
    t.byte("DecPU");
    t.byte("DecPTot");
    t.boolean("VisuFamArbo");
    t.text("SortieEdt", 1).zeroLength();
    t.boolean("EdtMono");
    t.boolean("TvaEnc");

    // Labels of the estimate states 0 to 9.
    for (int i = 0; i <= 9; ++i)
        t.text(QStringLiteral("EtatDevis%1").arg(i), 10).zeroLength();

    distributorField(t, QStringLiteral("CategorieCSO"), 1, QStringLiteral("Catégorie"),
                     QStringLiteral("A1;M"));
    t.fields.last().byDefault(QStringLiteral("\"N\""));
    distributorField(t, QStringLiteral("NumCptCSO"), 6, QStringLiteral("Numéro de compte"),
                     QStringLiteral("A6"));
    distributorField(t, QStringLiteral("MotPasseCSO"), 10, QStringLiteral("Mot de passe"),
                     QStringLiteral("A10"));
    return t;
}

} // namespace schema::company
