#pragma once

#include <QString>
#include <QStringList>

// A multi-line text on one line: each line break (CR LF, or a lone CR or
// LF as texts typed in our own windows hold) becomes one blank.
QString SupprimeRetourLigne(const QString& texte);

// Every occurrence of `cherche` removed, searching again from the start
// after each removal ("a--b" without "-" is "ab"); an empty `cherche`
// leaves the text as it is.
QString SupprimeOccurrences(QString& texte, const QString& cherche);

// Cut to `longueur`, trimmed, first letter in capitals, runs of blanks made one.
QString NettoieLibelle(QString& texte, int longueur);

// A file path split at its last separator ("\" or "/"): the folder keeps
// that separator; the extension is what follows the name's last dot.
void DecoupeCheminFichier(const QString& chemin, QString& dossier, QString& nom, QString& extension);

// The label of marked codes: at most three, " ..." when there are more.
QString LibelleMarques(const QStringList& codes);
