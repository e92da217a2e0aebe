#pragma once

#include <QHash>
#include <QString>
#include <QVector>

namespace pricelibs {

// One link of a library: a component of a work and its quantity.
struct Lien {
    QString composant;
    double quantite = 0;
    QString autre;
};

// The links work -> component a library gives before its works, kept for
// the run in file order. Codes are compared as the library writes them.
class LiensBiblio {
public:
    void vide();
    void ajoute(const QString& ouvrage, const Lien& lien);
    // Adds the component alone when no work of the run uses it yet.
    void ajouteComposant(const QString& composant);
    const QVector<Lien>& de(const QString& ouvrage) const;
    bool composantUtilise(const QString& composant) const { return composants_.contains(composant); }
    int taille() const { return taille_; }

private:
    QHash<QString, QVector<Lien>> parOuvrage_;
    QHash<QString, bool> composants_;
    int taille_ = 0;
};

} // namespace pricelibs
