/*
 * Parses the news file into records and writes them to the company. LitChampCso moves a shared
 * position along the line, so the order of its calls in readCsoNews is the order of the fields in
 * the file. loadCsoNews replaces the general news as a whole, but an article with no record keeps
 * the note it had.
 */
#include "distributor/CsoNews.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"

#include <QRegularExpression>

namespace distributor {

namespace {

// Only a leading "www.", with or without its scheme, goes: a "www." further
// in belongs to the path.
QString addressOf(QString address)
{
    static const QRegularExpression leadingWww(QStringLiteral("^([a-z][a-z0-9+.-]*://)?www\\."),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch www = leadingWww.match(address);
    if (www.hasMatch())
        return address.mid(www.capturedLength());
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return address.mid(7);
    return address;
}

} // namespace

QString LitChampCso(const QString& line, int& position)
{
    if (position >= line.size() || line.at(position) != QLatin1Char('"')) {
        // Moving to the end makes the later fields of the line read empty too.
        position = int(line.size());
        return QString();
    }
    const int start = position + 1;
    // A field ends at a quote followed by a semicolon, so either one alone may stand in the text:
    // "a;b";"c"; read from 0 gives a;b and leaves the position at 6.
    const int end = int(line.indexOf(QLatin1String("\";"), start));
    QString field;
    // Without that pair the rest of the line is the field, less one closing semicolon and one
    // quote.
    if (end < 0) {
        field = line.mid(start);
        if (field.endsWith(QLatin1Char(';')))
            field.chop(1);
        if (field.endsWith(QLatin1Char('"')))
            field.chop(1);
        position = int(line.size());
    } else {
        field = line.mid(start, end - start);
        position = end + 2;
    }
    return field.trimmed();
}

QList<CsoRecord> readCsoNews(const QString& content, const QString& category)
{
    QList<CsoRecord> records;
    QString text = content;
    text.replace(QChar(0), QLatin1Char(' '));
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Lets a last field written without its semicolon end like the others.
        if (!line.endsWith(QLatin1Char(';')))
            line += QLatin1Char(';');
        int at = 0;
        CsoRecord r;
        const QString kind = LitChampCso(line, at);
        if (kind == QLatin1String("G")) {
            r.kind = QLatin1Char('G');
            r.text = LitChampCso(line, at).left(255);
            r.address = addressOf(LitChampCso(line, at));
        } else if (kind == QLatin1String("A")) {
            r.kind = QLatin1Char('A');
            r.category = LitChampCso(line, at);
            r.article = LitChampCso(line, at);
            r.text = LitChampCso(line, at).left(100);
            r.address = addressOf(LitChampCso(line, at));
            // A note without a category is for every company; one marked "B" is skipped when the
            // company is "N".
            if (!r.category.isEmpty() && r.category != category.trimmed())
                continue;
        } else {
            continue;
        }
        records << r;
    }
    return records;
}

int loadCsoNews(dao::Database& company, const QList<CsoRecord>& records)
{
    int news = 0;
    dao::Transaction transaction(company);
    // Inside the transaction, so the old news are lost only if the new ones are committed.
    company.Execute(QStringLiteral("DELETE * FROM INFOGENERALCSO"));
    for (const CsoRecord& r : records) {
        if (r.kind == QLatin1Char('G')) {
            // Both values go through a single arg call, so a "%2" within the news text is not
            // taken for a placeholder. The address is cut to the size of its field.
            company.Execute(QStringLiteral("INSERT INTO InfoGeneralCSO (InfoCSO, URLCSO) VALUES (%1, %2)")
                                .arg(sqlText(r.text, QLatin1Char('\'')), sqlText(r.address.left(50), QLatin1Char('\''))));
            ++news;
        } else {
            // An unknown article code matches no row and raises no error. Notes are not part of
            // the returned count.
            company.Execute(QStringLiteral("UPDATE ElementArt SET InfoCSO = %1, URLCSO = %2 WHERE Code = %3")
                                .arg(sqlText(r.text, QLatin1Char('\'')), sqlText(r.address.left(50), QLatin1Char('\'')),
                                     sqlText(r.article, QLatin1Char('\''))));
        }
    }
    transaction.Commit();
    return news;
}

} // namespace distributor
