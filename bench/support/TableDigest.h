#pragma once

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

namespace bench {

// A digest of the rows of each table, in the order of all their columns:
// two files with the same digest hold the same tables. An entry that is a
// SELECT stands for its rows: the columns both sides write, when one side
// leaves others as they were.
QByteArray tablesDigest(const QString& path, std::initializer_list<QString> tables);

// Keeps the digest one side of a pair left and says whether it matches the
// other side's, when that one has run already (true when not yet). False
// marks the run failed.
bool sameTablesAsOtherSide(benchmark::State& state, const std::string& pair, const std::string& side,
                           const QByteArray& digest);

} // namespace bench
