#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// What the history dialog needs of the consumption window that opens it:
// its stock update for an entry changed (mode 1) or deleted (mode 9), and
// the word that the site's data changed ("3", reload when Contenair is 1).
class HistoryCaller {
public:
    virtual ~HistoryCaller() = default;
    virtual bool MajStock(const QString& CodeElement, const QDate& Madate, double OldQte, double NewQte,
                          double OldPrix, double NewPrix, int ModeAction) = 0;
    virtual void Retour(const QString& Ident, const QVariant& Contenair, bool Modif) = 0;
};
