// The fields of one line of a document.
#include "documents/printvalues/Fields.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/StoredDocument.h"
#include "documents/printvalues/CacheEdition.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "core/format/Numbers.h"

#include <algorithm>

namespace printvalues {

namespace {

// The line is the one the edition keeps: its fields are asked one after
// the other, and a copy for each would cost more than the figure.
struct LineFigures {
    // Refers to a line held elsewhere: it must stay in place as long as these figures are used.
    const LigneDocument& line;
    double qty = 0;
    // In percent: 20 stands for 20 %.
    double rate = 0;
    double ttcFranc = 0;        // unit price including VAT on PvNet
    double ttcEuro = 0;         // on PvNetEuro
};

// The header must stand on `code` when its rates are not kept yet: they are read from the current
// record once, then reused for the other fields of that document.
LineFigures figuresOf(dao::Recordset& entetes, const LigneDocument& line, const QString& code)
{
    CacheEdition& cache = cacheEdition();
    if (cache.ratesCode != code) {
        cache.rates = readHeaderRates(entetes);
        cache.ratesCode = code;
    }
    LineFigures f{line};
    // A line of type S counts as a quantity of one, whatever quantity it stores.
    f.qty = f.line.Type == QLatin1Char('S') ? 1.0 : f.line.Qte;
    // Any other rate number leaves the rate at 0, and the price including VAT is then the net
    // price, rounded.
    if (f.line.Tva >= 1 && f.line.Tva <= 5)
        f.rate = cache.rates[f.line.Tva];
    const int pu = documentSettings().DecPU;
    // The unit price is rounded to the decimals of unit prices before a quantity multiplies it.
    // With two decimals, 10.55 net at 20 % gives 12.66, and a quantity of 3 is then taken on
    // 12.66.
    f.ttcFranc = Arrondit(f.line.Prix.PvNet * (1 + f.rate / 100), pu);
    f.ttcEuro = Arrondit(f.line.Prix.PvNetEuro * (1 + f.rate / 100), pu);
    return f;
}

// The case of the name is ignored; -1 means the row has no such column.
int columnNamed(const dao::RowReader& row, QLatin1StringView name)
{
    for (int i = 0; i < row.Count(); ++i)
        if (row.Name(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The lines of `code` in the table `lignes` reads, in one query: walking
// the table's index costs a read for each line. The key range runs from the
// code to the code padded with blanks to the column's size, so the index
// still serves.
DocumentLines readLines(dao::Recordset& lignes, const QString& code)
{
    DocumentLines lines;
    // Set before the database is checked, so that an empty result is also recognised as this
    // document's and is not read again for the next field.
    lines.of = code;
    const auto base = companyDatabase();
    if (!base)
        return lines;
    const QString wanted = code.trimmed();
    const qsizetype size = lignes.Fields(QStringLiteral("Code")).Size();
    // At least one blank is added, even to a code that fills the column. With a size of 10, a code
    // of 4 characters gets 6 blanks.
    const QString padded = wanted + QString(std::max<qsizetype>(size - wanted.size(), 1), u' ');
    std::optional<LineColumns> columns;
    int codeAt = -1;
    int numberAt = -1;
    const QByteArray exact = wanted.toUtf8();
    // In the index's order: a sort of the lines would cost more than their read.
    const QString sql = QStringLiteral("PARAMETERS [pDe] Text, [pA] Text; SELECT * FROM [%1]"
                                       " WHERE [Code] >= [pDe] AND [Code] <= [pA] ORDER BY [Code], [NumLig]")
                            .arg(lignes.Name());
    dao::ReadRows(*base, sql,
                  [&](const dao::RowReader& row) {
                      // The column positions are looked up on the first row and serve for the rest
                      // of the query.
                      if (!columns) {
                          columns.emplace(row);
                          codeAt = columnNamed(row, QLatin1StringView("Code"));
                          numberAt = columnNamed(row, QLatin1StringView("NumLig"));
                      }
                      if (codeAt < 0 || numberAt < 0)
                          return;
                      QByteArrayView stored;
                      // The key range alone does not settle a match. The stored bytes are compared
                      // first, which spares building a string for an exact match; a code stored
                      // differently, with padding for instance, is left to sameDocumentCode.
                      if (!(row.Utf8(codeAt, stored) && stored == exact) && !sameDocumentCode(row.Text(codeAt), wanted))
                          return;
                      LigneDocument l;
                      columns->read(row, l);
                      const qint32 number = row.Int(numberAt);
                      // A line without a positive identity can be found by its number only. NumBuf
                      // is read here, before the line is moved into the map.
                      if (l.NumBuf > 0)
                          lines.numberOfId.insert(l.NumBuf, number);
                      lines.byNumber.insert(number, std::move(l));
                  },
                  {wanted, padded});
    return lines;
}

// One slot holds one document. Asking for another code replaces its lines, and pointers taken from
// the slot before that no longer hold.
const DocumentLines& linesOf(std::optional<DocumentLines>& kept, dao::Recordset& lignes, const QString& code)
{
    if (!kept || kept->of != code)
        kept = readLines(lignes, code);
    return *kept;
}

// The same line of the invoice before this one in its progress chain: a
// line added to this invoice moves the others, not their identity.
const LigneDocument* previousLine(dao::Recordset& entetes, dao::Recordset& lignes, int ligne,
                                  const LigneDocument& current)
{
    // Read from the header's current record, which must therefore be the invoice being printed.
    const QString previous = readColumn(entetes, QStringLiteral("FacPrec"), QString()).toString().trimmed();
    if (previous.isEmpty())
        return nullptr;
    const DocumentLines& lines = linesOf(cacheEdition().previousLines, lignes, previous);
    int number = ligne;
    if (current.NumBuf > 0) {
        const auto id = lines.numberOfId.constFind(current.NumBuf);
        // The identity is absent from the previous invoice, so there is no earlier line; falling
        // back on the number would give the figures of an unrelated one.
        if (id == lines.numberOfId.cend())
            return nullptr;
        number = *id;
    }
    const auto found = lines.byNumber.constFind(number);
    return found == lines.byNumber.cend() ? nullptr : &*found;
}

QString firstWord(const QString& text)
{
    return text.trimmed().section(QLatin1Char(' '), 0, 0);
}

// Rows are separated by CR LF and cells by tabs: column 1 of "a\tb\r\nc\td" is "b\r\nd". A row
// without that cell gives an empty one, so the columns stay aligned with one another.
QString column(const QString& rows, int n)
{
    QStringList out;
    for (const QString& row : rows.split(QStringLiteral("\r\n")))
        out << row.section(QLatin1Char('\t'), n, n);
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

// The pointer leads into the edition's cache and holds until the lines of another document are
// asked for or the cache is cleared.
const LigneDocument* documentLine(dao::Recordset& lignes, const QString& code, int ligne)
{
    const DocumentLines& lines = linesOf(cacheEdition().lines, lignes, code);
    const auto found = lines.byNumber.constFind(ligne);
    return found == lines.byNumber.cend() ? nullptr : &*found;
}

// Many figures come in three forms: on the franc price, on the euro price, and in the document's
// own currency as `money` tells. An unknown field number gives an empty QVariant.
QVariant lineField(dao::Recordset& entetes, dao::Recordset& lignes, const Money& money, int champ,
                   const QString& code, int ligne, const LigneDocument& line)
{
    const LineFigures f = figuresOf(entetes, line, code);
    const LinePrices& p = f.line.Prix;
    const int dec = money.decimals;
    const double q = f.qty;
    // Also the base of the margin in field 9: a net price of 200 with a cost price of 150 gives 25
    // %. A net price of 0 gives an empty value instead of a division by zero.
    const double net = money.euro ? p.PvNetEuro : p.PvNet;
    const double ttc = money.euro ? f.ttcEuro : f.ttcFranc;
    // VAT is the difference of the two rounded totals, so that net plus VAT matches the printed
    // total. For 3 units at 1.11 net and 1.33 with VAT, it is 3.99 - 3.33 = 0.66.
    const auto vat = [&](double unitTtc, double unitNet) {
        return Arrondit(q * unitTtc, dec) - Arrondit(q * unitNet, dec);
    };
    // These rows are the ones nextMeasuredRow took last. If they belong to another line, fields 69
    // to 72 give an empty text or 0 rather than that line's figures.
    const MeasuredRows& rows = cacheEdition().measured;
    const bool rowsOfLine = rows.line == ligne;
    switch (champ) {
    case 1: return f.rate;
    case 2: return f.ttcFranc - p.PvNet;
    case 60: return f.ttcEuro - p.PvNetEuro;
    case 217: return ttc - net;
    case 3: return f.ttcFranc;
    case 61: return f.ttcEuro;
    case 218: return ttc;
    case 4: return Arrondit(q * p.Deb, dec);
    case 5: return Arrondit(q * p.Pr, dec);
    case 6: return Arrondit(q * p.PvNet, dec);
    case 62: return Arrondit(q * p.PvNetEuro, dec);
    case 219: return Arrondit(q * net, dec);
    case 7: return vat(f.ttcFranc, p.PvNet);
    case 63: return vat(f.ttcEuro, p.PvNetEuro);
    case 220: return vat(ttc, net);
    case 8: return Arrondit(q * f.ttcFranc, dec);
    case 64: return Arrondit(q * f.ttcEuro, dec);
    case 221: return Arrondit(q * ttc, dec);
    // The cost price is kept in the document's currency: so is the price
    // the margin is taken on.
    case 9: return net == 0 ? QVariant() : QVariant(Arrondit((net - p.Pr) / net * 100, 2));
    case 10: return firstWord(f.line.FormuleMetre);
    case 11: return column(f.line.ResultatMetre, 0);
    case 67: return column(f.line.ResultatMetre, 1);
    case 68: return column(f.line.ResultatMetre, 2);
    case 69: return rowsOfLine ? rows.current[0] : QString();
    case 70:
    case 71:
    // Fields 70 to 72 fall on places 1 to 3 of the current row; place 0 is field 69.
    case 72: return rowsOfLine ? ConvertitNombre(rows.current[std::size_t(champ - 69)]) : 0.0;
    case 215: return money.euro ? p.PvEuro : p.Pv;
    case 216: return net;
    default: break;
    }
    // Fields of the same line in the previous invoice. They are tested apart so that the other
    // document's lines are read only when one of these is asked for.
    if (champ == 210 || champ == 211 || champ == 213 || champ == 65 || champ == 223 || champ == 212 || champ == 66
        || champ == 224) {
        const LigneDocument* before = previousLine(entetes, lignes, ligne, f.line);
        if (!before)
            return QVariant();
        const LinePrices& b = before->Prix;
        switch (champ) {
        case 210: return before->Qte;
        case 211: return b.PvNet;
        case 213: return before->Avt;
        case 65: return b.PvNetEuro;
        case 223: return b.PvNet;
        // The printed document's currency chooses the price here, whereas 66 and 224 are fixed to
        // the euro and franc prices.
        case 212: return Arrondit(before->Qte * (money.euro ? b.PvNetEuro : b.PvNet), dec);
        case 66: return Arrondit(before->Qte * b.PvNetEuro, dec);
        case 224: return Arrondit(before->Qte * b.PvNet, dec);
        default: break;
        }
    }
    return QVariant();
}

} // namespace printvalues
