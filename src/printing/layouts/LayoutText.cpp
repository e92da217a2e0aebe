/*
 * Builds a layout from a text of bracketed sections holding "key=value" lines. The text is fed
 * line by line to a parser that remembers the current section; each block or item section adds a
 * new entry, and the keys after it fill the last one added. Script lines are gathered apart and
 * joined at the end, when the block tops are also worked out. Faults are collected and parsing
 * goes on, so a layout is returned in any case and the caller must look at the faults before using
 * it.
 */
#include "printing/layouts/LayoutText.h"

#include "platform/files/Paths.h"
#include "core/settings/Parametres.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <functional>

namespace printing {

namespace {

// "yes" and "true" beside the yes forms of the settings.
bool flag(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("yes") || v == QLatin1String("true") || settingIsTrue(v);
}

// The keys are lower case because itemKey lowers the value before looking it up.
const QHash<QString, int> kKinds = {{"image", kItemImage},     {"frame", kItemFrame},     {"line", kItemLine},
                                    {"text", kItemText},       {"heading", kItemHeading}, {"formula", kItemFormula},
                                    {"field", kItemObjectField}};

class LayoutTextParser {
public:
    LayoutTextParser(const QString& folder, QStringList& faults) : folder_(folder), faults_(faults) {}

    void line(int number, const QString& raw)
    {
        number_ = number;
        const QString t = raw.trimmed();
        // Only the four known section names are taken here. Any other bracketed line falls
        // through: inside a script it stays script text, elsewhere it goes on to the checks below.
        // A script therefore cannot hold a line such as "[item]" of its own.
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) && open(t.mid(1, t.size() - 2).toLower()))
            return;
        // Tested before blank lines and ";" lines are skipped, so a script keeps both, and its
        // indentation, as written.
        if (section_ == QLatin1String("script")) {
            script_ << raw;
            return;
        }
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            return;
        // The line is split at the first "=" only: "expression=a=b" gives the key "expression" and
        // the value "a=b".
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq < 0 || section_.isEmpty()) {
            fault(QStringLiteral("\"key=value\" expected inside a section"));
            return;
        }
        const QString key = t.left(eq).trimmed();
        const QString value = t.mid(eq + 1).trimmed();
        // The last branch can only be an item: open() lets in four names, the script has returned
        // above, and no section at all was refused.
        const bool known = section_ == QLatin1String("layout") ? layoutKey(key, value)
            : section_ == QLatin1String("block")              ? blockKey(key, value)
                                                               : itemKey(key, value);
        if (!known)
            fault(QStringLiteral("unknown key \"%1\" in [%2]").arg(key, section_));
    }

    Layout finish()
    {
        // Blank lines that only separate the script from the next section, or end the text, are
        // not part of it.
        while (!script_.isEmpty() && script_.last().trimmed().isEmpty())
            script_.removeLast();
        layout_.script = script_.join(QStringLiteral("\r\n"));
        int top = 0;
        for (LayoutBlock& b : layout_.blocks) {
            b.top = top;
            top += b.height;
        }
        // Concerns the text as a whole, so it carries no line number.
        if (layout_.type.isEmpty() || layout_.number <= 0)
            faults_ << QStringLiteral("[Layout] needs a type and a number above 0");
        return layout_;
    }

private:
    void fault(const QString& what) { faults_ << QStringLiteral("line %1: %2").arg(number_).arg(what); }

    // Returns false for an unknown name and leaves the current section as it was. Several script
    // sections add to the same script, and a second layout section goes on filling the same
    // layout.
    bool open(const QString& section)
    {
        if (section == QLatin1String("block"))
            layout_.blocks << LayoutBlock();
        else if (section == QLatin1String("item"))
            layout_.items << LayoutItem();
        else if (section != QLatin1String("layout") && section != QLatin1String("script"))
            return false;
        section_ = section;
        return true;
    }

    int number(const QString& value)
    {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok)
            fault(QStringLiteral("\"%1\" is not a whole number").arg(value));
        // Here n is 0 when the conversion failed, so a bad value replaces the field's default by 0
        // as well as adding a fault.
        return n;
    }

    bool layoutKey(const QString& key, const QString& v)
    {
        Layout& l = layout_;
        // Keys are compared with their case, unlike section names: "labelwidth" is unknown. The
        // setters hold references to local names and are run by apply() before this method
        // returns.
        const QHash<QString, std::function<void()>> setters = {
            {"type", [&] { l.type = v.toUpper(); }},
            {"number", [&] { l.number = number(v); }},
            {"name", [&] { l.name = v; }},
            {"modifiable", [&] { l.modifiable = flag(v); }},
            {"labels", [&] { l.labels = flag(v); }},
            {"orientation", [&] { l.orientation = number(v); }},
            {"labelWidth", [&] { l.labelWidth = number(v); }},
            {"labelHeight", [&] { l.labelHeight = number(v); }},
            {"labelGapAcross", [&] { l.labelGapAcross = number(v); }},
            {"labelGapDown", [&] { l.labelGapDown = number(v); }},
            {"labelsAcross", [&] { l.labelsAcross = number(v); }},
            {"sortOrder", [&] { l.sortOrder = v; }},
        };
        return apply(setters, key);
    }

    bool blockKey(const QString& key, const QString& v)
    {
        // There is always a last block here, because entering the section added one; the same
        // holds for items in itemKey.
        LayoutBlock& b = layout_.blocks.last();
        const QHash<QString, std::function<void()>> setters = {
            {"name", [&] { b.name = v; }},
            {"short", [&] { b.shortTitle = v; }},
            {"height", [&] { b.height = number(v); }},
            {"atBottom", [&] { b.atBottom = flag(v); }},
            {"breakBefore", [&] { b.breakBefore = flag(v); }},
            {"breakAfter", [&] { b.breakAfter = flag(v); }},
            {"hidden", [&] { b.hidden = flag(v); }},
            {"empty", [&] { b.empty = flag(v); }},
        };
        return apply(setters, key);
    }

    // Lines act in the order they are written. As "flags" replaces the whole value that "align"
    // and "singleLine" change in part, it has to come before them.
    bool itemKey(const QString& key, const QString& v)
    {
        LayoutItem& i = layout_.items.last();
        const QHash<QString, std::function<void()>> setters = {
            {"kind", [&] { i.kind = kKinds.contains(v.toLower()) ? kKinds.value(v.toLower()) : number(v); }},
            {"rect", [&] { rect(i, v); }},
            {"text", [&] { i.text = v; }},
            {"font", [&] { i.fontName = v; }},
            {"size", [&] { i.fontSize = number(v); }},
            {"bold", [&] { i.bold = flag(v); }},
            {"italic", [&] { i.italic = flag(v); }},
            {"underline", [&] { i.underline = flag(v); }},
            {"fill", [&] { i.fill = number(v); }},
            {"colour", [&] { i.lineColour = number(v); }},
            {"format", [&] { i.format = v; }},
            {"name", [&] { i.name = v; }},
            {"heading", [&] { i.heading = number(v); }},
            {"align", [&] { align(i, v); }},
            {"singleLine", [&] { i.displayFlags = flag(v) ? i.displayFlags | kAlignSingleLine : i.displayFlags & ~kAlignSingleLine; }},
            {"flags", [&] { i.displayFlags = number(v); }},
            {"lineWidth", [&] { i.lineWidth = number(v); }},
            {"valueFlags", [&] { i.valueFlags = number(v); }},
            {"image", [&] { image(i, v); }},
            {"expression", [&] { i.expression = v; }},
            {"barcode", [&] { i.barcode = v; }},
            {"currency", [&] { i.currency = flag(v); }},
        };
        return apply(setters, key);
    }

    static bool apply(const QHash<QString, std::function<void()>>& setters, const QString& key)
    {
        const auto it = setters.find(key);
        if (it == setters.end())
            return false;
        it.value()();
        return true;
    }

    void rect(LayoutItem& i, const QString& v)
    {
        const QStringList parts = v.split(QLatin1Char(','));
        if (parts.size() != 4) {
            fault(QStringLiteral("rect needs left,top,right,bottom"));
            return;
        }
        // Made from two corner points, so the four numbers are the edges themselves:
        // "10,20,110,40" gives a right() of 110. A width of 110 would end elsewhere.
        i.rect = QRect(QPoint(number(parts[0].trimmed()), number(parts[1].trimmed())),
                       QPoint(number(parts[2].trimmed()), number(parts[3].trimmed())));
    }

    void align(LayoutItem& i, const QString& v)
    {
        static const QHash<QString, int> alignments = {{"left", 0}, {"centre", kAlignCentre}, {"right", kAlignRight}};
        if (!alignments.contains(v.toLower()))
            fault(QStringLiteral("align is left, centre or right"));
        // Only the two alignment bits change: flags 6 (right and single line) with "centre" become
        // 4 + 1 = 5. An unknown word counts as 0, left.
        i.displayFlags = (i.displayFlags & ~3) | alignments.value(v.toLower());
    }

    void image(LayoutItem& i, const QString& v)
    {
        // A relative name is taken from the given folder, an absolute one stays as it is. The
        // item's `picture` is not set, so the user's own file is never removed with the item.
        i.imageFile = files::nativePath(QDir(folder_).filePath(v));
        if (!QFileInfo::exists(i.imageFile))
            fault(QStringLiteral("picture \"%1\" not found").arg(v));
    }

    QString folder_;
    QStringList& faults_;
    Layout layout_;
    QString section_;
    QStringList script_;
    int number_ = 0;
};

} // namespace

Layout parseLayoutText(const QString& text, const QString& folder, QStringList& faults)
{
    LayoutTextParser parser(folder, faults);
    // Carriage returns go first, so both line-ending styles split alike; finish() puts "\r\n" back
    // between the script's lines.
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        parser.line(i + 1, lines[i]);
    return parser.finish();
}

} // namespace printing
