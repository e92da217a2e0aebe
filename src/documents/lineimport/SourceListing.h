#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace lineimport {

// A line file found in the company folder.
struct LineFileEntry {
    QChar kind;
    QString fichier; // name in the folder
    QString auteur;
    QString date; // "dd mmmm yyyy" when it reads as a date
    QString description;
};

// The line files (".Vlm") of a folder ending with "/", in folder order;
// empty files are left out.
std::vector<LineFileEntry> listLineFiles(const QString& folder);

// The kinds present, in the order the kind field offers them, with their
// captions ("&Installateur Plombier"...).
QStringList lineKindChoices(const std::vector<LineFileEntry>& files);

// Survey exports sharing one label.
struct ExportGroup {
    QString label;
    QStringList fichiers; // names, in folder order
};

// The survey exports (".ZUV") of a folder ending with "/", grouped by label.
std::vector<ExportGroup> listSurveyExports(const QString& folder);

} // namespace lineimport
