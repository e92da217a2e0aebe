/*
 * Copies estimates with their rows, customer and library elements from one database to the other,
 * each estimate in its own transaction. execute reserves a code, runs transferOne and releases the
 * reservation whatever the outcome. transferOne settles the receiving code, copies, commits, and
 * only then recalculates works and fills the list. A stop ends the run but keeps the estimates
 * already committed, whereas a refused reservation or an abandoned code only skips one. The free
 * functions at the end serve the callers: codes to offer, message texts and deletion.
 */
#include "estimate_tools/transfer/EstimateTransfer.h"

#include "estimate_tools/transfer/CopyByName.h"
#include "estimate_tools/transfer/CustomerTransfer.h"
#include "estimate_tools/transfer/LibraryTransfer.h"
#include "estimate_tools/transfer/ListeDev.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "security/rights/Works.h"

#include <QDateTime>

#include <optional>

namespace transfer {

namespace {

// The reservation and its release must use the same number, or the estimate would stay reserved.
constexpr int kDroit = 109;

QString mot(int sens)
{
    return sens == Import ? QStringLiteral("import") : QStringLiteral("export");
}

QString selection(const QString& table, const QString& code)
{
    return QStringLiteral("SELECT * FROM %1 WHERE Code = %2").arg(table, sqlText(code));
}

int compte(dao::Database& base, const QString& table, const QString& code)
{
    auto rs = base.OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1 WHERE Code = %2").arg(table, sqlText(code)),
                                 dao::dbOpenSnapshot);
    return rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
}

} // namespace

EstimateTransfer::EstimateTransfer(const Cotes& cotes, const Options& options, Dialogue& dialogue)
    : cotes_(cotes), options_(options), dialogue_(dialogue)
{
}

QString EstimateTransfer::codeSuivant(const QString& code)
{
    auto rs = cotes_.receveur.OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    return ProchainCode(rs.get(), QStringLiteral("Code"), 8, code, false, &cotes_.receveur).toString();
}

QString EstimateTransfer::codeRecu(const QString& code)
{
    const bool pris = existe(cotes_.receveur, QStringLiteral("Devis"), {code});
    // The code is kept only when it is free and renumbering is not T; otherwise a new one is
    // needed.
    if (!pris && options_.renumerotation != QLatin1Char('T'))
        return code;
    // Mode A tries the next code first. The dialogue opens in the other modes, or when no next
    // code comes out.
    QString nouveau = options_.mode == QLatin1Char('A') ? codeSuivant(code) : QString();
    if (nouveau.isEmpty())
        nouveau = dialogue_.nouveauCode(cotes_.receveur, QStringLiteral("Transfert du devis [%1]").arg(code), code, false);
    // The message is limited to a code already taken. Giving up on a free code under renumbering T
    // skips the estimate without a word.
    if (nouveau.isEmpty() && pris)
        AfficheMessage(QStringLiteral("i#Transfert du devis [%1] annulé.").arg(code), QStringLiteral("Transfert"));
    return nouveau;
}

// Returns false to end the whole run and true to go on to the next code, even when this estimate
// was skipped. Only a completed copy is added to the lists of `resultat`.
bool EstimateTransfer::transferOne(const QString& code, Resultat& resultat)
{
    auto devis = cotes_.donneur.OpenRecordset(selection(QStringLiteral("Devis"), code), dao::dbOpenSnapshot);
    if (devis->Eof()) {
        AfficheMessage(QStringLiteral("i#Le devis [") + code + QStringLiteral("] a été supprimé de la base.")
                           + QStringLiteral("@@Son ") + mot(cotes_.sens) + QStringLiteral(" est annulé."),
                       QStringLiteral("Erreur"));
        resultat.interrompu = true;
        return false;
    }
    const QString recu = codeRecu(code);
    // Giving up on a code is not an interruption: the run goes on, and the estimate is missing
    // from `transferes`.
    if (recu.isEmpty())
        return true;

    const QString titre = (cotes_.sens == Import ? QStringLiteral("Import du devis [") : QStringLiteral("Export du devis ["))
        + code + QLatin1Char(']');
    // The extra 1 stands for the Devis row. With 3 DevisPoste and 12 DevisLigne rows the total is
    // 16, and progress shows 1, then 4, then 16 if no row is skipped as already present.
    const int total = compte(cotes_.donneur, QStringLiteral("DevisLigne"), code)
        + compte(cotes_.donneur, QStringLiteral("DevisPoste"), code) + 1;
    // Declared outside the transaction's block because the recalculation needs it after the
    // commit.
    OuvragesCopies ouvrages;
    {
        // A stop from the progress window undoes this estimate's copy whole.
        dao::Transaction copie(cotes_.receveur);
        auto cible = cotes_.receveur.OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
        copieParNom(*devis, *cible, {{QStringLiteral("Code"), recu}});
        int fait = 1;
        if (!dialogue_.progression(titre, fait, total)) {
            resultat.interrompu = true;
            return false;
        }
        for (const char* table : {"DevisPoste", "DevisLigne"}) {
            const QString t = QString::fromLatin1(table);
            // Rows are selected by the giving side's code and written under the received one,
            // which also serves in the key lookup.
            fait += copieLignesParNom(cotes_.donneur, selection(t, code) + QStringLiteral(" ORDER BY NumLig"),
                                      cotes_.receveur, t, {{QStringLiteral("Code"), recu}});
            if (!dialogue_.progression(titre, fait, total)) {
                resultat.interrompu = true;
                return false;
            }
        }
        // Must follow the copy of the Devis row, which transferCustomer updates under its received
        // code.
        if (options_.client)
            transferCustomer(cotes_,
                            {recu, devis->Fields(QStringLiteral("CodeClient")).Value().toString(),
                             devis->Fields(QStringLiteral("Nom")).Value().toString(),
                             devis->Fields(QStringLiteral("CP")).Value().toString()},
                            dialogue_, options_.mode);
        // Done before Commit so that the elements are part of the same transaction as the
        // estimate.
        if (options_.elements) {
            AfficheEtat((cotes_.sens == Import ? QStringLiteral("Import") : QStringLiteral("Export"))
                        + QStringLiteral(" des articles/ouvrages..."));
            ouvrages = transferElements(cotes_, code);
        }
        copie.Commit();
    }
    // Only an import recalculates, and only when the copied elements include a work or a sub-work.
    if (cotes_.sens == Import && !(ouvrages.ouvrages.isEmpty() && ouvrages.sousOuvrages.isEmpty())) {
        AfficheEtat(QStringLiteral("Recalcul des ouvrages en cours..."));
        recalculeOuvrages(ouvrages);
    }
    // Reached only after the commit, so an undone copy leaves no entry. The number is a member and
    // keeps rising from one estimate to the next; an empty `liste_` means no list is kept.
    if (!liste_.isEmpty())
        addToList(liste_, {++numeroListe_, QDateTime::currentDateTime(), recu,
                                devis->Fields(QStringLiteral("Date")).Value().toDate(),
                                devis->Fields(QStringLiteral("Nom")).Value().toString(),
                                devis->Fields(QStringLiteral("Sujet")).Value().toString()});
    // The two lists grow together: the same index gives an estimate's code on the giving side and
    // on the receiving one.
    resultat.transferes << code;
    resultat.codesRecus << recu;
    return true;
}

Resultat EstimateTransfer::execute(const QStringList& codes)
{
    Resultat resultat;
    // Counts every code asked for, including those later refused or skipped, so it can exceed the
    // number transferred.
    resultat.demandes = int(codes.size());
    for (const QString& code : codes) {
        // A non-empty answer is the reason for refusal. The loop then moves on without a release,
        // since nothing was reserved.
        const QString refus = security::ReserveDocument(kDroit, code);
        if (!refus.isEmpty()) {
            AfficheMessage((cotes_.sens == Import ? QStringLiteral("i#Impossible d'importer le devis [")
                                                    : QStringLiteral("i#Impossible d'exporter le devis ["))
                               + code + QStringLiteral("].@@") + refus,
                           QStringLiteral("Accès refusé"));
            continue;
        }
        bool suite = false;
        try {
            suite = transferOne(code, resultat);
        } catch (...) {
            // The reservation is released before the exception goes on to the caller; without this
            // it would outlive the failed transfer.
            security::SupprimeTravail(kDroit, code);
            throw;
        }
        security::SupprimeTravail(kDroit, code);
        // Tested after the release, so that a stopped run does not keep its last estimate
        // reserved.
        if (!suite)
            break;
    }
    return resultat;
}

QStringList allEstimates(dao::Database& base)
{
    QStringList codes;
    auto rs = base.OpenRecordset(QStringLiteral("SELECT Code FROM Devis ORDER BY Code"), dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Value().toString();
    return codes;
}

QString texteConfirmation(int sens, const QStringList& codes, bool tous)
{
    QString t = QStringLiteral("?#Confirmez-vous l'") + mot(sens);
    // `tous` takes precedence over the count, so a database with a single estimate still gets the
    // wording for all.
    if (tous)
        return t + QStringLiteral(" de tous les devis ?");
    if (codes.size() == 1)
        return t + QStringLiteral(" du devis [") + codes.first() + QStringLiteral("] ?");
    return t + QStringLiteral(" des ") + QString::number(codes.size()) + QStringLiteral(" devis sélectionnés ?");
}

QString texteResultat(int sens, int transferes, int demandes)
{
    const bool import = sens == Import;
    if (transferes == 0)
        return import ? QStringLiteral("i#Aucun devis importé !") : QStringLiteral("i#Aucun devis exporté !");
    // The singular needs one transferred out of one asked; one out of three gives "1/3 devis ont
    // été importés avec succès."
    if (transferes == 1 && demandes == 1)
        return import ? QStringLiteral("i#Un devis a été importé avec succès.")
                      : QStringLiteral("i#Un devis a été exporté avec succès.");
    return QStringLiteral("i#%1/%2").arg(transferes).arg(demandes)
        + (import ? QStringLiteral(" devis ont été importés avec succès.")
                  : QStringLiteral(" devis ont été exportés avec succès."));
}

void supprimeDevis(dao::Database& base, const QStringList& codes)
{
    AfficheEtat(QStringLiteral("Suppression du devis..."));
    // One transaction covers all the codes, so a failure partway deletes none of them. The rows of
    // DevisLigne and DevisPoste go before the Devis row they belong to.
    dao::Transaction suppression(base);
    for (const QString& code : codes)
        for (const char* table : {"DevisLigne", "DevisPoste", "Devis"})
            base.Execute(QStringLiteral("DELETE FROM %1 WHERE Code = %2").arg(QString::fromLatin1(table), sqlText(code)));
    suppression.Commit();
}

} // namespace transfer
