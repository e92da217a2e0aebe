#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <memory>

// The settings of the link with the accounting program: the one row of
// `DefSteCompta`.
namespace accounting {

struct ParametresCompta {
    // "A" first version, "E" and "P" the editions, "S" Satelit, "F"
    // transfer file only; an empty field reads as "F".
    QString typeFicTrans = QStringLiteral("F");
    QString rep;
    QString soc;
    QString numSoc;
    QString jalAchat;
    QString jalVente;
    QString compteF;
    QString compteMO;
    QString compteMat;
    QString compteRP;
    QString compteMP;
    QString compteRG;
    QString racineTvaRG;
    QString comptePC;
    QString compteGC;
    QDate dateDernTrans; // shown, written by the transfer
};

// The number of an accounting company folder: its characters 4 and 5
// ("Soc07" gives "07").
QString numeroDossier(const QString& soc);
// The company folder: `soc`, or "Soc" + the number on two digits when `soc`
// is empty and the number is one; empty otherwise.
QString dossierComptable(const QString& soc, const QString& numSoc);
// The number on two digits, empty when it is no number.
QString numeroSurDeuxChiffres(const QString& numSoc);

// `DefSteCompta` held open while the settings window is.
class SessionCompta {
public:
    SessionCompta();
    ~SessionCompta();

    void open();
    void close();
    // The row, given to an empty table first.
    ParametresCompta read();
    // Writes every field, `NumSoc` from `Soc`; false when the row was not
    // written (already reported).
    bool save(const ParametresCompta& p);

private:
    std::unique_ptr<dao::Recordset> table_;
};

// The row of the open company, added when the table is empty.
ParametresCompta litParametresCompta();

} // namespace accounting
