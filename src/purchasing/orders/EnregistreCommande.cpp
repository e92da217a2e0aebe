#include "purchasing/orders/CommandeFournisseur.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDateTime>

namespace purchasing {

namespace {

// One destination row of a line as the save rewrites it.
struct DestinationRow {
    QString codeSuivi;
    double quantite = 0;
    double consomme = 0;
};

} // namespace

Enregistrement CommandeFournisseur::EnregistreCommande(bool validation)
{
    if (!lectureSeule.isEmpty())
        return Enregistrement::LectureSeule;
    if (ligneCourante_ >= 0)
        RangeLigne();
    if (!validation && !modifie)
        return Enregistrement::RienAFaire;
    if (const auto manquante = ZoneManquante(entete.Code, entete.CodeFou))
        return *manquante;
    return EnregistreSous(entete.Code, [this] {
        tables::LockedTransaction transaction(base_);
        if (!transaction.started())
            return Enregistrement::Echec;
        // The transaction holds the database's write lock from its start:
        // no other workstation can take the code between this look and the
        // write.
        if (!existe && !codePropose_.isEmpty() && entete.Code == codePropose_ && !prendCodeLibre())
            return Enregistrement::Echec;
        if (!existe) {
            auto commandes = base_.OpenTable(QStringLiteral("CmdFou"), QStringLiteral("Code"), QStringLiteral("="),
                                             {entete.Code});
            if (!commandes->NoMatch()) {
                AfficheMessage(QStringLiteral("!#Ce code correspond à une commande existante !@"
                                              "Veuillez en choisir un autre."),
                               QStringLiteral("Validation"));
                return Enregistrement::CodeExistant;
            }
            rattacheDestinations();
        }
        totaux = CalculePied();
        if (!EcritEntete() || !EcritLignes() || transaction.commit() != 0)
            return Enregistrement::Echec;
        return Enregistrement::Enregistre;
    });
}

// Inside the save's transaction, whose write lock keeps the code found free
// until the commit.
bool CommandeFournisseur::prendCodeLibre()
{
    const QString libre = CodeLibreDepuisPropose();
    if (libre.isEmpty())
        return false;
    entete.Code = codePropose_ = libre;
    return true;
}

// A new order's destinations, kept under its working code, take its code
// in the save's transaction: a rollback leaves them where they were. Rows
// found under a code no order has are left from no order and go.
void CommandeFournisseur::rattacheDestinations()
{
    const QString code = sqlText(entete.Code);
    base_.Execute(QStringLiteral("DELETE FROM CmdFouSuiv WHERE Code = %1").arg(code));
    base_.Execute(
        QStringLiteral("UPDATE CmdFouSuiv SET Code = %1 WHERE Code = %2").arg(code, sqlText(codeTravail_)));
}

bool CommandeFournisseur::EcritEntete()
{
    auto c = EnteteStockee(entete.Code);
    if (c->NoMatch()) {
        c->AddNew();
        setField(*c, "Code", entete.Code);
    } else {
        c->Edit();
    }
    setField(*c, "CodeFou", entete.CodeFou);
    setField(*c, "DateCmd", entete.DateCmd.isValid() ? QVariant(QDateTime(entete.DateCmd, QTime(0, 0))) : QVariant());
    setField(*c, "AdrLivr", entete.AdrLivr);
    setField(*c, "SuiteAdrLivr", entete.SuiteAdrLivr);
    setField(*c, "CPLivr", entete.CPLivr);
    setField(*c, "VilleLivr", entete.VilleLivr);
    setField(*c, "Info", entete.Info);
    setField(*c, "InfoSuite", entete.InfoSuite);
    setField(*c, "CodeSuivi", entete.CodeSuivi);
    setField(*c, "CalculEuro", entete.CalculEuro);
    setField(*c, "TotalHT", totaux.totalHT);
    setField(*c, "TotalTVA", totaux.totalTVA);
    setField(*c, "TotalTTC", totaux.totalTTC);
    setField(*c, "NetAPayer", totaux.totalTTC);
    setField(*c, "note", entete.note);
    if (ecritSupplements)
        ecritSupplements(*c);
    return EnregistreModif(c.get()) == 0;
}

bool CommandeFournisseur::EcritLignes()
{
    const int derniere = LignesAEcrire(lignes);
    auto rs = base_.OpenTable(QStringLiteral("CmdFouLigne"), QStringLiteral("CodeNumLig"));
    for (int i = 0; i < derniere; ++i) {
        const LigneCommande& l = lignes[i];
        EditeLigne(*rs, entete.Code, i + 1);
        setField(*rs, "TypeLig", l.TypeLig);
        setField(*rs, "CodeElem", l.CodeElem);
        setField(*rs, "Libelle", l.Libelle);
        setField(*rs, "Unite", l.Unite);
        setField(*rs, "Qte", l.Qte);
        setField(*rs, "PA", l.PA);
        setField(*rs, "Remise", l.Remise);
        setField(*rs, "PaNet", PrixNet(l.PA, l.Remise));
        setField(*rs, "CodeTva", l.CodeTva);
        setField(*rs, "ID", l.ID);
        if (EnregistreModif(rs.get()) != 0)
            return false;
    }
    const QString code = sqlText(entete.Code);
    base_.Execute(QStringLiteral("DELETE FROM CmdFouLigne WHERE Code = %1 AND NumLig > %2").arg(code).arg(derniere));
    for (int i = 0; i < derniere; ++i)
        if (!EcritDestinations(lignes[i]))
            return false;
    // Destinations of lines that are no more.
    base_.Execute(QStringLiteral("DELETE FROM CmdFouSuiv WHERE Code = %1 AND ID NOT IN "
                                 "(SELECT ID FROM CmdFouLigne WHERE Code = %1)")
                      .arg(code));
    return true;
}

// Commits the line's working quantities. With a follow-up in the header the
// whole line goes to it; rows that end with the same follow-up are merged
// into one of the summed quantities, so a line never holds a follow-up twice.
bool CommandeFournisseur::EcritDestinations(const LigneCommande& ligne)
{
    const QString where =
        QStringLiteral(" FROM CmdFouSuiv WHERE Code = %1 AND ID = %2").arg(sqlText(entete.Code)).arg(ligne.ID);
    QVector<DestinationRow> rows;
    {
        auto rs = base_.OpenRecordset(QStringLiteral("SELECT CodeSuivi, QteTemp, QteConso") + where,
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double quantite = rs->Fields(1).Value().toDouble();
            if (quantite == 0)
                continue;
            const QString suivi =
                entete.CodeSuivi.isEmpty() ? rs->Fields(0).Value().toString() : entete.CodeSuivi;
            auto same = std::find_if(rows.begin(), rows.end(),
                                     [&](const DestinationRow& r) { return r.codeSuivi == suivi; });
            if (same == rows.end()) {
                rows.append({suivi, quantite, rs->Fields(2).Value().toDouble()});
            } else {
                same->quantite += quantite;
                same->consomme += rs->Fields(2).Value().toDouble();
            }
        }
    }
    if (rows.isEmpty() && ligne.Qte != 0)
        rows.append({entete.CodeSuivi, ligne.Qte, 0});
    base_.Execute(QStringLiteral("DELETE") + where);
    auto rs = base_.OpenRecordset(QStringLiteral("CmdFouSuiv"), dao::dbOpenTable);
    for (const DestinationRow& r : rows) {
        rs->AddNew();
        setField(*rs, "Code", entete.Code);
        setField(*rs, "ID", ligne.ID);
        setField(*rs, "CodeSuivi", r.codeSuivi);
        setField(*rs, "Qte", r.quantite);
        setField(*rs, "QteTemp", r.quantite);
        setField(*rs, "QteConso", r.consomme);
        if (EnregistreModif(rs.get()) != 0)
            return false;
    }
    return true;
}

} // namespace purchasing
