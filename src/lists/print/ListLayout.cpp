/*
 * Builds the print layout of a list view from its columns. viewLayout starts from the saved model,
 * or from builtInLayout when the model is missing or has no value item, and measures the margins
 * on it. It then scales the shown columns to the page, stretches the frames and makes a title, a
 * value and a separator for the columns from the model's items. The script and the value items
 * share the variable that listVariable makes from the view's name, so they must be given the same
 * one.
 */
#include "lists/print/ListLayout.h"

#include "core/messages/AfficheMessage.h"

#include <QStringList>

namespace lists {

namespace {

using printing::LayoutItem;

// In layout units; wider lists are scaled down to this, narrower ones are not stretched.
constexpr int kMaxWidth = 700;
constexpr int kSeparatorWidth = 4;
const QString kFrame = QStringLiteral("SYS_CADRECOL");
const QString kTitle = QStringLiteral("SYS_TITRECOL");
const QString kValue = QStringLiteral("SYS_VALEURCOL");
const QString kSeparator = QStringLiteral("SYS_SEPARCOL");
const QString kRightOfFrame = QStringLiteral("SYS_DROITECADRECOL");

// The page script: it sets the variable to the current list and prints the detail block once for
// each line. The indent and the last line end are the caller's, as the model and the built-in
// layout differ there.
QString script(const QString& variable, const QString& indent, const QString& lastEnd)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("PageDef \"HautPage...BasPage\"") + crlf + variable + QStringLiteral(" = Liste Courante") + crlf
        + QStringLiteral("Pour Chaque ") + variable + crlf + indent + QStringLiteral("Imprimer Détail") + crlf
        + QStringLiteral("Boucler") + lastEnd;
}

LayoutItem item(int kind, const QString& name, int left, int top, int right, int bottom)
{
    LayoutItem z;
    z.kind = kind;
    z.name = name;
    z.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    return z;
}

// Gives the first item of that name, or null. The pointer goes into the list passed, so it holds
// only while that list is left unchanged.
const LayoutItem* find(const QList<LayoutItem>& items, const QString& name)
{
    for (const LayoutItem& z : items)
        if (z.name == name)
            return &z;
    return nullptr;
}

printing::LayoutBlock block(const QString& name, const QString& shortTitle, int top, int height)
{
    printing::LayoutBlock b;
    b.name = name;
    b.shortTitle = shortTitle;
    b.top = top;
    b.height = height;
    return b;
}

} // namespace

// Takes three letters of each word, the first one a capital: "Clients par ville" gives
// "CliParVil". Repeated blanks add nothing.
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
    // Each block starts where the one before it ends: 0 + 70 = 70, then 70 + 20 = 90.
    l.blocks = {block(QStringLiteral("HautPage"), QStringLiteral("HP"), 0, 70),
                block(QStringLiteral("Détail"), QStringLiteral("D"), 70, 20),
                block(QStringLiteral("BasPage"), QStringLiteral("BP"), 90, 50)};
    LayoutItem title = item(printing::kItemText, QString(), 10, 10, 310, 29);
    title.text = nomVue;
    title.fontSize = 14;
    LayoutItem band = item(printing::kItemFrame, kFrame, 10, 50, 10, 68);
    band.fill = 12632256;
    // Frames and column items have no width yet: viewLayout moves the frames' right edge and
    // places the columns, keeping the tops and bottoms given here.
    l.items = {title,
               item(printing::kItemFrame, kFrame, 10, 50, 10, 100),
               band,
               item(printing::kItemText, kTitle, 15, 52, 15, 68),
               item(printing::kItemObjectField, kValue, 15, 72, 15, 89),
               item(printing::kItemLine, kSeparator, 0, 48, 0, 102)};
    return l;
}

printing::Layout viewLayout(const QString& nomVue, const QList<ListColumn>& colonnes,
                             const std::optional<printing::Layout>& modele)
{
    const QString variable = listVariable(nomVue);
    printing::Layout l;
    int leftMargin = 5;
    int rightMargin = 5;
    // The value item is the one a model cannot do without: its place gives the margins, and it is
    // read further down without a test for null.
    if (modele && find(modele->items, kValue)) {
        l = *modele;
        l.script = script(variable, QStringLiteral("\t"), QStringLiteral("\r\n"));
        const LayoutItem* value = find(l.items, kValue);
        const LayoutItem* frame = find(l.items, kFrame);
        const LayoutItem* separator = find(l.items, kSeparator);
        // Margins are distances in the model: a value at 15 in a frame at 10 gives 5 on the left.
        // On the right, a separator drawn at 0 before a value ending at 15 gives -15, which is
        // replaced by 5.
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

    QList<const ListColumn*> shown;
    double total = 0;
    // Width 0 marks a hidden column, which takes no room and gets no item.
    for (const ListColumn& c : colonnes)
        if (c.width != 0) {
            shown << &c;
            total += c.width + leftMargin + kSeparatorWidth + rightMargin;
        }
    // A total of 1400 gives 0.5: a column of 300 prints 150 wide, and a margin of 5 becomes 2,
    // since the fraction is cut.
    const double factor = total > kMaxWidth ? kMaxWidth / total : 1.0;
    const int left = leftMargin * factor;
    const int right = rightMargin * factor;

    // Column items are made afresh from the model's; the others stay.
    const LayoutItem titleModel = find(l.items, kTitle) ? *find(l.items, kTitle) : LayoutItem();
    // Never null here: a model was kept only if it has this item, and the built-in layout has one.
    // The copies stay usable when l.items is replaced at the end.
    const LayoutItem valueModel = *find(l.items, kValue);
    const LayoutItem separatorModel = find(l.items, kSeparator) ? *find(l.items, kSeparator) : LayoutItem();
    // A model without a frame takes its left edge from the value item, one margin further left.
    const int frameLeft = find(l.items, kFrame) ? find(l.items, kFrame)->rect.left() : valueModel.rect.left() - leftMargin;
    const int frameRight = frameLeft + int(total * factor);
    QList<LayoutItem> items;
    for (LayoutItem z : l.items) {
        if (z.name == kTitle || z.name == kValue || z.name == kSeparator)
            continue;
        // A frame keeps its left edge and grows, while the item to the right of the frame moves as
        // a whole and keeps its width. All items named as the frame are stretched, the shaded band
        // included.
        if (z.name == kFrame)
            z.rect.setRight(frameRight);
        else if (z.name == kRightOfFrame)
            z.rect.moveRight(frameRight);
        items << z;
    }
    // Two columns of 100 and 200 with margins of 5, from a frame at 10: the first runs from 15 to
    // 115, the separator from 120 to 124, the second from 129 to 329. The total of 328 puts the
    // frame's right edge at 338.
    int x = frameLeft + left;
    for (int i = 0; i < shown.size(); ++i) {
        const ListColumn& c = *shown[i];
        const int width = int(c.width * factor);
        const int align = c.rightAligned ? printing::kAlignRight : 0;
        LayoutItem title = titleModel;
        // Kind and name are set again because a model without a title item leaves titleModel
        // blank.
        title.kind = printing::kItemText;
        title.name = kTitle;
        title.rect = QRect(QPoint(x, titleModel.rect.top()), QPoint(x + width, titleModel.rect.bottom()));
        title.text = c.title;
        title.displayFlags = align | printing::kAlignSingleLine;
        // An object field names its list and reads its field.
        LayoutItem value = valueModel;
        value.rect = QRect(QPoint(x, valueModel.rect.top()), QPoint(x + width, valueModel.rect.bottom()));
        // The name changes from the model's to the script's variable, which ties the item to the
        // list the script runs through.
        value.name = variable;
        value.expression = c.name;
        value.text = c.title;
        value.format = c.format;
        value.displayFlags = align;
        items << title << value;
        x += width + right;
        // Separators stand between columns, so there is none after the last.
        if (i + 1 < shown.size()) {
            LayoutItem separator = separatorModel;
            separator.kind = printing::kItemLine;
            separator.name = kSeparator;
            separator.rect = QRect(QPoint(x, separatorModel.rect.top()), QPoint(x + kSeparatorWidth, separatorModel.rect.bottom()));
            items << separator;
        }
        x += kSeparatorWidth + left;
    }
    // Replaced last, since the loop above still reads the model's items from it.
    l.items = items;
    return l;
}

} // namespace lists
