#pragma once

#include "exchange/import/Separateur.h"
#include "exchange/import/SourceImport.h"

#include <QString>

// Fixed-width records: each one starts where the previous one started plus
// the record length and the offset, counted in characters (bytes but for
// UTF-8); blank ones skipped. A negative offset is refused (error 5).
class SourceFixe : public SourceImport {
public:
    SourceFixe(const QString& chemin, int longueur, int decalage, bool oem);
    bool suivante() override;
    QVariant valeur(const QString& position, int longueur) const override;
    void recommence() override { debut_ = -1; }
    qint64 numeroLigne() const override { return debut_ < 0 ? 0 : debut_ / pas_ + 1; }

private:
    QString texte_;
    int longueur_;
    int pas_;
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
    qint64 numeroLigne() const override { return courante_ + 1; }
    bool champManquant(const QString& position) const override;

private:
    QString separateur_;
    LigneSeparee ligne_;
    QStringList lignes_;
    qsizetype courante_ = -1;
};
