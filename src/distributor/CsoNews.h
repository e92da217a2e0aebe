#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

// The distributor's news file `InfoCSO.dat`: general news ("G") for the
// news window and article notes ("A") written onto the library articles.
namespace distributor {

// The next double-quoted field of `line` from `position`, which moves past
// it; a field that does not start with a double quote reads empty, with
// the rest of the line.
QString LitChampCso(const QString& line, int& position);

struct CsoRecord {
    QChar kind;        // 'G' or 'A'
    QString category;
    QString article;
    QString text;      // 255 characters at most for 'G', 100 for 'A'
    QString address;   // without its "http://" or what leads up to "www."
};

// The records of the file's text that apply to the company's category;
// other kinds and unreadable lines are left out.
QList<CsoRecord> readCsoNews(const QString& content, const QString& category);

// Empties `InfoGeneralCSO`, adds the general news and writes the notes of
// the articles that exist, in one transaction. The number of news rows.
int loadCsoNews(dao::Database& company, const QList<CsoRecord>& records);

} // namespace distributor
