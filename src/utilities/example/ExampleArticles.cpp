/*
 * Turns the article catalogue into database rows: each variant of a stem becomes one ElementArt
 * row, with an ElementPrixAchat row for each purchase price it has. The stem's type and code
 * settle the rates and VAT code, the supplier's discount settles the net purchase price, and the
 * library's price engine works out the remaining figures. The company database must be open and
 * its settings loaded first.
 */
#include "utilities/example/ArticleCatalogue.h"
#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleParties.h"
#include "utilities/example/ExampleRows.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "library/articles/PrixArticle.h"

#include <QDateTime>

namespace example {

namespace {

// The trade discount each supplier grants on its public prices.
const double kDiscounts[] = {25, 30, 20, 15, 35, 0};

struct Rates {
    double fg;
    double ben;
};

// Any letter other than M or A, F included, falls to the default pair, so a supply gets Fg 12 and
// Ben 15.
Rates ratesOf(char type)
{
    switch (type) {
    case 'M':
        return {35, 12};
    case 'A':
        return {10, 10};
    default:
        return {12, 15};
    }
}

// Insulation earns the reduced rate, the rest the renovation rate.
int vatCodeOf(const ArticleStem& s)
{
    const QString code = QString::fromLatin1(s.code);
    // The stem's code is compared whole, before a suffix is joined, so all variants of a stem
    // share one VAT code.
    return code == QLatin1String("LDV") || code == QLatin1String("LDR") || code == QLatin1String("DOUB") ? 1 : 2;
}

// Stores one purchase price and returns its rounded net. The discount is a percentage: 80 at 25
// gives 80 * 0.75 = 60. The supplier is an index into supplierCodes(), so -1 must be ruled out by
// the caller.
double writeSupplierPrice(const QString& article, int numPA, int supplier, const QString& ref, double publicPrice,
                          double discount, int decPU)
{
    const double net = Arrondit(publicPrice * (1 - discount / 100), decPU);
    addRow(QStringLiteral("ElementPrixAchat"), {{QStringLiteral("CodeElem"), article},
                                                {QStringLiteral("NumPA"), numPA},
                                                {QStringLiteral("CodeFour"), supplierCodes().at(supplier)},
                                                {QStringLiteral("RefElemFour"), ref},
                                                {QStringLiteral("PAPublic"), publicPrice},
                                                {QStringLiteral("RemiseFour"), discount},
                                                {QStringLiteral("PaNet"), net}});
    return net;
}

} // namespace

void writeArticles()
{
    const int decPU = decimalSettings().unitPriceDecimals;
    const QDateTime updated(QDate(2026, 1, 5), QTime(0, 0));
    int serial = 0;
    for (const ArticleStem& s : articleCatalogue()) {
        for (const ArticleStem::Variant& v : s.variants) {
            // Counts variants across the whole catalogue, not within a stem: inserting one shifts
            // the references after it and which supplies get a second source.
            ++serial;
            const QString code = QString::fromLatin1(s.code) + QString::fromLatin1(v.suffix);
            const QString libelle = QString::fromUtf8(s.libelle) + QString::fromUtf8(v.libelle);
            const Rates r = ratesOf(s.type);
            PrixArticle p;
            p.Fg = r.fg;
            p.Ben = r.ben;
            p.CodeTva = vatCodeOf(s);
            // Stands as the purchase price of an article without supplier; otherwise the
            // discounted net replaces it below.
            p.PA = v.prix;
            QString fournisseur;
            if (s.supplier >= 0) {
                // The number stays between 1000 and 9999: serial 1 gives 1037, serial 244 gives
                // 9028 % 9000 + 1000 = 1028.
                const QString ref = QStringLiteral("R%1-%2").arg(s.supplier + 1).arg(serial * 37 % 9000 + 1000);
                p.PA = writeSupplierPrice(code, 1, s.supplier, ref, v.prix, kDiscounts[s.supplier], decPU);
                fournisseur = supplierCodes().at(s.supplier);
                // Every third supply has a second, dearer source.
                if (s.type == 'F' && serial % 3 == 0) {
                    // The next supplier, wrapping within the first five: index 4 leads to 0. It is
                    // never the main one.
                    const int other = (s.supplier + 1) % 5;
                    // For supplier 0 and a price of 100, the main net is 75 and this one 108 *
                    // 0.85 = 91.80. The returned net is dropped, as the article keeps price number
                    // 1.
                    writeSupplierPrice(code, 2, other, QStringLiteral("X%1").arg(serial + 4000), v.prix * 1.08,
                                       kDiscounts[other] / 2, decPU);
                }
            }
            CalculeCoefficientArticle(p, false);
            // Must follow the final PA, Fg, Ben and coefficient, and come before the row below
            // reads Pr and Pv.
            CalculePrixArticle(p, decPU);
            addRow(QStringLiteral("ElementArt"), {{QStringLiteral("Code"), code},
                                                  {QStringLiteral("Type"), QString(QLatin1Char(s.type))},
                                                  {QStringLiteral("libellestd"), libelle},
                                                  {QStringLiteral("Libelle"), libelle.left(50)},
                                                  {QStringLiteral("LibelleTec"), libelle},
                                                  {QStringLiteral("PA"), p.PA},
                                                  {QStringLiteral("NumPA"), fournisseur.isEmpty() ? 0 : 1},
                                                  {QStringLiteral("CodeFour"), fournisseur},
                                                  {QStringLiteral("Fg"), p.Fg},
                                                  {QStringLiteral("Pr"), p.Pr},
                                                  {QStringLiteral("Ben"), p.Ben},
                                                  {QStringLiteral("coef"), p.coef},
                                                  {QStringLiteral("Pv"), p.Pv},
                                                  {QStringLiteral("CodeTva"), p.CodeTva},
                                                  {QStringLiteral("Famille"), QString::fromLatin1(s.family)},
                                                  {QStringLiteral("Unite"), QString::fromLatin1(s.unite)},
                                                  {QStringLiteral("DateDernMAJ"), updated}});
        }
    }
}

} // namespace example
