/*
 * Turns a layout item into the text it prints, in three layers. blockValue calls itemValue and
 * converts runtime errors into a marker or a stopped edition. itemValue decides between nothing,
 * an accumulated statistic and the plain value, which rawValue computes from the item's kind and
 * then formats. Failures are passed on through stop_, with an empty string as the value.
 */
#include "core/messages/AfficheMessage.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/ItemValues.h"
#include "printing/engine/PrintEngine.h"

// The value each data item prints.
namespace printing {

QString PrintEngine::itemValue(int i)
{
    const LayoutItem& item = layout_.items[i];
    if (item.valueFlags & kPrintEmpty)
        return QString();
    if (item.valueFlags & kStatistics) {
        // An item flagged for statistics but without an aggregate falls through to its plain
        // value.
        for (const Aggregate& a : std::as_const(aggregates_))
            if (a.item == i)
                return item.kind == kItemHeading || item.kind == kItemObjectField
                           ? resolver().formatItem(*this, i, a.value)
                           : resolver().format(a.value, item.format);
    }
    return rawValue(i);
}

QString PrintEngine::blockValue(int i)
{
    try {
        return itemValue(i);
    } catch (const runtime::RuntimeError& e) {
        // No current record, or a field the list does not have.
        if (e.number() == 3021 || e.number() == 3265)
            return QStringLiteral("???");
        // A type mismatch is reported even when stop_ is already set; other errors are reported
        // only while it is not, which avoids a second message after the first failure.
        if (e.number() == 13)
            AfficheMessage(QStringLiteral("!#Une erreur est survenue lors de l'exécution d'une formule.@"
                                          "Vérifiez le nom des opérandes utilisées..."),
                           QStringLiteral("Erreur"));
        else if (!stop_)
            AfficheMessage(QStringLiteral("!#ImprBlocDirect : ") + QString::number(e.number()) + QStringLiteral(" (")
                               + e.description() + QStringLiteral(")"),
                           QStringLiteral("Erreur"));
        stop_ = true;
        return QString();
    }
}

QString PrintEngine::rawValue(int i)
{
    const LayoutItem& item = layout_.items[i];
    if (item.kind == kItemHeading)
        return resolver().formatItem(*this, i, resolver().heading(*this, i));
    if (item.kind == kItemObjectField)
        return resolver().formatItem(*this, i, resolver().objectField(*this, i));
    QString format = item.format;
    // The marker is matched without regard to case or surrounding spaces, and the format is then
    // asked for by the item's heading.
    if (format.trimmed().compare(QStringLiteral("{AUTO}"), Qt::CaseInsensitive) == 0)
        format = callForm(kCallAutoFormat, {QString(), item.heading}).toString();
    QVariant value;
    switch (item.kind) {
    case kItemFormula: {
        const std::optional<QVariant> v = language() ? language()->evaluate(item.expression) : QVariant();
        // No result means the evaluation failed and stops the edition. Without a language the
        // result is present but invalid, so printing goes on.
        if (!v) {
            stop_ = true;
            return QString();
        }
        value = *v;
        break;
    }
    case kItemText: {
        QString out;
        const QString& t = item.text;
        qsizetype at = 0;
        // Replaces each bracketed name by its value. In "Page [no]." the bracket opens at 5 and
        // closes at 8: "Page " is copied, "no" is looked up, and the scan resumes at 9 with the
        // full stop.
        while (at < t.size()) {
            const qsizetype open = t.indexOf(QLatin1Char('['), at);
            const qsizetype close = open < 0 ? -1 : t.indexOf(QLatin1Char(']'), open);
            // An opening bracket that is never closed is ordinary text, copied with all that
            // follows it.
            if (close < 0) {
                out += t.mid(at);
                break;
            }
            out += t.mid(at, open - at);
            out += resolver().named(*this, t.mid(open + 1, close - open - 1)).toString();
            at = close + 1;
        }
        value = out;
        break;
    }
    default:
        value = item.text;
    }
    return resolver().format(value, format);
}

} // namespace printing
