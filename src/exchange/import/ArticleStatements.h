#pragma once

#include "exchange/import/CatalogueImport.h"

#include "core/tables/FieldLimits.h"
#include "platform/dao/Forward.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

namespace dao {
class RowLookup;
class RowReader;
class RowUpdater;
class RowWriter;
} // namespace dao

// The article model's reads and writes through statements prepared once
// for the run: the seeks of a row as look-ups by key, the article, its
// supplier price and its stock row bound and written in one statement each.
// Values are converted, checked and refused as the table recordsets' Edit,
// AddNew, SetValue and EnregistreModif convert, check and refuse them.
class ArticleStatements {
public:
    ArticleStatements(dao::Database& base, const CatalogueImport& c);
    ~ArticleStatements();

    // The seeks; a failure is reported as ChercheCle reports it and finds
    // nothing. The article's and the price's stored values are kept for the row.
    bool article(const QString& code);
    bool price(const QString& four, const QString& code);
    bool slotTaken(const QString& code, int numPA);
    bool stock(const QString& code);
    bool supplier(const QString& code);
    bool family(const QString& code);
    bool inWork(const QString& code);

    // A field of the article or of the price found last, as the recordset
    // gives it.
    QVariant stored(const QString& field) const;
    QVariant storedPrice(const QString& field) const;

    // The article of the row: new, or the one found last.
    void start(bool found);
    // A value of a catalogue line: RuntimeError when it cannot be converted
    // to its field, as SetValue throws it.
    void setLine(const LigneImport& l, const QVariant& value);
    // A value of the follow-up, a text cut to its field.
    void set(const QString& field, const QVariant& value);
    // What the row set last, else what the article holds.
    QVariant current(const QString& field) const;
    // EnregistreModif of the article: 0 when written; a value its field
    // refuses goes to `fault`.
    int save(std::optional<RangeFault>* fault);

    // The supplier price of the row: a new one in `slot`, or the one found
    // last; saved as EnregistreModif saves, reported.
    void startPrice(bool found, int slot);
    void setPrice(const QString& field, const QVariant& value);
    bool savePrice();
    // A new stock row, saved and reported the same way.
    bool addStock(const QString& code, double pamp);

    // The row was left before its save: nothing of it stays bound.
    void cancel();

private:
    struct Pending;
    struct Lookups;
    void openWriters();
    int column(const QString& field) const;
    bool seek(dao::RowLookup& lookup, const QStringList& keys, int numPA = -1,
              QVector<QVariant>* row = nullptr, QHash<QString, int>* names = nullptr);

    dao::Database& base_;
    FieldLimits articleLimits_, priceLimits_, stockLimits_;
    QStringList columns_;          // the article's, for both its writers
    QHash<QString, int> columnOf_;  // name, and lower-case name, to column
    std::unique_ptr<Lookups> look_;
    std::unique_ptr<dao::RowWriter> newArticle_, newPrice_, newStock_;
    std::unique_ptr<dao::RowUpdater> article_, price_;
    std::unique_ptr<Pending> row_, priceRow_;
    QVector<QVariant> stored_, storedPrice_;
    QHash<QString, int> storedNames_, priceNames_;  // lower-case name to column
    QString storedCode_, priceCode_;
};
