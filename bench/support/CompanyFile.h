#pragma once

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

namespace bench {

// A company file in a temporary folder holding some tables of the company
// schema, empty and closed: the benchmark fills it its own way.
struct CompanyFile {
    explicit CompanyFile(std::initializer_list<const char*> tables);

    QTemporaryDir dir;
    QString path;
};

} // namespace bench
