#pragma once

#include <QString>

namespace lists {

// French plural of each word of a noun: journal gives journaux, bureau
// bureaux, prix stays prix.
QString pluralName(const QString& nom);

struct DeleteQuestion {
    bool possible = true;   // false: the list is empty, `texte` is the refusal
    QString titre;
    QString texte;          // coded message text
};

// The confirmation asked before an action on the lines of a list: for three
// selected articles "?#Confirmez-vous la suppression@des 3 articles
// sélectionnés ?".
DeleteQuestion makeDeleteQuestion(const QString& action, const QString& nom, bool feminin, int selectionnes,
                                   bool listeNonVide, bool toutesLignes = false, const QString& ajout = QString());

} // namespace lists
