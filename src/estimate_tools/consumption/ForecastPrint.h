#pragma once

#include "estimate_tools/consumption/ForecastFill.h"
#include "estimate_tools/consumption/ForecastLines.h"
#include "estimate_tools/consumption/ForecastQuery.h"
#include "platform/dao/Forward.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

// The answers to the print engine for the layouts of type "DEVCONSO": the
// estimates one after the other ("CODEDEVIS"), each exploded into the work
// table and grouped, then its rows ("FINFICHIER", "PASSERAUSUIVANT") with
// their fields, the group and estimate totals and the group headings.
namespace consumption {

inline constexpr auto kDiversFournisseurs = "Fournisseurs divers";

class ForecastPrintAnswers {
public:
    ForecastPrintAnswers(dao::Database& db, QString table, ForecastOptions options, QStringList codes,
                         QString lettre = QString());
    ~ForecastPrintAnswers();

    QVariant answer(int msg, const QVariantList& arg);
    bool dataFound() const { return found_; }
    // The edition is over: its query goes, the work table stays.
    void closeRows() { rows_.reset(); }

private:
    QVariant nextEstimate();
    QVariant endOfRows();
    void nextRow();
    QVariant value(const QString& demande);
    QVariant heading(int numero);
    QVariant column(const QString& name) const;
    QString groupHeading() const;
    QString supplierName(const QString& code) const;

    dao::Database& db_;
    QString table_;
    ForecastOptions options_;
    QStringList codes_;
    QString lettre_;
    std::unique_ptr<dao::Recordset> rows_;
    ForecastLabels labels_;
    MainSuppliers mainSuppliers_;
    mutable QHash<QString, QString> suppliers_;
    int estimate_ = -1;
    int row_ = 0;
    double subtotal_ = 0;
    double total_ = 0;
    bool found_ = false;
};

} // namespace consumption
