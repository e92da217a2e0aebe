/*
 * Reads and writes the accounting link settings, held in the first row of one company table. A
 * SessionCompta must be opened before read or save, and its destructor closes the table. read adds
 * the row if the table is empty, so it should come before save, which edits an existing row.
 * litParametresCompta wraps open, read and close for callers that just need the values.
 */
#include "links/accounting/ParametresCompta.h"

#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace accounting {

namespace {

QString text(dao::Recordset* rs, const char* name)
{
    return LitChamp(rs, QString::fromLatin1(name)).toString().trimmed();
}

void set(dao::Recordset* rs, const char* name, const QString& value)
{
    rs->Fields(QString::fromLatin1(name)).SetValue(value);
}

} // namespace

// Takes the two characters after a three-letter prefix: "Soc03" gives "03". A name of three
// characters or fewer gives an empty text.
QString numeroDossier(const QString& soc)
{
    return soc.mid(3, 2);
}

QString numeroSurDeuxChiffres(const QString& numSoc)
{
    bool ok = false;
    // Two digits is a minimum width: "3" gives "03" and "123" stays "123". Text that is not a
    // number, or a negative one, gives an empty result.
    const int n = numSoc.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return QString();
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString dossierComptable(const QString& soc, const QString& numSoc)
{
    if (!soc.isEmpty())
        return soc;
    const QString number = numeroSurDeuxChiffres(numSoc);
    return number.isEmpty() ? QString() : QStringLiteral("Soc") + number;
}

SessionCompta::SessionCompta() = default;

SessionCompta::~SessionCompta()
{
    close();
}

void SessionCompta::open()
{
    table_ = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSteCompta"), dao::dbOpenTable});
    // In DAO, false means optimistic locking: the record is locked while the update is written,
    // not during the whole edit.
    table_->SetLockEdits(false);
}

void SessionCompta::close()
{
    if (table_)
        FermeRecordset(table_);
}

ParametresCompta SessionCompta::read()
{
    dao::Recordset* rs = table_.get();
    // The blank row gives LitPremier a record to stand on.
    if (VerifieTableVide(rs)) {
        rs->AddNew();
        EnregistreModif(rs);
    }
    LitPremier(rs);
    ParametresCompta p;
    const QString type = text(rs, "TypeFicTrans").toUpper();
    // An empty code keeps the default of the structure.
    if (!type.isEmpty())
        p.typeFicTrans = type;
    p.rep = text(rs, "Rep");
    p.numSoc = text(rs, "NumSoc");
    p.soc = dossierComptable(text(rs, "Soc"), p.numSoc);
    p.jalAchat = text(rs, "JalAchat");
    p.jalVente = text(rs, "JalVente");
    p.compteF = text(rs, "CompteF");
    p.compteMO = text(rs, "CompteMO");
    p.compteMat = text(rs, "CompteMat");
    p.compteRP = text(rs, "CompteRP");
    p.compteMP = text(rs, "CompteMP");
    p.compteRG = text(rs, "CompteRG");
    p.racineTvaRG = text(rs, "RacineTvaRG");
    p.comptePC = text(rs, "ComptePC");
    p.compteGC = text(rs, "CompteGC");
    p.dateDernTrans = LitChamp(rs, QStringLiteral("datederntrans")).toDate();
    return p;
}

bool SessionCompta::save(const ParametresCompta& p)
{
    dao::Recordset* rs = table_.get();
    LitPremier(rs);
    // NumSoc is derived from the folder name, so p.numSoc is ignored. The date of the last
    // transfer is read but not written here.
    rs->Edit();
    set(rs, "TypeFicTrans", p.typeFicTrans);
    set(rs, "Rep", p.rep);
    set(rs, "Soc", p.soc);
    set(rs, "NumSoc", numeroDossier(p.soc));
    set(rs, "JalAchat", p.jalAchat);
    set(rs, "JalVente", p.jalVente);
    set(rs, "CompteF", p.compteF);
    set(rs, "CompteMO", p.compteMO);
    set(rs, "CompteMat", p.compteMat);
    set(rs, "CompteRP", p.compteRP);
    set(rs, "CompteMP", p.compteMP);
    set(rs, "CompteRG", p.compteRG);
    set(rs, "RacineTvaRG", p.racineTvaRG);
    set(rs, "ComptePC", p.comptePC);
    set(rs, "CompteGC", p.compteGC);
    // EnregistreModif returns 0 on success.
    return EnregistreModif(rs) == 0;
}

ParametresCompta litParametresCompta()
{
    // The local session closes the table on return, and also if reading throws.
    SessionCompta session;
    session.open();
    return session.read();
}

} // namespace accounting
