#pragma once

#include <QString>

#include <array>

namespace accountingtransfer {

// Layout numbers of the transfer files.
enum Layout { LayoutNone = 0, LayoutAsiw = 1, LayoutBr = 2, LayoutSatelit = 3, LayoutEcr = 4 };

constexpr int FieldCount = 17;

// Where each field of a fixed-width record sits (1-based start, width 0 when
// the layout has no such field).
struct RecordLayout {
    int length = 0;
    std::array<int, FieldCount + 1> start{};
    std::array<int, FieldCount + 1> width{};
};

// The fixed layouts ASIW, BR_ and ECR; the Satelit one is written field by
// field with its separators.
RecordLayout recordLayout(int layout);

// The Satelit fields in the order they are written, and their widths.
struct SatelitField {
    int field;
    int width;
};
const std::array<SatelitField, 15>& satelitFields();
constexpr int SatelitRecordLength = 145;

// The file of a journal: `folder` ends with "/" or "\".
QString journalFileName(int layout, const QString& folder, const QString& company, const QString& journal);

} // namespace accountingtransfer
