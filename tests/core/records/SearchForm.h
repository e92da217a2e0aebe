#pragma once

#include <QWidget>

// A record form with a search list: records which field asked for it.
class SearchForm : public QWidget {
    Q_OBJECT
public:
    QWidget* asked = nullptr;
    int calls = 0;
    Q_INVOKABLE void OuvreRecherche(QWidget* champ)
    {
        asked = champ;
        ++calls;
    }
};
