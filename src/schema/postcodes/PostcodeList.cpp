/*
 * Turns a JSON postcode list into rows for table Cedex. readPostcodeList() loads the file and
 * hands its bytes to postcodeRows(), which checks and shortens the entries, gathers them in a set
 * and only then builds rows. A bad entry throws, so a caller gets the whole list or nothing.
 */
#include "schema/postcodes/PostcodeList.h"

#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <set>
#include <utility>

namespace schema::postcodes {

namespace {

constexpr int kInvalidList = 3001;
constexpr int kFileNotFound = 53;

// Paris, Lyon and Marseille are listed by arrondissement; a letter is
// addressed to the town.
QString withoutArrondissement(const QString& name)
{
    // "Lyon 3e Arrondissement" gives "Lyon"; a name without such an ending comes back unchanged.
    static const QRegularExpression arrondissement(QStringLiteral("^(.+) \\d+(?:er|e) Arrondissement$"));
    const QRegularExpressionMatch m = arrondissement.match(name);
    return m.hasMatch() ? m.captured(1) : name;
}

// Five digits, as every French postcode is.
bool isPostcode(const QString& code)
{
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    return fiveDigits.match(code).hasMatch();
}

[[noreturn]] void refuse(const QString& why)
{
    throw runtime::RuntimeError(kInvalidList, QStringLiteral("Liste des codes postaux invalide : ") + why);
}

} // namespace

QList<Row> postcodeRows(const QByteArray& json, int townSize)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(error.errorString());
    if (!doc.isArray())
        refuse(QStringLiteral("not an array"));
    // The set removes duplicates and sorts at once. Pairs can become equal only after shortening,
    // so they are compared in their final form.
    std::set<std::pair<QString, QString>> pairs;
    const QJsonArray entries = doc.array();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An entry that is not an object becomes an empty one, whose missing postcode then fails
        // the check below.
        const QJsonObject entry = entries.at(i).toObject();
        const QString code = entry.value(QLatin1String("codePostal")).toString();
        // The arrondissement must go before the cut: "Marseille 13e Arrondissement" has 28
        // characters, and cut to 25 it would no longer match the pattern.
        const QString town =
            withoutArrondissement(entry.value(QLatin1String("nomCommune")).toString().trimmed()).left(townSize);
        if (!isPostcode(code) || town.isEmpty())
            refuse(QStringLiteral("entry %1").arg(i));
        pairs.emplace(code, town);
    }
    QList<Row> rows;
    rows.reserve(static_cast<qsizetype>(pairs.size()));
    for (const auto& [code, town] : pairs)
        rows.append({{QStringLiteral("CP"), code}, {QStringLiteral("Ville"), town}});
    return rows;
}

QList<Row> readPostcodeList(const QString& path, int townSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(kFileNotFound, path);
    return postcodeRows(file.readAll(), townSize);
}

} // namespace schema::postcodes
