#pragma once

#include "exchange/import/SourceImport.h"

#include <QByteArray>

// Fixed-width records, read in binary: each one starts where the previous
// one started plus the record length and the offset; blank ones skipped.
class SourceFixe : public SourceImport {
public:
    SourceFixe(const QString& chemin, int longueur, int decalage, bool oem);
    bool suivante() override;
    QVariant valeur(const QString& position, int longueur) const override;
    void recommence() override { debut_ = -1; }

private:
    QByteArray data_;
    int longueur_;
    int pas_;
    bool oem_;
    qsizetype debut_ = -1;
    QString enregistrement_;
};

// One row per line, blank lines skipped.
class SourceSeparee : public SourceImport {
public:
    SourceSeparee(const QString& chemin, const QString& separateur, bool oem);
    bool suivante() override;
    QVariant valeur(const QString& position, int longueur) const override;
    void recommence() override { courante_ = -1; }

private:
    QString separateur_;
    QStringList lignes_;
    qsizetype courante_ = -1;
};
