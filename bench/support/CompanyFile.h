#pragma once

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

namespace bench {

// A company file in a temporary folder holding some tables of the company
// schema, empty and closed: the benchmark fills it its own way.
struct CompanyFile {
    explicit CompanyFile(std::initializer_list<const char*> tables);

    // Keeps the file as it is now, closed, for each side of a pair that
    // writes to start from (backToStart), so that their tables compare.
    void keepAsStart() const;
    void backToStart() const;

    QTemporaryDir dir;
    QString path;
};

} // namespace bench
