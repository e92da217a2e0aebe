#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The texts of a saved grid layout: the columns of the grid
// ("Ref@80//Lib@240//"), the fields of the complement ("Ref//Lib//") and the
// sizes of the form and of the drawing surface ("h//w//sh//sw//uw//top").
namespace grid::layout {

struct Entry {
    QString identifiant;
    int largeur = 0;
    bool operator==(const Entry&) const = default;
};

// Entries in order; blanks around the text and empty items are ignored.
QList<Entry> parseColonnes(const QString& champsScroll);
QStringList parseComplement(const QString& champsCompl);

QString colonnesText(const QList<Entry>& entries);
QString complementText(const QStringList& identifiants);
// An empty list is stored as one space.
QString stored(const QString& text);

struct Environment {
    int formHeightTwips = 0;
    int formWidthTwips = 0;
    int surfaceHeight = 0;
    int surfaceWidth = 0;
    int usableWidth = 0; // written for readers of the layout; never applied
    int surfaceTop = 0;  // 0 when the text has fewer than six parts: the top stays
};

// Four, five or six parts; anything else gives nothing.
std::optional<Environment> parseEnvironment(const QString& text);
QString environmentText(const Environment& env);

} // namespace grid::layout
