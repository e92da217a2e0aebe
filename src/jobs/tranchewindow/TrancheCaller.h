#pragma once

#include <QString>
#include <QVariant>

// What the tranche tree gives back to the window that opens it: "1" and
// the chosen tranche's code.
class TrancheCaller {
public:
    virtual ~TrancheCaller() = default;
    virtual void Retour(const QString& Ident, const QVariant& Contenair, bool Modif) = 0;
};
