#include "lists/print/ListLayout.h"

#include "core/messages/AfficheMessage.h"

#include <QStringList>

namespace lists {

namespace {

using printing::Zone;

constexpr int kMaxWidth = 700;
constexpr int kSeparatorWidth = 4;
const QString kFrame = QStringLiteral("SYS_CADRECOL");
const QString kTitle = QStringLiteral("SYS_TITRECOL");
const QString kValue = QStringLiteral("SYS_VALEURCOL");
const QString kSeparator = QStringLiteral("SYS_SEPARCOL");
const QString kRightOfFrame = QStringLiteral("SYS_DROITECADRECOL");

QString script(const QString& variable, const QString& indent, const QString& lastEnd)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("PageDef \"HautPage...BasPage\"") + crlf + variable + QStringLiteral(" = Liste Courante") + crlf
        + QStringLiteral("Pour Chaque ") + variable + crlf + indent + QStringLiteral("Imprimer Détail") + crlf
        + QStringLiteral("Boucler") + lastEnd;
}

Zone zone(int kind, const QString& name, int left, int top, int right, int bottom)
{
    Zone z;
    z.kind = kind;
    z.name = name;
    z.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    return z;
}

const Zone* find(const QList<Zone>& zones, const QString& name)
{
    for (const Zone& z : zones)
        if (z.name == name)
            return &z;
    return nullptr;
}

} // namespace

QString listVariable(const QString& nomVue)
{
    QString variable;
    for (const QString& word : nomVue.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString part = word.left(3).toLower();
        variable += part.left(1).toUpper() + part.mid(1);
    }
    // The standard view has no name to make one from.
    return variable.isEmpty() ? QStringLiteral("Liste") : variable;
}

printing::Layout builtInLayout(const QString& nomVue)
{
    printing::Layout l;
    l.sections = {{QStringLiteral("HautPage"), QStringLiteral("HP"), 70},
                  {QStringLiteral("Détail"), QStringLiteral("D"), 90},
                  {QStringLiteral("BasPage"), QStringLiteral("BP"), 140}};
    Zone title = zone(printing::kZoneLabel, QString(), 10, 10, 310, 29);
    title.text = nomVue;
    title.fontSize = 14;
    Zone band = zone(printing::kZoneFrame, kFrame, 10, 50, 10, 68);
    band.fill = 12632256;
    l.zones = {title,
               zone(printing::kZoneFrame, kFrame, 10, 50, 10, 100),
               band,
               zone(printing::kZoneLabel, kTitle, 15, 52, 15, 68),
               zone(printing::kZoneField, kValue, 15, 72, 15, 89),
               zone(printing::kZoneLine, kSeparator, 0, 48, 0, 102)};
    return l;
}

printing::Layout viewLayout(const QString& nomVue, const QList<ListColumn>& colonnes,
                             const std::optional<printing::Layout>& modele)
{
    const QString variable = listVariable(nomVue);
    printing::Layout l;
    int leftMargin = 5;
    int rightMargin = 5;
    if (modele && find(modele->zones, kValue)) {
        l = *modele;
        l.script = script(variable, QStringLiteral("\t"), QStringLiteral("\r\n"));
        const Zone* value = find(l.zones, kValue);
        const Zone* frame = find(l.zones, kFrame);
        const Zone* separator = find(l.zones, kSeparator);
        leftMargin = frame ? value->rect.left() - frame->rect.left() : 5;
        rightMargin = separator ? separator->rect.left() - value->rect.right() : 5;
        if (rightMargin < 0)
            rightMargin = 5;
    } else {
        if (modele)
            AfficheMessage(QStringLiteral("!#La zone \"Valeur de la colonne\" n'est pas définie dans le modèle !"),
                           QStringLiteral("Erreur"));
        l = builtInLayout(nomVue);
        l.script = script(variable, QStringLiteral("  "), QString());
    }
    l.name = nomVue;
    l.page = QRect(QPoint(0, 0), QPoint(30000, 30000));

    QList<const ListColumn*> shown;
    double total = 0;
    for (const ListColumn& c : colonnes)
        if (c.width != 0) {
            shown << &c;
            total += c.width + leftMargin + kSeparatorWidth + rightMargin;
        }
    const double factor = total > kMaxWidth ? kMaxWidth / total : 1.0;
    const int left = leftMargin * factor;
    const int right = rightMargin * factor;

    // Column zones are made afresh from the model's; the others stay.
    const Zone titleModel = find(l.zones, kTitle) ? *find(l.zones, kTitle) : Zone();
    const Zone valueModel = *find(l.zones, kValue);
    const Zone separatorModel = find(l.zones, kSeparator) ? *find(l.zones, kSeparator) : Zone();
    const int frameLeft = find(l.zones, kFrame) ? find(l.zones, kFrame)->rect.left() : valueModel.rect.left() - leftMargin;
    const int frameRight = frameLeft + int(total * factor);
    QList<Zone> zones;
    for (Zone z : l.zones) {
        if (z.name == kTitle || z.name == kValue || z.name == kSeparator)
            continue;
        if (z.name == kFrame)
            z.rect.setRight(frameRight);
        else if (z.name == kRightOfFrame)
            z.rect.moveRight(frameRight);
        zones << z;
    }
    int x = frameLeft + left;
    for (int i = 0; i < shown.size(); ++i) {
        const ListColumn& c = *shown[i];
        const int width = int(c.width * factor);
        const int align = c.rightAligned ? printing::kAlignRight : 0;
        Zone title = titleModel;
        title.kind = printing::kZoneLabel;
        title.name = kTitle;
        title.rect = QRect(QPoint(x, titleModel.rect.top()), QPoint(x + width, titleModel.rect.bottom()));
        title.text = c.title;
        title.alignment = align | printing::kAlignSingleLine;
        Zone value = valueModel;
        value.rect = QRect(QPoint(x, valueModel.rect.top()), QPoint(x + width, valueModel.rect.bottom()));
        value.field = c.name;
        value.text = c.title;
        value.format = c.format;
        value.alignment = align;
        value.variable = variable;
        zones << title << value;
        x += width + right;
        if (i + 1 < shown.size()) {
            Zone separator = separatorModel;
            separator.kind = printing::kZoneLine;
            separator.name = kSeparator;
            separator.rect = QRect(QPoint(x, separatorModel.rect.top()), QPoint(x + kSeparatorWidth, separatorModel.rect.bottom()));
            zones << separator;
        }
        x += kSeparatorWidth + left;
    }
    l.zones = zones;
    return l;
}

} // namespace lists
