/*
 * Describes the fields of a line's information by index: caption, entry format, value cell, frame
 * and currency. The rows of kFields and the index tests in the functions below form one numbering,
 * so a field cannot be moved in one place alone. recapCells gives a recap entry the same cell
 * values as a document line, which lets the same cell numbers serve both.
 */
#include "documents/sidefigures/LineInformation.h"

#include "core/format/Arrondit.h"

#include <array>

namespace body {

namespace {

constexpr const char* kUnitPrice = "N8.P AFF=0: Plg=0->";
constexpr const char* kOverhead = "N3.4 AFF=0: Plg=0->999.9999";
constexpr const char* kProfit = "N3.4 AFF=0: Plg=-999.9999->999.9999";

struct Field {
    const char* caption;
    const char* format;
    int cell; // 0: the sale price, -1: its other currency
};

// A row's position is its field index. Rows 0 to 6 and 7 to 14 repeat captions because they belong
// to two frames: the first has a single overhead rate in cell 6, the second splits it over cells
// 29 to 31.
const std::array<Field, kInfoFields> kFields{{
    {"Déboursé:", kUnitPrice, 5},
    {"Frais Généraux:", kOverhead, 6},
    {"Prix de revient:", kUnitPrice, 7},
    {"Bénéfice:", kProfit, 8},
    {"Coef. multiplicateur:", "N3.6 AFF=0: Plg=0->", 9},
    {"Prix de vente :", kUnitPrice, 0},
    {"Soit :", kUnitPrice, -1},
    {"Déboursé:", kUnitPrice, 5},
    {"F.G. Fourniture:", kOverhead, 29},
    {"F.G. M.O.:", kOverhead, 30},
    {"F.G. Matériel:", kOverhead, 31},
    {"Prix de revient:", kUnitPrice, 7},
    {"Bénéfice:", kProfit, 8},
    {"Prix de vente :", kUnitPrice, 0},
    {"Soit:", kUnitPrice, -1},
    {"Marge :", "N2.2 AFF=0: Plg=->99.99", 17},
    {"TVA:", "", 19},
    {"Temps:", "N8.2 AFF=0: Plg=0->", 18},
    {"Unité:", "A3 Car=m ", 4},
    {"Compte:", "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=7[0-9]*", 21},
    {"Fournisseur:", "A8 Car=M RCH Sel=-1 ", 20},
    {"Quantité &origine:", "N6.Q AFF=0: Plg=0->", 23},
    {"&P.V. origine:", kUnitPrice, 24},
    {"Avancement:", "N3.2 AFF=0: Plg=0->999.99", 25},
    {"Quantité:", "N6.Q AFF=0: Plg=0->", 14},
    {"Montant Net :", "N8.T AFF=0: Plg=0->", 15},
}};

bool valid(int index) { return index >= 0 && index < kInfoFields; }

} // namespace

// The sale price and its counterpart swap cells with the file's currency: in euro, field 5 reads
// cell 11 and field 6 cell 10; otherwise 10 and 11. Field 25 moves from cell 15 to 16 in euro. An
// index out of range gives 0.
int infoCell(int index, bool dossierEuro)
{
    if (!valid(index))
        return 0;
    const int cell = kFields[std::size_t(index)].cell;
    if (cell == 0)
        return dossierEuro ? 11 : 10;
    if (cell == -1)
        return dossierEuro ? 10 : 11;
    if (index == 25)
        return dossierEuro ? 16 : 15;
    return cell;
}

QString infoCaption(int index) { return valid(index) ? QString::fromUtf8(kFields[std::size_t(index)].caption) : QString(); }

QString infoEntryFormat(int index, const QString& formatTva)
{
    // The VAT row has an empty format in the table, since its format comes from the caller.
    if (index == kInfoVat)
        return formatTva;
    return valid(index) ? QString::fromLatin1(kFields[std::size_t(index)].format) : QString();
}

// There is no range check: a negative index gives frame 0 and one past the last field gives 4.
int infoFrame(int index)
{
    if (index <= 6)
        return 0;
    if (index <= 14)
        return 1;
    if (index <= 20)
        return 2;
    if (index <= 23)
        return 3;
    return 4;
}

bool infoShowsBlock(QChar type) { return type == u'T' || type == u'O' || type == u'o'; }

// A blank type counts as 'F'. Types outside both groups give a null QChar, which supplierCaption
// words as "Sous-traitant:".
QChar supplierKind(QChar type)
{
    if (infoShowsBlock(type))
        return u'O';
    if (type == u'F' || type == u' ')
        return u'F';
    return {};
}

QString supplierCaption(QChar kind)
{
    return kind == u'F' ? QStringLiteral("Fournisseur:") : QStringLiteral("Sous-traitant:");
}

// A designation of 40 characters gives its first 30 followed by "...]"; a blank one adds no
// brackets at all.
QString infoTitleSuffix(const QString& designation)
{
    const QString d = designation.trimmed();
    if (d.isEmpty())
        return {};
    if (d.size() < 30)
        return QLatin1Char('[') + d + QLatin1Char(']');
    return QLatin1Char('[') + d.left(30) + QStringLiteral("...]");
}

// Margin as a percentage of the sale price: 200 sold at a cost of 150 gives 25, and a cost above
// the price gives a negative figure. A zero price gives 0 instead of dividing by it.
double infoMargin(double pv, double pr) { return pv != 0 ? Arrondit((pv - pr) / pv * 100, 2) : 0; }

QString infoCurrency(int index, bool dossierEuro, bool calculEuroOrigine)
{
    const auto name = [](bool euro) { return euro ? QStringLiteral("Eur") : QStringLiteral("FrF"); };
    switch (index) {
    case 0:
    case 2:
    case 5:
    case 7:
    case 11:
    case 13:
    case 25:
        return name(dossierEuro);
    case 6:
    case 14:
        return name(!dossierEuro);
    // The original price follows its own currency flag, whatever the file's currency.
    case 22:
        return name(calculEuroOrigine);
    default:
        return {};
    }
}

// Copies the entry into a temporary line of type 'T', so that ValeursCellules computes its cells
// as for a document line. Members not set here keep their defaults.
CellValues recapCells(const RecapEntry& e, const CellContext& contexte)
{
    LigneDocument l;
    l.Type = u'T';
    l.CodeElem = e.reference;
    l.Libelle = e.designation;
    l.Qte = e.qte;
    l.Prix = e.prix;
    l.Temps = e.temps;
    l.Avt = e.avt;
    return ValeursCellules(l, contexte);
}

// For the whole document the fields stop at the supplier, or at field 23, the progress, when
// avancement is set.
int lastInfoField(bool wholeDocument, bool avancement)
{
    if (!wholeDocument)
        return kInfoQuantity;
    return avancement ? 23 : kInfoSupplier;
}

} // namespace body
