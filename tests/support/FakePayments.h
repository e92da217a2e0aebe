#pragma once

#include "company/services/PaymentsReader.h"

#include <QList>
#include <QStringList>

#include <memory>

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

// The four payments the party tests share: 300.00 EUR paid, 999.00 EUR of
// origin "F" (not counted), a 50.00 EUR credit note, 655.96 F paid.
inline void installSamplePayments(QStringList* calls)
{
    setPaymentsReaderMaker([calls] {
        return std::make_unique<FakePayments>(
            QList<Reglement>{{1, QString(), 300, false, QStringLiteral("E")},
                             {2, QStringLiteral("F"), 999, false, QStringLiteral("E")},
                             {3, QString(), 50, true, QStringLiteral("E")},
                             {4, QString(), 655.96, false, QStringLiteral("F")}},
            calls);
    });
}
