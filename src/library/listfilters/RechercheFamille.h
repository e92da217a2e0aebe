#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The family search form, as the list filters and the family fields use
// it; the family search fills the door below when it comes.
class RechercheFamille {
public:
    virtual ~RechercheFamille() = default;
    // Lets the user choose a family of the type ("FAMART" or "FAMOUV") for
    // the caller; the chosen code, or with `ajouteWhere` the condition on
    // `Famille`; empty when nothing was chosen.
    virtual QString Go(QWidget* appelant, const QString& typeFamille, bool ajouteWhere = false,
                       bool garde = false) = 0;
    virtual QString LibelleFamille() const = 0;
    virtual QString MakeFiltre() const = 0;
};

using RechercheFamilleFactory = std::function<std::unique_ptr<RechercheFamille>()>;
void setRechercheFamilleFactory(RechercheFamilleFactory factory);
// Null until the family search is installed.
std::unique_ptr<RechercheFamille> creeRechercheFamille();

// Opens the family search and gives the chosen code (or condition).
QString ChoisitFamille(QWidget* appelant, const QString& typeFamille, bool ajouteWhere = false);
