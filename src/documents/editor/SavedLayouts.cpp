/*
 * Keeps column layouts as text settings in the workstation's section, one key per number under a
 * prefix chosen by the document kind, with a further key for the number in use. A blank text means
 * that the number is free, and listing, allocation and deletion all rest on that test.
 * readDefaultLayout turns the chosen text into a ColumnLayout, and resets the setting to 0 when it
 * can't.
 */
#include "documents/editor/SavedLayouts.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "documents/editor/BodySettings.h"

namespace body {

namespace {

const QString kDefaultKey = QStringLiteral("Colonnage Défaut");

QString keyOf(bool devis, int numero)
{
    return settingsPrefix(devis) + QStringLiteral("Colonnage ") + QString::number(numero);
}

} // namespace

QString layoutText(bool devis, int numero)
{
    return LitParametre(stationSection(), keyOf(devis, numero));
}

void writeLayoutText(bool devis, int numero, const QString& text)
{
    EcritParametre(stationSection(), keyOf(devis, numero), text);
}

std::vector<SavedLayout> savedLayouts(bool devis)
{
    std::vector<SavedLayout> layouts;
    for (int n = 0; n < kMaxLayouts; ++n) {
        const QString text = layoutText(devis, n);
        if (!text.trimmed().isEmpty())
            layouts.push_back({n, text.section(QLatin1Char(';'), 0, 0)});
    }
    return layouts;
}

int nextFreeLayout(bool devis)
{
    for (int n = 0; n < kMaxLayouts; ++n)
        if (layoutText(devis, n).trimmed().isEmpty())
            return n;
    return -1;
}

int defaultLayoutNumber(bool devis)
{
    bool ok = false;
    const int n = LitParametre(stationSection(), settingsPrefix(devis) + kDefaultKey).trimmed().toInt(&ok);
    return ok ? n : 0;
}

void setDefaultLayoutNumber(bool devis, int numero)
{
    EcritParametre(stationSection(), settingsPrefix(devis) + kDefaultKey, QString::number(numero));
}

void writeStandardLayoutIfMissing(bool devis)
{
    if (layoutText(devis, 0).trimmed().isEmpty())
        writeLayoutText(devis, 0, kStandardLayout);
}

bool deleteLayout(bool devis, int numero)
{
    if (numero <= 0 || numero >= kMaxLayouts)
        return false;
    // Each following text is copied down one number until a blank one or the last number. With 0
    // to 5 stored, deleting 3 copies 4 to 3 and 5 to 4, and leaves n at 5.
    int n = numero;
    for (; n + 1 < kMaxLayouts; ++n) {
        const QString next = layoutText(devis, n + 1);
        if (next.trimmed().isEmpty())
            break;
        writeLayoutText(devis, n, next);
    }
    // This key holds either a text already copied down or, when nothing followed, the layout to
    // delete.
    EffaceParametre(stationSection(), keyOf(devis, n));
    setDefaultLayoutNumber(devis, 0);
    return true;
}

ColumnLayout readDefaultLayout(bool devis, bool calculEuro, int columnCount)
{
    writeStandardLayoutIfMissing(devis);
    const QString section = stationSection();
    const QString numero = LitParametre(section, settingsPrefix(devis) + kDefaultKey).trimmed();
    ColumnLayout layout;
    bool ok = false;
    // An unset number means layout 0 and gives no message by itself. The range test comes before
    // parseLayout, so the text of an invalid number is never read.
    const int n = numero.isEmpty() ? 0 : numero.toInt(&ok);
    if ((!numero.isEmpty() && (!ok || n < 0 || n >= kMaxLayouts)) || !parseLayout(layoutText(devis, n), columnCount, layout)) {
        AfficheMessage(QStringLiteral("!#Ce colonnage n'existe pas ou n'est pas correct !@Application du colonnage standard ..."),
                       QStringLiteral("Colonnage"));
        parseLayout(kStandardLayout, columnCount, layout);
        setDefaultLayoutNumber(devis, 0);
    } else {
        layout.numero = n;
    }
    // Done after both branches, so that the standard fallback gets its currency columns swapped
    // too.
    if (calculEuro)
        swapCurrencyColumns(layout);
    return layout;
}

} // namespace body
