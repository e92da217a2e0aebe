#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QObject;

namespace grid {

class GridHost;
class Scroll;

// One column's identifier and the current line's value for it.
struct ExchangeEntry {
    QString identifiant;
    QVariant valeur;
};
using ExchangeTable = QList<ExchangeEntry>;

// What the panel hands back: cleared before each opening.
struct ComplementResult {
    bool modifie = false;
    ExchangeTable table;
    void clear()
    {
        modifie = false;
        table.clear();
    }
};

// The arguments of the panel's ActiveComplement.
struct ComplementCall {
    GridHost* host = nullptr;
    QString champsCompl;
    Scroll* colonnes = nullptr;
    int style = 0;
    ExchangeTable* tableau = nullptr;
    QString nomScroll;
    bool aReactiver = false;
    int curLig = 0;
    bool saisie = false;
    bool optimisation = false;
    double cours = 0;
    bool tauxInverse = false;
    QString zoneActive;
    ComplementResult* resultat = nullptr;
};

// The complement panel as the grid sees it; the window layer gives the form.
class ComplementPanel {
public:
    virtual ~ComplementPanel() = default;

    // False when there is nothing to show (already said to the user).
    virtual bool ActiveComplement(const ComplementCall& call) = 0;
    // Shows the panel and returns once it is hidden.
    virtual void montreEtAttend() = 0;
    virtual void Bouton_Click(int index) = 0;
    virtual void ModificationDonnee(const QString& ident, const QVariant& valeur) = 0;
    virtual QVariant GetDonnee(const QString& ident) const = 0;
    virtual QString Curcol() const = 0;
    virtual bool CurColonne(const QString& ident) = 0;
    virtual void SaisieSetFocus() = 0;
    virtual QObject* ControlActif() const = 0;
    virtual QObject* forme() = 0;
};

using ComplementFactory = std::function<std::unique_ptr<ComplementPanel>()>;

} // namespace grid
