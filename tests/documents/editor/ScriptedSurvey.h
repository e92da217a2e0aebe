/*
 * Evaluates one-statement formulas predictably, so that a test can check the figures as well as
 * the order of the calls that led to them. Calcule and ForceQuantite store a text with its value,
 * and the getters read back that last result without being recorded in calls. Globals outlive a
 * calculation and go only when InitFormules is told to clear them.
 */
#pragma once

#include "core/format/Arrondit.h"
#include "documents/editor/BodySurvey.h"

#include <QMap>
#include <QStringList>

// A survey of one statement per text: "NAME=number" declares a global and
// is worth it; otherwise the text is a product of numbers and globals (an
// unknown name is 0). Every call is written down.
class ScriptedSurvey : public body::BodySurvey {
public:
    void InitFormules(bool initLoc, bool initGlob) override
    {
        if (initGlob)
            globals_.clear();
        calls << QStringLiteral("Init %1 %2").arg(initLoc).arg(initGlob);
    }
    void DecQtt(int decimals) override
    {
        decimals_ = decimals;
        calls << QStringLiteral("DecQtt %1").arg(decimals);
    }
    void Calcule(const QString& formule, bool initFirstVar, bool premierAppel) override
    {
        calls << QStringLiteral("Calcule %1 %2 %3").arg(formule).arg(initFirstVar).arg(premierAppel);
        compute(formule);
    }
    void ForceQuantite(const QString& formule, double qte) override
    {
        calls << QStringLiteral("Force %1 %2").arg(formule).arg(qte);
        // The quantity becomes a factor of its own.
        const double avant = evaluate(formule);
        // "2*3" forced to 12 is worth 6 before, so it becomes "2*3*2". A text worth 0 can't be
        // scaled by a factor, so the quantity replaces it.
        compute(avant != 0 ? formule + QStringLiteral("*") + QString::number(qte / avant) : QString::number(qte));
    }
    QString Formules() const override { return formule_; }
    QString Resultats() const override { return QStringLiteral("= ") + QString::number(value_); }
    double Qtt() const override
    {
        const double q = Arrondit(value_, decimals_);
        // Zero and negative results count as a quantity of 1.
        return q > 0 ? q : 1;
    }

    QStringList calls;

private:
    double evaluate(const QString& formule) const
    {
        double v = 1;
        for (const QString& f : formule.split(QLatin1Char('*'))) {
            bool nombre = false;
            const double x = f.toDouble(&nombre);
            v *= nombre ? x : globals_.value(f.trimmed(), 0);
        }
        return v;
    }
    void compute(const QString& formule)
    {
        formule_ = formule;
        const int egal = formule.indexOf(QLatin1Char('='));
        // A text that starts with "=" has no name to declare and is evaluated as a product.
        if (egal > 0) {
            value_ = formule.mid(egal + 1).toDouble();
            globals_[formule.left(egal).trimmed()] = value_;
        } else {
            value_ = evaluate(formule);
        }
    }

    QMap<QString, double> globals_;
    QString formule_;
    double value_ = 0;
    int decimals_ = 2;
};
