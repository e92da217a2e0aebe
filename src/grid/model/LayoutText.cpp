/*
 * Converts saved layout texts to lists and numbers and back, with "//" between items. Column and
 * field lists are read leniently, dropping unusable items, while one bad part rejects a whole
 * environment. Lists are written with a trailing separator, which reading skips; the environment
 * has none, since an extra empty part would get it rejected.
 */
#include "grid/model/LayoutText.h"

namespace grid::layout {

namespace {

const QString kSep = QStringLiteral("//");

QStringList items(const QString& text)
{
    QStringList out;
    for (const QString& item : text.trimmed().split(kSep))
        if (!item.trimmed().isEmpty())
            out << item.trimmed();
    return out;
}

} // namespace

QList<Entry> parseColonnes(const QString& champsScroll)
{
    QList<Entry> out;
    for (const QString& item : items(champsScroll)) {
        // The last "@" splits, so "A@B@80" gives "A@B" and 80. An item without "@" or without an
        // identifier is dropped, and a width that is not a number becomes 0.
        const qsizetype at = item.lastIndexOf(QLatin1Char('@'));
        if (at <= 0)
            continue;
        out.append({item.left(at), item.mid(at + 1).toInt()});
    }
    return out;
}

QStringList parseComplement(const QString& champsCompl)
{
    return items(champsCompl);
}

QString colonnesText(const QList<Entry>& entries)
{
    QString out;
    for (const Entry& e : entries)
        out += e.identifiant + QLatin1Char('@') + QString::number(e.largeur) + kSep;
    return out;
}

QString complementText(const QStringList& identifiants)
{
    QString out;
    for (const QString& id : identifiants)
        out += id + kSep;
    return out;
}

QString stored(const QString& text)
{
    // items() trims the space, so it reads back as an empty list.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

std::optional<Environment> parseEnvironment(const QString& text)
{
    const QStringList parts = text.trimmed().split(kSep);
    if (parts.size() < 4 || parts.size() > 6)
        return std::nullopt;
    QList<int> n;
    for (const QString& p : parts) {
        bool ok = false;
        n << p.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    Environment env;
    env.formHeightTwips = n[0];
    env.formWidthTwips = n[1];
    env.surfaceHeight = n[2];
    env.surfaceWidth = n[3];
    if (n.size() > 4)
        env.usableWidth = n[4];
    if (n.size() > 5)
        env.surfaceTop = n[5];
    return env;
}

QString environmentText(const Environment& env)
{
    // Height goes before width, in the order parseEnvironment reads.
    return QStringList{QString::number(env.formHeightTwips), QString::number(env.formWidthTwips),
                       QString::number(env.surfaceHeight), QString::number(env.surfaceWidth),
                       QString::number(env.usableWidth), QString::number(env.surfaceTop)}
        .join(kSep);
}

} // namespace grid::layout
