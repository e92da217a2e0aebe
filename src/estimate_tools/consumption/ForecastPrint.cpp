/*
 * Answers the print engine's calls while an edition runs. "CODEDEVIS" moves to the next estimate
 * that has rows, refilling the work table and opening the grouping query on it. "FINFICHIER" then
 * places the query on its first row and clears the totals, and "PASSERAUSUIVANT" adds the current
 * row to them before moving on. Fields and headings are read from the current row, so they must be
 * asked for before the move.
 */
#include "estimate_tools/consumption/ForecastPrint.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "estimate_tools/consumption/ForecastFill.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"
#include "printing/engine/EditionCaller.h"

namespace consumption {

namespace {

// Told in place of an estimate code once the list is used up.
const QString kVide = QStringLiteral("_VIDE");

} // namespace

ForecastPrintAnswers::ForecastPrintAnswers(dao::Database& db, QString table, ForecastOptions options,
                                           QStringList codes, QString lettre)
    : db_(db), table_(std::move(table)), options_(options), codes_(std::move(codes)), lettre_(std::move(lettre))
{
}

// Defined here, where dao::Recordset is complete, as the unique_ptr needs it to delete the rows.
ForecastPrintAnswers::~ForecastPrintAnswers() = default;

QVariant ForecastPrintAnswers::answer(int msg, const QVariantList& arg)
{
    using namespace printing;
    switch (msg) {
    case kCallEditionStart:
        found_ = false;
        return QVariant();
    case kCallCopyStart:
        // Each copy runs through the estimates again from the first, filling the table anew.
        // found_ is left alone, since it speaks for the whole edition and decides the message at
        // its end.
        rows_.reset();
        estimate_ = -1;
        row_ = 0;
        subtotal_ = total_ = 0;
        return QVariant();
    case kCallValue:
        return value(arg.value(0).toString().trimmed().toUpper());
    case kCallHeading:
        return heading(arg.value(0).toInt());
    case kCallEditionEnd:
        if (!found_)
            AfficheMessage(QStringLiteral("i#Aucune donnée ne correspond@aux critères spécifiés."),
                           QStringLiteral("Information"));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ForecastPrintAnswers::value(const QString& demande)
{
    if (demande == QLatin1String("CODEDEVIS"))
        return nextEstimate();
    if (demande == QLatin1String("FINFICHIER"))
        return endOfRows();
    if (demande == QLatin1String("PASSERAUSUIVANT")) {
        nextRow();
        return QVariant();
    }
    // Names the engine asks for, against the query's columns. NumTranche and NumOuvrage are
    // selected only by some analyses; column() answers empty for the others.
    static const QHash<QString, QString> fields{
        {QStringLiteral("SSTRAIT"), QStringLiteral("SsTrait")},
        {QStringLiteral("FLAGSSTRAIT"), QStringLiteral("FlagSsTrait")},
        {QStringLiteral("NUMTRANCHE"), QStringLiteral("NumTranche")},
        {QStringLiteral("NUMOUVRAGE"), QStringLiteral("NumOuvrage")},
        {QStringLiteral("TYPE"), QStringLiteral("Type")},
        {QStringLiteral("CODE"), QStringLiteral("Code")},
    };
    if (const auto f = fields.constFind(demande); f != fields.constEnd())
        return column(*f);
    // The global analysis has no groups to put on separate pages, so the option is ignored there.
    if (demande == QLatin1String("1PAGE"))
        return options_.unParPage && options_.analyse != u'G';
    if (demande == QLatin1String("RUPTUREFORM"))
        return QString(options_.analyse);
    return QString();
}

// An estimate whose grouping gives no row is passed over.
QVariant ForecastPrintAnswers::nextEstimate()
{
    // The open query reads the table that is about to be emptied and refilled, so it is closed
    // first.
    rows_.reset();
    while (++estimate_ < codes_.size()) {
        const QString& code = codes_[estimate_];
        if (!fillForecastTable(db_, table_, code, labels_, &mainSuppliers_))
            continue;
        rows_ = db_.OpenRecordset(forecastQuery(options_, table_), dao::dbOpenSnapshot);
        if (rows_->Eof()) {
            rows_.reset();
            continue;
        }
        row_ = 0;
        found_ = true;
        AfficheEtat(QStringLiteral("Edition en cours ..."));
        return code;
    }
    // Holds the index at the end, so that further requests get the same answer.
    estimate_ = int(codes_.size());
    return kVide;
}

QVariant ForecastPrintAnswers::endOfRows()
{
    if (!rows_)
        return QStringLiteral("O");
    // row_ is 0 only before the first row. The query is known to have one, since nextEstimate()
    // passes over empty results, so MoveFirst() has a row to go to.
    if (row_ == 0) {
        rows_->MoveFirst();
        subtotal_ = total_ = 0;
        row_ = 1;
        return QStringLiteral("N");
    }
    // With row_ back at 0, asking again after the end starts a new pass over the same rows with
    // fresh totals.
    if (rows_->Eof()) {
        row_ = 0;
        return QStringLiteral("O");
    }
    return QStringLiteral("N");
}

void ForecastPrintAnswers::nextRow()
{
    if (!rows_ || rows_->Eof())
        return;
    // Read before MoveNext(), while the row is still current. Rows of 100 and 50 bring both totals
    // to 150.
    const double tot = column(QStringLiteral("SumTot")).toDouble();
    subtotal_ += tot;
    total_ += tot;
    rows_->MoveNext();
    ++row_;
}

// The field of the current row; empty past the last row or for a column
// the analysis does not select.
QVariant ForecastPrintAnswers::column(const QString& name) const
{
    if (!rows_ || rows_->Eof() || rows_->Bof())
        return QString();
    const dao::Fields fields = rows_->Fields();
    // Searching by name lets a column that was not selected give an empty answer instead of an
    // engine error.
    for (int i = 0; i < fields.Count(); ++i)
        if (fields[i].Name().compare(name, Qt::CaseInsensitive) == 0)
            return fields[i].Value();
    return QString();
}

QVariant ForecastPrintAnswers::heading(int numero)
{
    // Headings 1 to 8 follow this order: 1 is Type, 4 is SumTot and 8 is AvgDeb.
    static const char* const columns[] = {"Type", "Code", "Libelle", "SumTot", "SumQtt", "SsTrait", "Unite", "AvgDeb"};
    if (numero >= 1 && numero <= 8)
        return column(QString::fromLatin1(columns[numero - 1]));
    switch (numero) {
    case 9:
        return lettre_;
    case 10: {
        // Reading the subtotal clears it for the next group, so a second request before another
        // row is added gives 0. The estimate total in 11 can be read repeatedly.
        const double s = subtotal_;
        subtotal_ = 0;
        return s;
    }
    case 11:
        return total_;
    case 12:
        return groupHeading();
    default:
        return QVariant();
    }
}

QString ForecastPrintAnswers::groupHeading() const
{
    // The numbers on the current row are the keys the explosion gave the labels; an unknown number
    // gives an empty heading.
    if (options_.parTranche())
        return labels_.tranches.value(column(QStringLiteral("NumTranche")).toInt());
    if (options_.parOuvrage())
        return labels_.ouvrages.value(column(QStringLiteral("NumOuvrage")).toInt());
    if (options_.parFournisseur())
        return supplierName(column(QStringLiteral("SsTrait")).toString().trimmed());
    return QString();
}

QString ForecastPrintAnswers::supplierName(const QString& code) const
{
    if (code.isEmpty())
        return QString::fromUtf8(kDiversFournisseurs);
    const auto known = suppliers_.constFind(code);
    if (known != suppliers_.constEnd())
        return *known;
    // Stays as the answer when the query gives no row, and is remembered too, so an unknown code
    // is looked up once.
    QString nom = QString::fromUtf8(kDiversFournisseurs);
    dao::ReadRows(db_, QStringLiteral("SELECT Nom FROM Fournisseur WHERE Code = ") + sqlText(code),
                  [&](const dao::RowReader& row) { nom = row.Text(0); });
    suppliers_.insert(code, nom);
    return nom;
}

} // namespace consumption
