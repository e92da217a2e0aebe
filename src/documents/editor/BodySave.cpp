/*
 * Saves a body under one locked transaction: the lines are checked, the stock exits replaced, the
 * lines written, the totals computed, then all is committed. EnregistreCorps runs the helpers in
 * that order and sets saved only after the commit, so every early return reports an unsaved body.
 * totalBelowCost stands apart and only reads the lines in memory.
 */
#include "documents/editor/BodySave.h"

#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "core/messages/AfficheMessage.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/StockExits.h"
#include "documents/editor/StoredLines.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace body {

namespace {

bool askStockExits()
{
    return AfficheMessage(QStringLiteral("?#Voulez-vous sortir du stock les fournitures de cette facture ?"),
                          QStringLiteral("Sorties stock sur facture"), QStringLiteral("&Oui;-&Non"))
           == 1;
}

// An invoice not made from an estimate takes its supplies out of the stock.
int stockExits(BodyDocument& doc, const BodySaveRequest& d, const DocumentTables& t,
               const std::vector<LigneDocument>& lignes)
{
    if (t.devis || !d.stockFacture)
        return 0;
    const BodyOpening& o = doc.opening();
    auto h = openDocumentHeader(doc.database(), t.headerTable, o.CodeDF);
    // A missing header or a filled DevOrig ends here, before the question, so the user is not
    // asked about exits that would not be made.
    if (!h || !readColumn(*h, QStringLiteral("DevOrig")).toString().trimmed().isEmpty())
        return 0;
    if (d.confirmStock && !askStockExits())
        return 0;
    // Either sign is enough to make it a credit note: the document type or the header's Avoir
    // column.
    const bool avoir = o.TypeDF == QLatin1String("AVOIRCLI") || readColumn(*h, QStringLiteral("Avoir"), false).toBool();
    return replaceStockExits(doc.database(), stockExitLabel(o.CodeDF, avoir),
                             readColumn(*h, QStringLiteral("Date")).toDate(), lignes);
}

std::optional<TotauxDocument> totals(BodyDocument& doc, const BodySaveRequest& d)
{
    const BodyOpening& o = doc.opening();
    std::optional<bool> tvaDiffere = d.gardeTTC;
    std::optional<double> totalForce;
    const double ttc = o.FlagCalcEuro ? doc.totalTTCEuro() : doc.totalTTC();
    // Asks whether gardeTTC was given at all, not whether it is true. A total of 0 forces nothing,
    // and gardeTTC is then passed on as it came.
    if (d.gardeTTC && ttc != 0) {
        tvaDiffere = true;
        totalForce = ttc;
    }
    return CalculeTotauxDocument(doc.database(), o.TypeDF, o.CodeDF, doc.actualisation(), doc.readOnly(), tvaDiffere,
                                 totalForce);
}

// The cell check keeps inf and NaN out of what is typed; a caller that
// changes a line another way is held here, before anything is written.
int firstLineNotFinite(const std::vector<LigneDocument>& lignes)
{
    for (size_t i = 0; i < lignes.size(); ++i) {
        const LigneDocument& l = lignes[i];
        const LinePrices& p = l.Prix;
        for (double v : {l.Qte, l.Temps, l.QteOrig, l.PvOrig, l.Avt, p.Deb, p.FgF, p.FgMO, p.FgMat, p.Fg, p.Pr, p.Ben,
                         p.coef, p.Pv, p.PvEuro, p.PvNet, p.PvNetEuro})
            if (!std::isfinite(v))
                return int(i) + 1;
    }
    return 0;
}

} // namespace

bool totalBelowCost(const BodyDocument& doc)
{
    const int dec = documentSettings().DecPTot;
    const LigneDocument zero = doc.lineZero();
    double ht = zero.Prix.PvNet;
    double deb = zero.Prix.Deb;
    for (const LigneDocument& l : doc.store().lines()) {
        if (l.Type != kSection || l.NivTr != 1 || l.Drapeaux.Variante)
            continue;
        // Each section is rounded before it is added: with 2 decimals, 3 times 0.333 adds 1.00 and
        // not 0.999.
        ht += Arrondit(l.Qte * l.Prix.PvNet, dec);
        deb += Arrondit(l.Qte * l.Prix.Deb, dec);
    }
    // Rounding both sums again keeps floating-point residue from deciding the comparison; equal
    // totals give false.
    return Arrondit(ht, dec) < Arrondit(deb, dec);
}

BodySaveResult EnregistreCorps(BodyDocument& doc, const BodySaveRequest& d)
{
    BodySaveResult r;
    const BodyOpening& o = doc.opening();
    const DocumentTables t = tablesDocument(o.TypeDF);
    const bool ecrit = doc.modified() && !doc.readOnly();
    try {
        // Waits while another workstation writes, asking after a long wait;
        // given up, the lines stay in memory, unsaved.
        tables::LockedTransaction transaction(doc.database());
        if (!transaction.started())
            return r;
        if (ecrit) {
            // The check, the stock exits and the written lines all use this one list, so they
            // cannot disagree.
            const std::vector<LigneDocument> lignes = storedLines(doc.store());
            if (const int n = firstLineNotFinite(lignes)) {
                AfficheMessage(QStringLiteral("!#La ligne %1 contient un nombre invalide :@le document n'est pas enregistré.")
                                   .arg(n),
                               QStringLiteral("Erreur de saisie"));
                return r;
            }
            // Set before the commit, so the count describes real stock only when saved ends up
            // true.
            r.stockShortfalls = stockExits(doc, d, t, lignes);
            writeLines(doc.database(), t.linesTable, o.CodeDF, doc.lineZero(), lignes);
        }
        // When none of the three holds, the save still commits and reports success, but totaux
        // stays empty.
        if (ecrit || d.footerModified || d.quitter) {
            r.totaux = totals(doc, d);
            // Leaves before the commit, so the lines and stock exits written above are not kept.
            if (!r.totaux)
                return r;
        }
        if (transaction.commit() != 0)
            return r;
    } catch (const SaveRefused&) {
        return r;
    } catch (const runtime::RuntimeError& e) {
        // The transaction is local to the try block, so it is already destroyed when this handler
        // reports the error.
        GereErreur(QStringLiteral("Corps (ValC)"), e);
        return r;
    }
    // Cleared only once the commit has succeeded; done earlier, a failed commit would leave
    // unsaved lines marked as saved.
    doc.setModified(false);
    r.saved = true;
    return r;
}

} // namespace body
