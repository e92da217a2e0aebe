/*
 * Works directly on the company database of the first version of the accounting program, through
 * one connection shared in lienCompta() and a use count kept beside it. VerifieSocieteCompta(0)
 * has to succeed before the journal and account functions are called: it finds the file, locks a
 * workstation byte in the task file, opens the database and sets the count to 1. Those functions
 * then reach the database through base(). Each successful opening needs its own
 * VerifieSocieteCompta(1); the one that brings the count to 0 closes the database and frees the
 * byte.
 */
#include "links/accounting/PremiereVersion.h"

#include "core/messages/AfficheMessage.h"
#include "core/taskfile/TaskContext.h"
#include "links/accounting/LienCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "platform/files/TaskFile.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QFileInfo>

namespace accounting {

namespace {

const QString kTitreLiaison = QStringLiteral("Liaison comptable");
constexpr int kSansPoste = -1;

// The slot this process holds, from 0 to kPostesCompta - 1, or kSansPoste. prendPoste sets it and
// rendPoste reads it to know which byte to unlock.
int& posteTenu()
{
    static int slot = kSansPoste;
    return slot;
}

// Throws when VerifieSocieteCompta(0) has not opened the company, so the functions below never
// dereference an empty pointer.
dao::Database& base()
{
    if (!lienCompta().baseCompta)
        throw runtime::RuntimeError(3420, QStringLiteral("La société comptable n'est pas ouverte."));
    return *lienCompta().baseCompta;
}

// Seek works only on a table-type recordset with its index chosen, hence dbOpenTable and SetIndex
// first. A miss is not an error: the recordset comes back with NoMatch() true, to be tested before
// a field is read.
std::unique_ptr<dao::Recordset> cherche(const QString& table, const QString& champ, const QString& valeur)
{
    auto rs = base().OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {valeur});
    (void)champ;
    return rs;
}

// A new record: texts "", dates today, every other field 0.
void videNouveau(dao::Recordset& rs)
{
    rs.AddNew();
    dao::Fields fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        dao::Field f = fields[i];
        const int type = f.Type();
        if (type == dao::dbText || type == dao::dbMemo)
            f.SetValue(QString());
        else if (type == dao::dbDate)
            f.SetValue(QDate::currentDate());
        else
            f.SetValue(0);
    }
}

// Cuts the text to the size of its field, which would refuse a longer one: with a size of 30, a
// text of 35 characters keeps its first 30. A size of 0 sets no limit here and the text stays
// whole.
QString coupe(const QString& texte, dao::Recordset& rs, const QString& champ)
{
    const int taille = rs.Fields(champ).Size();
    return taille > 0 ? texte.left(taille) : texte;
}

// Tries bytes 480 to 499 in turn and keeps the first one granted; when all 20 are taken the user
// is told and nothing is held.
bool prendPoste()
{
    TaskFileSession& s = taskContext().active();
    if (!s.isOpen())
        return true; // no other workstation can be counted
    for (int i = 0; i < kPostesCompta; ++i) {
        if (s.tryLock(kPremierOctetPoste + i) == files::TaskLockGranted) {
            posteTenu() = i;
            return true;
        }
    }
    AfficheMessage(QStringLiteral("!#") + QStringLiteral("Attention liaison avec la comptabilité impossible actuellement @")
                       + QStringLiteral("le nombre maximun de postes connectés en même temps est atteint."),
                   kTitreLiaison);
    return false;
}

void rendPoste()
{
    // With no task file open, prendPoste succeeds without a slot, so there may be no byte to
    // unlock here.
    if (posteTenu() != kSansPoste)
        taskContext().active().unlock(kPremierOctetPoste + posteTenu());
    posteTenu() = kSansPoste;
}

} // namespace

QString cheminBaseCompta()
{
    const LienCompta& l = lienCompta();
    if (l.repCompta.isEmpty() || l.socCompta.isEmpty())
        return QString();
    // No separator is added after repCompta, which must therefore end with one: "C:/Compta/",
    // "Soc07" and "07" give C:/Compta/Soc07/COMPTA07.Mdb.
    return files::nativePath(l.repCompta + l.socCompta + QStringLiteral("/COMPTA") + l.numSoc + QStringLiteral(".Mdb"));
}

JournalCompta litJournal(const QString& code)
{
    JournalCompta j;
    auto rs = cherche(QStringLiteral("Journaux"), QStringLiteral("Code"), code);
    if (!rs->NoMatch()) {
        j.trouve = true;
        j.nom = rs->Fields(QStringLiteral("Nom")).Value().toString();
        j.type = rs->Fields(QStringLiteral("Type")).Value().toString();
    }
    return j;
}

bool codeJournalAccepte(const QString& code, QString& message)
{
    const dao::Field champ = base().TableDefs()[QStringLiteral("Journaux")].Fields()[QStringLiteral("Code")];
    // A text field takes any code. Otherwise only 1 to 99 pass: "07" reads as 7 and is accepted,
    // "0" and "100" get the first message, "AC" the second.
    if (champ.Type() == dao::dbText)
        return true;
    bool numerique = false;
    const int valeur = code.toInt(&numerique);
    if (numerique && valeur > 0 && valeur < 100)
        return true;
    message = numerique ? QStringLiteral("i#Cette codification n'est pas acceptée en comptabilité.")
                              + QStringLiteral("@Vous ne pourrez pas le créer ni transférer")
                              + QStringLiteral("@les écritures en comptabilité.")
                        : QStringLiteral("i#La codification alphanumérique n'est pas acceptée en comptabilité.")
                              + QStringLiteral("@Le journal ") + code + QStringLiteral(" ne peut être traité.");
    return false;
}

void creeJournal(const QString& code, const QString& nom, const QString& type)
{
    auto rs = base().OpenRecordset(QStringLiteral("Journaux"), dao::dbOpenTable);
    videNouveau(*rs);
    rs->Fields(QStringLiteral("Code")).SetValue(code);
    rs->Fields(QStringLiteral("Nom")).SetValue(coupe(nom.isEmpty() ? QStringLiteral("Libellé à définir") : nom, *rs,
                                                     QStringLiteral("Nom")));
    rs->Fields(QStringLiteral("Type")).SetValue(type.isEmpty() ? QStringLiteral("D") : type);
    rs->Update();
}

bool compteExiste(const QString& compte)
{
    return !cherche(QStringLiteral("PlanCp"), QStringLiteral("Compte"), compte)->NoMatch();
}

void creeCompte(const FicheCompte& fiche)
{
    dao::Transaction transaction(base());
    auto plan = base().OpenRecordset(QStringLiteral("PlanCp"), dao::dbOpenTable);
    videNouveau(*plan);
    plan->Fields(QStringLiteral("Compte")).SetValue(fiche.compte);
    plan->Fields(QStringLiteral("Nom")).SetValue(
        coupe(fiche.nom.isEmpty() ? QStringLiteral("Libellé à définir") : fiche.nom, *plan, QStringLiteral("Nom")));
    plan->Fields(QStringLiteral("txtva")).SetValue(fiche.tva.isNull() ? 0.0 : fiche.tva.toDouble());
    for (const char* flag : {"FlAna", "FlEch", "FlEnc", "FlLet", "FlCum", "FlCen"})
        plan->Fields(QString::fromLatin1(flag)).SetValue(QStringLiteral("0"));
    plan->Update();
    // An existing Tiers row is left as it is, so its address is not replaced by the one in fiche.
    if (fiche.tiers && cherche(QStringLiteral("Tiers"), QStringLiteral("Compte"), fiche.compte)->NoMatch()) {
        auto tiers = base().OpenRecordset(QStringLiteral("Tiers"), dao::dbOpenTable);
        videNouveau(*tiers);
        const std::pair<const char*, QString> valeurs[] = {
            {"Compte", fiche.compte},         {"Civilite", fiche.civilite},   {"Adresse", fiche.adresse1},
            {"Suite", fiche.adresse2},        {"CodePostal", fiche.codePostal}, {"Ville", fiche.ville},
            {"Pays", fiche.pays},             {"Telephone", fiche.telephone}, {"Fax", fiche.fax},
            {"InterLocuteur", fiche.interlocuteur},
        };
        for (const auto& [champ, valeur] : valeurs)
            tiers->Fields(QString::fromLatin1(champ)).SetValue(coupe(valeur, *tiers, QString::fromLatin1(champ)));
        tiers->Update();
    }
    transaction.Commit();
}

} // namespace accounting

bool VerifieSocieteCompta(int mode)
{
    accounting::LienCompta& l = accounting::lienCompta();
    if (mode == 1) {
        // A close with the count at 0 does nothing. From 2 it only goes down to 1, and the
        // database stays open for the remaining use.
        if (l.ouvertures > 0 && --l.ouvertures == 0) {
            if (l.baseCompta)
                l.baseCompta->Close();
            l.baseCompta.reset();
            accounting::rendPoste();
        }
        return true;
    }
    if (l.ouvertures > 0) {
        ++l.ouvertures;
        return true;
    }
    const QString chemin = accounting::cheminBaseCompta();
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
        AfficheMessage(QStringLiteral("#La société comptable dans laquelle vous souhaitez")
                           + QStringLiteral("@créer les comptes et les journaux n'existe pas."),
                       QStringLiteral("Liaison comptable"));
        return false;
    }
    // The slot is taken before the database is opened, so nothing is opened when all are in use.
    // If the opening throws, the slot is given back at once and the count stays 0.
    if (!accounting::prendPoste())
        return false;
    try {
        l.baseCompta = dao::OpenDatabase(chemin);
    } catch (const runtime::RuntimeError&) {
        accounting::rendPoste();
        AfficheMessage(QStringLiteral("#La création des comptes et journaux ne peut")
                           + QStringLiteral("@s'effectuer actuellement en comptabilité."),
                       QStringLiteral("Liaison comptable"));
        return false;
    }
    l.ouvertures = 1;
    return true;
}
