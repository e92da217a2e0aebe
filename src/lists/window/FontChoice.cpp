/*
 * Asks for a list font and keeps it as four text settings: name, size, bold and italic.
 * storedListFont() rebuilds the font from what storeListFont() wrote, and an empty name counts as
 * no stored font.
 */
#include "lists/window/FontChoice.h"

#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"

#include <QFontDialog>

namespace lists {

namespace {
const QString kSection = QStringLiteral("Listes");
}

std::optional<QFont> chooseFont(const QFont& current, QWidget* parent)
{
    if (const auto answer = modal::Seam<FontRequest>::ask({current}))
        return *answer;
    if (modal::serverMode())
        return std::nullopt;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QFont> storedListFont()
{
    const QString name = LitParametre(kSection, QStringLiteral("FontName")).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    QFont font(name);
    bool ok = false;
    const double size = LitParametre(kSection, QStringLiteral("FontSize")).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && size > 0)
        font.setPointSizeF(size);
    font.setBold(settingIsTrue(LitParametre(kSection, QStringLiteral("FontBold"))));
    font.setItalic(settingIsTrue(LitParametre(kSection, QStringLiteral("FontItalic"))));
    return font;
}

void storeListFont(const QFont& font)
{
    EcritParametre(kSection, QStringLiteral("FontName"), font.family());
    // pointSizeF() is -1 for a font sized in pixels; reading that back falls under the ignored
    // sizes.
    EcritParametre(kSection, QStringLiteral("FontSize"), QString::number(font.pointSizeF()));
    EcritParametre(kSection, QStringLiteral("FontBold"), font.bold() ? QStringLiteral("Vrai") : QStringLiteral("Faux"));
    EcritParametre(kSection, QStringLiteral("FontItalic"), font.italic() ? QStringLiteral("Vrai") : QStringLiteral("Faux"));
}

} // namespace lists
