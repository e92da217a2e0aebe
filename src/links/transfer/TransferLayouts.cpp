/*
 * Describes the shape and the names of the transfer files. recordLayout gives the fixed-width
 * layouts as positions indexed by field number, satelitFields gives an ordered list because the
 * position of a field there follows from the ones before it, and journalFileName builds the path
 * for a journal. The same field numbers serve both kinds of table. Nothing is opened or created
 * here, and no call depends on an earlier one.
 */
#include "links/transfer/TransferLayouts.h"

namespace accountingtransfer {

namespace {

struct Placement {
    int field;
    int start;
    int width;
};

// Fields left out of `placements` keep start 0 and width 0 from the member initialisers. The field
// number indexes the arrays directly, so it must stay within 1 to FieldCount; entry 0 is unused.
RecordLayout build(int length, std::initializer_list<Placement> placements)
{
    RecordLayout l;
    l.length = length;
    for (const Placement& p : placements) {
        l.start[p.field] = p.start;
        l.width[p.field] = p.width;
    }
    return l;
}

QString withSeparator(const QString& folder)
{
    // An empty folder stays empty: adding the separator would turn a relative name into one at the
    // root of the drive.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('\\');
}

} // namespace

RecordLayout recordLayout(int layout)
{
    switch (layout) {
    case LayoutAsiw:
        // The fields leave no gap, and the last one ends on the record length: field 9 covers 232
        // to 351, field 11 covers 352 and 353. Changing one width means moving every later start
        // and the length.
        return build(353, {{1, 1, 8},
                           {2, 9, 9},
                           {3, 18, 6},
                           {4, 24, 2},
                           {5, 26, 26},
                           {6, 52, 10},
                           {7, 62, 10},
                           {8, 72, 160},
                           {9, 232, 120},
                           {11, 352, 2}});
    case LayoutBr:
        return build(690, {{1, 1, 8},
                           {2, 9, 9},
                           {3, 18, 6},
                           {4, 24, 2},
                           {5, 26, 30},
                           {6, 56, 15},
                           {7, 71, 15},
                           {8, 86, 210},
                           {9, 296, 350},
                           {10, 646, 43},
                           {11, 689, 2}});
    case LayoutEcr:
        // Listed by position, not by number: field 10 comes after field 17, at 891. Field 4 is
        // absent, so its width reads 0.
        return build(922, {{1, 1, 8},     {2, 9, 9},     {3, 18, 6},    {5, 24, 60},   {6, 84, 20},
                           {7, 104, 20},  {8, 124, 260}, {9, 384, 400}, {12, 784, 8},  {13, 792, 20},
                           {14, 812, 60}, {15, 872, 1},  {16, 873, 15}, {17, 888, 3},  {10, 891, 30},
                           {11, 921, 2}});
    default:
        // LayoutSatelit ends here too; a length of 0 means no fixed positions.
        return {};
    }
}

const std::array<SatelitField, 15>& satelitFields()
{
    // The widths add up to 131. SatelitRecordLength is 145, and the 14 left over match the gaps
    // between fifteen fields.
    static const std::array<SatelitField, 15> fields = {{{12, 2},
                                                         {3, 8},
                                                         {13, 6},
                                                         {14, 6},
                                                         {15, 6},
                                                         {2, 6},
                                                         {6, 13},
                                                         {7, 13},
                                                         {5, 30},
                                                         {4, 2},
                                                         {1, 5},
                                                         {16, 4},
                                                         {8, 8},
                                                         {17, 20},
                                                         {11, 2}}};
    return fields;
}

QString journalFileName(int layout, const QString& folder, const QString& company, const QString& journal)
{
    const QString base = withSeparator(folder);
    const QString code = journal;
    switch (layout) {
    case LayoutAsiw:
        // Journal "V" of company "012" gives ASIW0V12.DAT. The journal part is zero-padded to two
        // characters; the company part is not padded.
        return base + QStringLiteral("ASIW") + code.trimmed().right(2).rightJustified(2, QLatin1Char('0'))
               + company.right(2) + QStringLiteral(".DAT");
    case LayoutBr:
    case LayoutEcr: {
        const QString sub = company.isEmpty() ? QString() : company + QLatin1Char('\\');
        const QString prefix = layout == LayoutBr ? QStringLiteral("BR_") : QStringLiteral("ECR");
        // Only trailing blanks are dropped, leading ones stay in the name: "VT " becomes BR_VT.DAT
        // or ECRVT.DAT.
        QString trimmed = code;
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        return base + sub + prefix + trimmed + QStringLiteral(".DAT");
    }
    case LayoutSatelit:
        // One file for the folder, whatever the journal or company.
        return base + QStringLiteral("ECRITURE.WIN");
    default:
        return QString();
    }
}

} // namespace accountingtransfer
