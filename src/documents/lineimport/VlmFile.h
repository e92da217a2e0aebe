#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace lineimport {

// A line file (".Vlm") written into the company folder by another program:
// an optional kind marker, a header, then sections and element lines.
struct VlmHeader {
    QString date;
    QString auteur;
    QString titre;
};

struct VlmLine {
    bool section = false;
    QString titre;       // a section's title, as written
    QString code;        // an element's code
    QString designation; // an element's designation
    double quantite = 0;
};

struct VlmFile {
    QChar kind = QLatin1Char('L');
    VlmHeader header;
    std::vector<VlmLine> lines;
};

// The kind letter of a marker line: "I" plumbing installer, "P" pieuvres,
// "S" surfaces, "L" for anything else.
QChar vlmKind(const QString& marker);

// Reads a line file's bytes (Windows-1252); nothing when the file is empty,
// since such a file is not offered. An element line shorter than its
// quantity field has quantity 0.
std::optional<VlmFile> readVlm(const QByteArray& bytes);

// Reads the file at a native path; nothing when it is empty or cannot be
// opened.
std::optional<VlmFile> readVlmFile(const QString& path);

// What the list of files shows for one file: its title, or a sentence made
// of its author and date.
QString vlmDescription(const VlmHeader& header);

} // namespace lineimport
