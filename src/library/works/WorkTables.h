#pragma once

#include "library/works/TypeSums.h"

#include "platform/dao/Recordset.h"

#include <QHash>
#include <QVector>
#include <QString>

#include <memory>

namespace works {

// The tables a work is priced from, each a clone of the caller's recordset
// or opened here: works and articles on "Code", lines on "OuvLig".
struct WorkTables {
    WorkTables(dao::Recordset* ouvrages, dao::Recordset* articles, dao::Recordset* composantes);
    // A second cursor on the lines, for the lines of a sub-work.
    dao::Recordset& subLines();
    // Reads every article once, for a pass over many works: their prices
    // are then read from memory (the articles do not change meanwhile).
    void keepArticles();

    struct Article {
        int type = -1;
        double PA = 0;
        double Pr = 0;
        double Pv = 0;
    };
    // The article of the code, from memory or from its table; false when none.
    bool article(const QString& code, Article& found);

    struct Line {
        QString component;
        double quantite = 0;
    };
    // The lines of a work, in order.
    QVector<Line> linesOf(const QString& code, bool subWork);

    std::unique_ptr<dao::Recordset> works;
    std::unique_ptr<dao::Recordset> articles;
    std::unique_ptr<dao::Recordset> lines;

private:
    std::unique_ptr<dao::Recordset> subLines_;
    QHash<QString, Article> kept_;
    bool keeping_ = false;
};

// A clone of `given` or the company's table, on `index`, with optimistic locking.
std::unique_ptr<dao::Recordset> cloneOrOpen(dao::Recordset* given, const QString& table, const QString& index);

// Both with the tables: the sums of a work's lines (articles only: the
// sums of a sub-work), and its pricing written to its row (0 when written
// or when there is no such work, 1 when the write failed, reported).
TypeSums componentSums(WorkTables& t, const QString& code, bool articlesOnly, const Decimals& d);
int priceWork(WorkTables& t, const QString& code);

} // namespace works
