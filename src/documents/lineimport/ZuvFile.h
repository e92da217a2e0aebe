#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace lineimport {

// An export of the survey program (".ZUV"): fixed-length records of
// Windows-1252 characters, numbers written as text with a decimal point.
struct ZuvHeader {
    QString label1;
    QString label2;
    QString titre;
};

struct ZuvDetail {
    QString libelle;
    std::array<double, 6> n{}; // numbers 1 to 6
};

struct ZuvElement {
    QString code;
    QString designation; // the 80 characters, right-trimmed
    double quantite1 = 0;
    double quantite2 = 0;
    double quantite3 = 0;
    std::vector<ZuvDetail> details;
};

struct ZuvFile {
    ZuvHeader header;
    std::vector<ZuvElement> elements;
};

inline constexpr int kZuvHeaderSize = 330;
inline constexpr int kZuvElementSize = 143;
inline constexpr int kZuvDetailSize = 164;

// Reads an export; nothing when even the header is incomplete. A record cut
// short by the end of the file ends the reading.
std::optional<ZuvFile> readZuv(const QByteArray& bytes);
std::optional<ZuvFile> readZuvFile(const QString& path);

// The label files are grouped under: both label parts joined by a TAB, or
// the file name without its extension when both are blank.
QString zuvGroupLabel(const ZuvHeader& header, const QString& fileName);

} // namespace lineimport
