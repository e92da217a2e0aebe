/*
 * Keeps one printer per key and workstation in a table row, and checks it against the Windows
 * printer list before handing it out. Saving and choosing both depend on the preference: when it
 * is off, neither touches the table. When it is on, each first calls ChargeEditions, because the
 * seek needs the table to exist.
 */
#include "printing/criteria/RememberedPrinter.h"

#include "company/preferences/PreferenceStore.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/profile/Profile.h"
#include "printing/criteria/SavedSets.h"

#include <QStringList>

namespace printing::criteria {

namespace {

const QString kTable = QStringLiteral("SysEditImp");
const QString kIndex = QStringLiteral("TypeEditionNomPoste");

std::unique_ptr<dao::Recordset> seek(dao::Database& db, const QString& cle, const QString& poste)
{
    return openTableOnIndex(&db, kTable, kIndex, QStringLiteral("="), {cle, poste});
}

} // namespace

QString cleImprimante(const QString& type, const QString& nom) { return type + QLatin1Char('@') + nom; }

bool imprimanteMemorisee() { return GetPref(QStringLiteral("EDIT06")) == QLatin1String("O"); }

bool imprimanteExiste(const PrinterEntry& p)
{
    if (p.name.isEmpty() || p.driver.isEmpty() || p.port.isEmpty())
        return false;
    const QString section = QStringLiteral("Devices");
    bool listed = false;
    // The name is looked for among the keys first, so an unlisted printer is refused before its
    // entry is read.
    for (const QString& name : profile::keys(windowsSettingsPath(), section))
        listed = listed || name.compare(p.name, Qt::CaseInsensitive) == 0;
    if (!listed)
        return false;
    // An entry such as "winspool,Ne00:" splits into the driver, at position 0, and the ports from
    // position 1 on.
    const QStringList parts = profile::readString(windowsSettingsPath(), section, p.name).split(QLatin1Char(','));
    if (parts.value(0).trimmed().compare(p.driver, Qt::CaseInsensitive) != 0)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].trimmed().compare(p.port, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void MemoriseImprimante(dao::Database& db, const QString& cle, const QString& poste, const PrinterEntry& courante)
{
    if (!imprimanteMemorisee())
        return;
    ChargeEditions(db);
    auto rs = seek(db, cle, poste);
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("TypeEdition")).SetValue(cle);
        rs->Fields(QStringLiteral("NomPoste")).SetValue(poste);
    } else {
        rs->Edit();
    }
    // These values can be set only once AddNew or Edit has opened the record, and they are lost
    // unless EnregistreModif follows.
    rs->Fields(QStringLiteral("Imprimante")).SetValue(courante.name);
    rs->Fields(QStringLiteral("Driver")).SetValue(courante.driver);
    rs->Fields(QStringLiteral("Port")).SetValue(courante.port);
    EnregistreModif(rs.get());
}

PrinterEntry ChoisitImprimantePoste(dao::Database& db, const QString& cle, const QString& poste,
                                    const PrinterEntry& courante)
{
    // With the preference off, the current printer is returned as it is, without the existence
    // test made below.
    if (!imprimanteMemorisee())
        return courante;
    ChargeEditions(db);
    auto rs = seek(db, cle, poste);
    const bool found = !rs->NoMatch();
    PrinterEntry choisie = courante;
    if (found)
        choisie = {LitChamp(rs.get(), QStringLiteral("Imprimante")).toString(),
                   LitChamp(rs.get(), QStringLiteral("Driver")).toString(),
                   LitChamp(rs.get(), QStringLiteral("Port")).toString()};
    // Without a stored row this tests the current printer, and a failure then leads to the default
    // one with no message.
    if (imprimanteExiste(choisie))
        return choisie;
    // The recordset still stands on the row found by the seek, so that row is the one deleted. The
    // message therefore does not come back at the next call, which finds no row.
    if (found) {
        AfficheMessage(QStringLiteral("!#L'imprimante mémorisée n'existe plus,@ l'imprimante par défaut est sélectionnée."));
        SupprimeEnregistrement(rs.get());
    }
    return defaultPrinter();
}

} // namespace printing::criteria
