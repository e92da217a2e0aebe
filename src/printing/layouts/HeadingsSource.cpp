/*
 * Parses a source made of [SECTION] blocks and compiles a HeadingsSource into the bytes of the
 * headings file. HeadingsParser fills the outline and the types, then checkTypes looks at the
 * result as a whole. Faults are added to the caller's list and parsing goes on, so one run reports
 * several; the source is returned even then, and the caller must look at the list. compileHeadings
 * lays out outline, directory and records at the fixed positions that HeadingsFile.cpp reads.
 */
#include "printing/layouts/HeadingsSource.h"

#include "core/settings/Parametres.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/BinaryBlock.h"

#include <QSet>

namespace printing {

namespace {

const QStringList kSections = {"MENU", "TYPE", "NOM", "EXEC", "ECRAN", "ETIQ", "PAYSAG", "LIMIT", "SCRIPT", "APERCU", "TABLE", "RUBRIQ"};
// The fields a heading must have, number to table; default formats are optional after them.
constexpr int kHeadingFields = 6;

QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() < 3 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return QString();
    const QString name = t.mid(1, t.size() - 2).toUpper();
    // A bracketed name that is not in the list is not a section, so such a line stays ordinary
    // text, for example inside a script.
    return kSections.contains(name) ? name : QString();
}

class HeadingsParser {
public:
    explicit HeadingsParser(QStringList& faults) : faults_(faults) {}

    void line(int number, const QString& raw)
    {
        number_ = number;
        // Tested before anything else: a known section name ends even a verbatim section.
        const QString section = sectionOf(raw);
        if (!section.isEmpty()) {
            open(section);
            return;
        }
        const bool verbatim = section_ == QLatin1String("SCRIPT") || section_ == QLatin1String("APERCU");
        // Scripts and preview texts keep their blank lines and those starting with ";", which
        // elsewhere are skipped.
        if (verbatim) {
            text_ << raw;
            return;
        }
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(QLatin1Char(';')))
            return;
        value(raw);
    }

    HeadingsSource finish()
    {
        // The last section has no successor to end it, so a script at the end of the text is
        // stored here.
        close();
        return source_;
    }

private:
    void fault(const QString& what) { faults_ << QStringLiteral("line %1: %2").arg(number_).arg(what); }

    // Values go to the last type opened. Before the first one there is nowhere to put them: a
    // fault is noted and callers must handle the null.
    SourceType* current()
    {
        if (source_.types.isEmpty()) {
            fault(QStringLiteral("[%1] before any [TYPE]").arg(section_));
            return nullptr;
        }
        return &source_.types.last();
    }

    void open(const QString& section)
    {
        // Must come before section_ changes and a new type is added: close uses section_ to choose
        // between script and preview text, and stores it in the type that is still last.
        close();
        section_ = section;
        if (section == QLatin1String("TYPE"))
            source_.types << SourceType();
    }

    // Verbatim sections end at the next one, their trailing blank lines dropped.
    void close()
    {
        while (!text_.isEmpty() && text_.last().trimmed().isEmpty())
            text_.removeLast();
        if (!text_.isEmpty() && current()) {
            QString& target = section_ == QLatin1String("SCRIPT") ? current()->record.defaultScript : current()->record.previewText;
            // Replaces rather than appends: of two filled [SCRIPT] sections in one type, the later
            // one stands.
            target = text_.join(QStringLiteral("\r\n"));
        }
        text_.clear();
    }

    void value(const QString& raw)
    {
        const QString v = raw.trimmed();
        // Handled before a type is asked for, since the outline belongs to no type and may come
        // first. The raw line is used because its leading spaces give the depth.
        if (section_ == QLatin1String("MENU")) {
            QString entry = raw;
            while (entry.endsWith(QLatin1Char(' ')))
                entry.chop(1);
            source_.outline << entry;
            return;
        }
        if (section_.isEmpty()) {
            fault(QStringLiteral("text outside any section"));
            return;
        }
        SourceType* t = current();
        if (!t)
            return;
        // Upper case lets checkTypes compare codes without regard to case. In sections holding one
        // value, a later line replaces an earlier one.
        if (section_ == QLatin1String("TYPE"))
            t->code = v.toUpper();
        else if (section_ == QLatin1String("NOM"))
            t->label = v;
        else if (section_ == QLatin1String("TABLE"))
            t->record.table = v;
        else if (section_ == QLatin1String("EXEC"))
            t->record.execution = v.toUpper() == QLatin1String("M");
        else if (section_ == QLatin1String("ECRAN"))
            t->record.screen = settingIsTrue(v);
        else if (section_ == QLatin1String("ETIQ"))
            t->record.labels = settingIsTrue(v);
        else if (section_ == QLatin1String("PAYSAG"))
            t->record.landscape = settingIsTrue(v);
        else if (section_ == QLatin1String("LIMIT"))
            limit(*t, v);
        else if (section_ == QLatin1String("RUBRIQ"))
            heading(*t, v);
    }

    void limit(SourceType& t, const QString& v)
    {
        bool ok = false;
        const int n = v.toInt(&ok);
        // A refused limit leaves the default of 99 in place. 0 is accepted, and readEditionType
        // turns it into 99 as well.
        if (!ok || n < 0 || n > 99)
            fault(QStringLiteral("limit \"%1\" is not 0 to 99").arg(v));
        else
            t.record.limit = n;
    }

    // The default formats come last and may hold ":" themselves.
    void heading(SourceType& t, const QString& v)
    {
        const QStringList f = v.split(QLatin1Char(':'));
        if (f.size() < kHeadingFields) {
            fault(QStringLiteral("a heading needs number:name:type:format:remark:table[:default formats]"));
            return;
        }
        Heading h;
        bool ok = false;
        h.number = f[0].trimmed().toInt(&ok);
        // Noted as a fault, but the heading is still added, so the rest of the source goes on
        // being checked.
        if (!ok || h.number <= 0 || h.number > 255)
            fault(QStringLiteral("heading number \"%1\" is not 1 to 255").arg(f[0]));
        h.name = f[1].trimmed();
        h.type = f[2].trimmed().isEmpty() ? QLatin1Char('A') : f[2].trimmed().at(0).toUpper();
        h.format = f[3].trimmed();
        h.remark = f[4].trimmed();
        h.table = f[5].trimmed();
        // The split also cut the colons inside the formats, so the pieces are joined again:
        // 5:Heure:D::::hh:mm gives eight pieces, and the last two become "hh:mm". With six pieces
        // the result is empty.
        h.defaultFormats = f.mid(kHeadingFields).join(QLatin1Char(':')).trimmed();
        t.record.headings << h;
    }

    QStringList& faults_;
    HeadingsSource source_;
    QString section_;
    QStringList text_;
    int number_ = 0;
};

// Checks what a single line cannot show. Lengths matter because BinaryWriter::padded would cut a
// longer code, label or table without an error.
void checkTypes(const HeadingsSource& source, QStringList& faults)
{
    QSet<QString> codes;
    for (const SourceType& t : source.types) {
        if (t.code.isEmpty() || t.code.size() > kTypeCodeBytes)
            faults << QStringLiteral("type \"%1\": a code of 1 to %2 characters").arg(t.code).arg(kTypeCodeBytes);
        if (t.label.size() > kTypeLabelBytes)
            faults << QStringLiteral("type %1: label longer than %2").arg(t.code).arg(kTypeLabelBytes);
        if (t.record.table.size() > kTypeTableBytes)
            faults << QStringLiteral("type %1: table longer than %2").arg(t.code).arg(kTypeTableBytes);
        // lookupEditionType stops at the first match, so a second type with the same code could
        // not be reached.
        if (codes.contains(t.code))
            faults << QStringLiteral("type %1 given twice").arg(t.code);
        codes << t.code;
    }
    // Runs once all codes are known, so the outline may name types that the source defines further
    // down.
    for (const QString& entry : source.outline) {
        const QString e = entry.trimmed();
        if (e.startsWith(QLatin1Char(':')) && !codes.contains(e.mid(1).toUpper()))
            faults << QStringLiteral("the outline names %1, which has no [TYPE]").arg(e);
    }
    if ((source.types.size()) * kDirectoryEntryBytes > kDirectoryBytes)
        faults << QStringLiteral("more types than the directory holds");
}

// The field order and widths are the file format, and readEditionType and readHeading rely on
// them. Numbers or texts that do not fit their 2 bytes throw RuntimeError, which compileHeadings
// catches.
QByteArray typeRecord(const EditionType& t)
{
    QByteArray bytes;
    BinaryWriter out(bytes);
    // True is stored as -1; the reader takes any value but 0 as true.
    out.i2(t.screen ? -1 : 0);
    out.i2(t.limit);
    out.i2(t.labels ? -1 : 0);
    out.i2(t.landscape ? -1 : 0);
    out.i2(t.execution ? -1 : 0);
    out.padded(QString(), kReservedTypeBytes);
    out.text(t.defaultScript);
    out.text(t.previewText);
    out.padded(t.table, kTypeTableBytes);
    // The index of the last heading: three headings store 2, none stores -1.
    out.i2(int(t.headings.size()) - 1);
    for (const Heading& h : t.headings) {
        out.text(h.name);
        out.i2(h.kind);
        out.i2(h.number);
        out.raw(QByteArray(4, '\0'));
        out.raw(files::toWindows1252(QString(h.type)));
        out.text(h.format);
        out.text(h.defaultFormats);
        out.text(h.remark);
        out.text(h.table);
    }
    return bytes;
}

} // namespace

HeadingsSource parseHeadingsSource(const QString& text, QStringList& faults)
{
    HeadingsParser parser(faults);
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // Line numbers in the faults count from 1.
    for (int i = 0; i < lines.size(); ++i)
        parser.line(i + 1, lines[i]);
    HeadingsSource source = parser.finish();
    checkTypes(source, faults);
    return source;
}

QByteArray compileHeadings(const HeadingsSource& source, QStringList& faults)
{
    // readOutline splits the entries at these tabs again.
    const QByteArray outline = files::toWindows1252(source.outline.join(QLatin1Char('\t')));
    // A longer outline would leave nothing to pad and would push the directory off its fixed
    // position.
    if (outline.size() > kOutlineBytes) {
        faults << QStringLiteral("the outline takes more than %1 bytes").arg(kOutlineBytes);
        return {};
    }
    QByteArray directory;
    QByteArray records;
    BinaryWriter entries(directory);
    try {
        for (const SourceType& t : source.types) {
            entries.padded(t.code, kTypeCodeBytes);
            entries.padded(t.label, kTypeLabelBytes);
            // Read before the record is appended, so it is where this record will start. The first
            // is at 3000 + 10000 + 1 = 13001; if it takes 200 bytes, the second is at 13201.
            entries.i4(qint32(kOutlineBytes + kDirectoryBytes + 1 + records.size()));
            records += typeRecord(t.record);
        }
    } catch (const runtime::RuntimeError& e) {
        faults << QStringLiteral("a text or number does not fit: ") + e.description();
        return {};
    }
    if (directory.size() > kDirectoryBytes) {
        faults << QStringLiteral("more types than the directory holds");
        return {};
    }
    // Spaces fill both areas to their full size: the reader drops them from the outline and takes
    // a blank directory entry as having no code.
    return outline + QByteArray(kOutlineBytes - outline.size(), ' ') + directory
        + QByteArray(kDirectoryBytes - directory.size(), ' ') + records;
}

} // namespace printing
