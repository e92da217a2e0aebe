#pragma once

#include "exchange/import/SourceImport.h"

#include <QList>
#include <QVector>

// The rows of a table (dBASE, Access, our engine), held in memory in file
// order; values looked up by field name whatever its case.
class SourceTable : public SourceImport {
public:
    SourceTable(QStringList champs, QList<QVector<QVariant>> lignes);
    bool suivante() override;
    QVariant valeur(const QString& position, int longueur) const override;
    QStringList champs() const override { return champs_; }
    void recommence() override { courante_ = -1; }

private:
    QStringList champs_;
    QList<QVector<QVariant>> lignes_;
    qsizetype courante_ = -1;
};

// dBASE III or IV; throws "!#Impossible d'ouvrir ce fichier !".
std::unique_ptr<SourceImport> ouvreDBase(const QString& chemin, bool oem);
// An Access file (or one of our own engine under an Access name): the
// table must be named, exist and not be a system table.
std::unique_ptr<SourceImport> ouvreAccess(const QString& chemin, const QString& table);
// The tables of such a file that are not system tables.
QStringList tablesAccess(const QString& chemin);
