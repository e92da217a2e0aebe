#pragma once

#include "estimate_tools/estimateupdate/EstimateUpdate.h"

#include <QStringList>

// Plays the progress window: records what it shows, and reports a stop
// asked at the step numbered `stopAt` (from 1).
class ScriptedProgress : public estimateupdate::Suivi {
public:
    void debut(const QString& titre, int total, const QString& panneau, const QString& texte) override
    {
        shown << QStringLiteral("%1|%2|%3|%4").arg(titre).arg(total).arg(panneau, texte);
    }
    bool avance(int fait, const QString& texte) override
    {
        shown << QStringLiteral("%1|%2").arg(fait).arg(texte);
        return ++steps != stopAt;
    }
    void fin() override { finished = true; }

    QStringList shown;
    int steps = 0;
    int stopAt = -1;
    bool finished = false;
};
