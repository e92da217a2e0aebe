#pragma once

#include "core/forms/ToolWindow.h"

#include <QStringList>

#include <array>
#include <functional>

class QListWidget;

namespace ctl {
class StdBout;
}

// The pick list of an import definition: the source's fields ("Liste des
// champs") or an Access file's tables ("Liste des tables"); the chosen
// text goes back to the caller.
class frmListesImport : public forms::ToolWindow {
    Q_OBJECT
public:
    enum Genre { Champs, Tables, Valeurs };
    using Choix = std::function<void(const QString&)>;

    explicit frmListesImport(QWidget* parent = nullptr);

    // Shows `elements` over `appelant`; an empty list is told and nothing
    // opens (false).
    static bool Recherche(Genre genre, const QStringList& elements, QWidget* appelant, Choix choix,
                          const QString& titre = QString());

    Q_INVOKABLE void Bouton_Click(int Index);

    QListWidget* Liste = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

private:
    Choix choix_;
};
