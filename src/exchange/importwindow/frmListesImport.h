#pragma once

#include "exchange/picklistwindow/PickListWindow.h"

#include <QStringList>

// The pick list of an import definition: the source's fields ("Liste des
// champs") or an Access file's tables ("Liste des tables"); the chosen
// text goes back to the caller.
class frmListesImport : public PickListWindow {
    Q_OBJECT
public:
    enum Genre { Champs, Tables, Valeurs };

    explicit frmListesImport(QWidget* parent = nullptr);

    // Shows `elements` over `appelant`; an empty list is told and nothing
    // opens (false).
    static bool Recherche(Genre genre, const QStringList& elements, QWidget* appelant, Choix choix,
                          const QString& titre = QString());
};
