/*
 * Writes the key sequence of a menu entry as text and parses such text back into its parts.
 */
#include "shell/menus/ReturnSequence.h"

#include "shell/menus/MenuTree.h"

#include <QRegularExpression>

namespace menus {

QString returnSequence(const QString& array, int index, const VisibleEntry& visible)
{
    const MenuArray* a = findArray(array);
    if (!a || a->prefix.isEmpty())
        return QString();
    // With everything visible, QuotDev index 2 has only entry 0 above it, because separator 1 is
    // not counted, and gives "%(Q)D{DOWN 1}". An empty visible function counts hidden entries too.
    int above = 0;
    for (const MenuEntry* e : entriesOf(array)) {
        if (e->index >= index)
            break;
        if (!e->isSeparator() && (!visible || visible(e->array, e->index)))
            ++above;
    }
    return a->prefix + QStringLiteral("{DOWN ") + QString::number(above) + QLatin1Char('}');
}

SequenceMenu litSequence(const QString& sequence)
{
    static const QRegularExpression pattern(
        QStringLiteral("^%\\((\\w)\\)(\\w*)(?:\\{DOWN (\\d+)\\})?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(sequence.trimmed());
    SequenceMenu s;
    if (!m.hasMatch())
        return s;
    s.top = m.captured(1).at(0).toUpper();
    s.letters = m.captured(2).toUpper();
    // Without a step, as in "%(Q)D", down keeps its -1, which differs from an explicit 0.
    if (m.hasCaptured(3) && !m.captured(3).isEmpty())
        s.down = m.captured(3).toInt();
    return s;
}

} // namespace menus
