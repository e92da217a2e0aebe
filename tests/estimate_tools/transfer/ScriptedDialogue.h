#pragma once

#include "estimate_tools/transfer/TransferSides.h"

#include <QStringList>

// Plays the user of the recoding window, the customer list and the progress
// window: codes and list answers taken in order, each call recorded.
class ScriptedDialogue : public transfer::Dialogue {
public:
    QString nouveauCode(dao::Database&, const QString& titre, const QString&, bool client) override
    {
        asked << (client ? QStringLiteral("client:") : QStringLiteral("devis:")) + titre;
        return codes.isEmpty() ? QString() : codes.takeFirst();
    }
    Choix listeClients(dao::Database&, const QString& titre) override
    {
        lists << titre;
        return choices.isEmpty() ? Choix{} : choices.takeFirst();
    }
    QString creeClient(const QString& code) override
    {
        created << code;
        return code;
    }
    bool progression(const QString&, int fait, int) override { return ++steps != stopAt || fait < 0; }

    QStringList codes;
    QList<Choix> choices;
    QStringList asked;
    QStringList lists;
    QStringList created;
    int steps = 0;
    int stopAt = -1;
};
