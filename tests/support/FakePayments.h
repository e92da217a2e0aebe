#pragma once

#include "company/services/PaymentsReader.h"

#include <QList>
#include <QStringList>

// Payments as the financial link hands them, one after the other; each
// call is noted as "program|party|code", then "|number" for the next ones.
class FakePayments : public LecteurReglements {
public:
    FakePayments(QList<Reglement> rows, QStringList* calls) : rows_(std::move(rows)), calls_(calls) {}
    bool LitFirst(const QString& app, const QString& tiers, const QString& code) override
    {
        *calls_ << app + '|' + tiers + '|' + code;
        at_ = 0;
        return at_ < rows_.size();
    }
    bool litsuivant(const QString& app, const QString& tiers, const QString& code, const QVariant& numero) override
    {
        *calls_ << app + '|' + tiers + '|' + code + '|' + numero.toString();
        return ++at_ < rows_.size();
    }
    Reglement courant() const override { return rows_.at(at_); }

private:
    QList<Reglement> rows_;
    QStringList* calls_;
    qsizetype at_ = 0;
};
