/*
 * Loads the body of an estimate or invoice into the line store and keeps what belongs with it:
 * header rates, grid columns, footer lines and totals. ActiveScroll chooses the tables and
 * settings for the document kind, asks about changed VAT rates, then hands over to ChargeCorps,
 * which reads header, lines and footer in a fixed order. Designations are cut into display lines
 * on the way in, missing or repeated ids are replaced, and section totals are recomputed and
 * compared with the stored ones. A load can therefore leave the document marked as modified before
 * anything is typed.
 */
#include "documents/editor/BodyDocument.h"

#include "company/services/AccountingLink.h"
#include "company/settings/Monnaie.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "core/format/SqlText.h"
#include "documents/editor/DecoupeTexte.h"
#include "documents/editor/LineZero.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/VatRenewal.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/HeaderVat.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace body {

namespace {

// Rows read before readLines estimates how many display lines the whole document will take.
constexpr int kSampleRows = 64;

std::unique_ptr<dao::Recordset> open(dao::Database& db, const QString& table, const QString& index)
{
    return openTableOnIndex(&db, table, index);
}

} // namespace

// Only the line, header and footer tables depend on the document kind; the others are the same for
// both. Each is opened on the index its searches use: readHeader and readFooter, for instance,
// look up the header by its code alone.
BodyTables::BodyTables(dao::Database& db, bool devis)
{
    const DocumentTables t = tablesDocument(devis ? QStringLiteral("DEVCLI") : QStringLiteral("FACCLI"));
    lignes = open(db, t.linesTable, QStringLiteral("CodeNumLig"));
    document = open(db, t.headerTable, QStringLiteral("Code"));
    pied = open(db, t.footerTable, QStringLiteral("CodeNumLig"));
    articles = open(db, QStringLiteral("ElementArt"), QStringLiteral("Code"));
    ouvrages = open(db, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
    composantes = open(db, QStringLiteral("ElementCompo"), QStringLiteral("OuvLig"));
    fournisseurs = open(db, QStringLiteral("Fournisseur"), QStringLiteral("Code"));
    prixAchat = open(db, QStringLiteral("ElementPrixAchat"), QStringLiteral("ElemPA"));
}

BodyTables::~BodyTables() = default;

BodyDocument::BodyDocument(dao::Database& db, const TextMeasure& mesure, int largeurDesignation)
    : db_(db), mesure_(mesure), largeurDesignation_(largeurDesignation)
{
}

BodyDocument::~BodyDocument() = default;

VatRenewal askVatRenewal(bool devis)
{
    const QString texte = QStringLiteral("?#Les taux de TVA définis pour l'ensemble de ")
                          + (devis ? QStringLiteral("ce devis") : QStringLiteral("cette facture"))
                          + QStringLiteral(" ont été modifiés.")
                          + QStringLiteral("@@Une mise à jour des taux de TVA implique l'application des")
                          + QStringLiteral("@comptes de vente correspondants.")
                          + QStringLiteral("@@Si vous ne souhaitez pas modifier les comptes déjà définis,")
                          + QStringLiteral("@choisissez 'TVA seulement'.");
    switch (AfficheMessage(texte, QStringLiteral("Taux de TVA"),
                           QStringLiteral("&TVA et comptes;TVA &seulement;+-&Ignorer"))) {
    case 1:
        return VatRenewal::VatAndAccounts;
    case 2:
        return VatRenewal::VatOnly;
    // Any answer but the first two buttons leaves rates and accounts as stored.
    default:
        return VatRenewal::None;
    }
}

void BodyDocument::ActiveScroll(const BodyOpening& ouverture)
{
    const bool devis = tablesDocument(ouverture.TypeDF).devis;
    // Tables and settings are kept from one document to the next of the same kind, and replaced at
    // the first opening or when the kind changes.
    if (premiereOuverture_ || devis != devis_) {
        devis_ = devis;
        tables_ = std::make_unique<BodyTables>(db_, devis_);
        settings_ = LitParametresCorps(devis_);
        store_.setDisplayMode(settings_.mode);
    }
    opening_ = ouverture;
    premiereOuverture_ = false;
    // Reset first, so that the answer given for an earlier document is not applied to this one.
    renouvellement_ = VatRenewal::None;
    if (!readOnly() && ouverture.FlagMajTva)
        renouvellement_ = askVatRenewal(devis_);
    // Cleared before the load and not after it: renewVat and sumSections may set it while
    // ChargeCorps runs.
    modifie_ = false;
    typedLine_ = 0;
    ChargeCorps();
}

LigneDocument BodyDocument::lineZero() const
{
    return body::lineZero(store_.lines(), formuleGlobale_, resultatGlobal_, documentSettings().DecPTot);
}

int BodyDocument::nextDisplayMode(int ligne)
{
    // The modes turn through 1, 2, 3, 4 and back to 1: 4 % 4 + 1 gives 1.
    const int mode = store_.displayMode() % 4 + 1;
    store_.setDisplayMode(mode);
    settings_.mode = mode;
    EcritModeCorps(devis_, mode, settings_.symboles);
    // The current line may be hidden in the new mode, so the nearest visible line at or above it
    // is returned. The store is asked for one only when there is none; min keeps a line number
    // past the end within the store.
    for (int i = std::min(ligne, store_.count()); i >= 1; --i)
        if (store_.isVisible(i))
            return i;
    return store_.OpereLigne(kVisible, ligne);
}

CellContext BodyDocument::cellContext() const
{
    const DocumentSettings& s = documentSettings();
    CellContext c;
    c.calculEuro = opening_.FlagCalcEuro;
    // Comes from the header, so it is right for the current document only once readHeader has run.
    c.dossierEuro = dossierEuro_;
    c.tauxEuro = s.TauxEuro;
    c.decimalesTotal = s.DecPTot;
    c.avancementComposantes = settings_.avancementComposantes;
    return c;
}

void BodyDocument::ChargeCorps()
{
    // Lets a load work without a prior ActiveScroll, with the tables and settings of the kind held
    // in devis_.
    if (!tables_) {
        tables_ = std::make_unique<BodyTables>(db_, devis_);
        settings_ = LitParametresCorps(devis_);
        store_.setDisplayMode(settings_.mode);
    }
    // The header goes first because it gives facPrec_, which raiseToPreviousInvoice needs, and the
    // rates and columns of this document.
    readHeader();
    AfficheEtat(QStringLiteral("Chargement en cours ..."));
    store_.clear();
    formuleGlobale_.clear();
    resultatGlobal_.clear();
    const ReadLines lues = readLines();
    if (renouvellement_ != VatRenewal::None)
        renewVat();
    // Must stand between reading the lines and giving ids: it may raise the last id, and lastId()
    // on the next line has to see the raised value.
    raiseToPreviousInvoice();
    giveFreshIds(store_.lastId(), lues.withoutId);
    readFooter();
    // Runs after any VAT renewal, on the complete set of lines. The text it returns, empty when
    // the totals agree, replaces the loading message at the end.
    const QString ecart = sumSections(lues.summed);
    store_.OpereLigne(kReset, 0);
    AfficheEtat(ecart);
}

namespace {

// What a recompute of the whole body changes on a line: its figures and the
// texts of its survey. Kept only for the lines it may change, instead of a
// copy of every line, which on a large body costs more than the recompute.
struct RecomputedPart {
    RecomputedPart(int ligne, const LigneDocument& l)
        : ligne(ligne), prix(l.Prix), qte(l.Qte), temps(l.Temps), avt(l.Avt), tva(l.Tva), formule(l.FormuleMetre),
          resultat(l.ResultatMetre)
    {
    }
    // Has to restore the same fields the constructor copies. A field that the recompute changes
    // but that is left out here would keep its new value even when sumSections decides to leave
    // the lines as stored.
    void putBack(LigneDocument& l) const
    {
        l.Prix = prix;
        l.Qte = qte;
        l.Temps = temps;
        l.Avt = avt;
        l.Tva = tva;
        l.FormuleMetre = formule;
        l.ResultatMetre = resultat;
    }
    int ligne;
    LinePrices prix;
    double qte;
    double temps;
    double avt;
    quint8 tva;
    QString formule;
    QString resultat;
};

} // namespace

// A document written elsewhere (an import, a batch update, an older
// version) may store section totals its lines do not give: the lines in
// memory decide, and the next save writes them. Returns the status text.
QString BodyDocument::sumSections(const std::vector<int>& summed)
{
    std::vector<RecomputedPart> lues;
    lues.reserve(summed.size());
    for (const int i : summed)
        lues.emplace_back(i, store_.line(i));
    // Works directly on the lines in the store, which is why the old figures were copied just
    // before.
    RecalculeBloc(*this, kWholeDocument, nullptr, {}, false);
    const int dec = documentSettings().DecPU;
    // Compares amounts rounded to DecPU decimals, in the currency the document uses, so that noise
    // beyond them is no difference: with 2 decimals, 100.001 and 100.002 agree, while 100.00 and
    // 100.01 do not.
    const auto montants = [&](const LinePrices& p) {
        return std::array<double, 4>{Arrondit(p.Deb, dec), Arrondit(p.Pr, dec),
                                     Arrondit(dossierEuro_ ? p.PvEuro : p.Pv, dec),
                                     Arrondit(opening_.FlagCalcEuro ? p.PvNetEuro : p.PvNet, dec)};
    };
    bool ecart = false;
    // Only sections are compared, and the first one that differs settles it. The other copied
    // lines serve for putting figures back.
    for (std::size_t i = 0; i < lues.size() && !ecart; ++i) {
        const LigneDocument& l = store_.line(lues[i].ligne);
        ecart = l.Type == kSection && montants(lues[i].prix) != montants(l.Prix);
    }
    if (!ecart) {
        // Nothing a total shows moved: the lines stay as stored.
        for (const RecomputedPart& r : lues)
            r.putBack(store_.at(r.ligne));
        return QString();
    }
    // From here the recomputed figures stay in the store. A read-only document is not marked as
    // modified, since it will not be saved.
    if (readOnly())
        return QStringLiteral("Les totaux des tranches enregistrés sont inexacts : ils sont recalculés à l'affichage.");
    modifie_ = true;
    return QStringLiteral("Les totaux des tranches enregistrés étaient inexacts : ils seront corrigés à l'enregistrement.");
}

void BodyDocument::readHeader()
{
    const DocumentSettings& s = documentSettings();
    dao::Recordset& h = *tables_->document;
    const bool trouve = ChercheCle(&h, QStringLiteral("="), {opening_.CodeDF});
    // Cleared before the outcome of the search is used, so a document without a header, or an
    // estimate, does not keep the previous invoice of the one loaded before.
    facPrec_.clear();
    if (trouve) {
        dossierEuro_ = readColumn(h, QStringLiteral("DossierEuro"), s.DossierEuro).toBool();
        const ParCodeTva lus = readHeaderRates(h);
        for (int i = 0; i < 6; ++i)
            taux_[static_cast<std::size_t>(i)] = Arrondit(lus[static_cast<std::size_t>(i)], 2);
        listeTva_ = vatListOfRates(taux_);
        // Actua is a percentage: 5 gives 1.05. A stored -100 would give 0, which the test further
        // down turns into 1.
        coeffActua_ = 1 + readColumn(h, QStringLiteral("Actua"), 0.0).toDouble() / 100;
        if (!devis_)
            facPrec_ = readColumn(h, QStringLiteral("FacPrec"), QString()).toString().trimmed();
    } else {
        dossierEuro_ = s.DossierEuro;
        // Without a header the current rates apply to codes 1 to 5, and code 0 stays at zero.
        taux_ = {};
        for (int i = 1; i <= 5; ++i)
            taux_[static_cast<std::size_t>(i)] = TauxTva(i);
        listeTva_ = vatListOfRates(taux_);
        coeffActua_ = 1;
    }
    if (coeffActua_ == 0)
        coeffActua_ = 1;
    // Rebuilt at each load because the VAT list offered in the grid comes from this document's own
    // rates.
    ColumnContext c;
    c.facture = !devis_;
    c.lienComptable = VerifieLogicielCompta();
    c.tempsMateriel = s.TempsMat;
    c.listeTva = listeTva_;
    colonnes_ = bodyColumns(c);
}

// One forward read in line order: a table walk would look for other
// workstations' commits at every row, and the values of each row would be
// built before the line takes them.
BodyDocument::ReadLines BodyDocument::readLines()
{
    ReadLines lues;
    const QString where = QStringLiteral(" FROM [%1] WHERE [Code] = %2")
                              .arg(tablesDocument(opening_.TypeDF).linesTable, sqlText(opening_.CodeDF));
    int rangees = 0;
    // Counted first so that the store and the set of ids can reserve room once instead of growing
    // row by row.
    dao::ReadRows(db_, QStringLiteral("SELECT Count(*)") + where,
                  [&](const dao::RowReader& row) { rangees = row.Int(0); });
    store_.reserve(rangees);
    std::optional<LineColumns> colonnes;
    int colNumLig = -1;
    qint32 dernier = 0;
    int rows = 0;
    QSet<qint32> vus;
    vus.reserve(rangees);
    dao::ReadRows(db_, QStringLiteral("SELECT *") + where + QStringLiteral(" ORDER BY [NumLig]"), [&](const dao::RowReader& row) {
        // Cut designations add display lines: the first rows tell how many,
        // before the storage fills and moves every line read so far.
        if (++rows == kSampleRows && rangees > kSampleRows)
            store_.reserve(int(qint64(store_.count()) * rangees / rows * 5 / 4));
        if (!colonnes) {
            colonnes.emplace(row);
            for (int i = 0; i < row.Count() && colNumLig < 0; ++i)
                if (row.Name(i).compare(QLatin1String("NumLig"), Qt::CaseInsensitive) == 0)
                    colNumLig = i;
        }
        LigneDocument ligne;
        colonnes->read(row, ligne);
        if (colNumLig >= 0 && row.Int(colNumLig) == 0) {
            // Not a body line: it carries the survey of the whole document.
            formuleGlobale_ = ligne.FormuleMetre;
            resultatGlobal_ = ligne.ResultatMetre;
            // Leaves before the id is looked at, so this row counts neither in the last id nor
            // among those already taken.
            return;
        }
        dernier = std::max(dernier, ligne.NumBuf);
        // Where the line will land, taken before appendCut, which may add several lines. It
        // remains valid afterwards because lines are only added at the end during the read.
        const int position = store_.count() + 1;
        if (ligne.Type == kSection)
            store_.addSection({position, kSection, ligne.NivTr, ligne.CodeElem.left(20)}, ligne.IdTranche);
        else if (ligne.Type == kSubtotal)
            store_.addSection({position, kSubtotal, ligne.NivTr, ligne.CodeElem.left(20)}, ligne.IdSsTotal);
        // Noted while the line is still whole, as appendCut takes it over by move; sumSections
        // copies just these positions.
        if (changedByWholeSum(ligne))
            lues.summed.push_back(position);
        // An older file may store a line without an id or with one already taken.
        if (ligne.NumBuf <= 0 || vus.contains(ligne.NumBuf))
            lues.withoutId.push_back(position);
        else
            vus.insert(ligne.NumBuf);
        appendCut(std::move(ligne));
        // Its continuation lines, which get theirs with the others.
        for (int suite = position + 1; suite <= store_.count(); ++suite)
            lues.withoutId.push_back(suite);
    });
    // The highest id found in the stored lines, which raiseToPreviousInvoice compares and
    // giveFreshIds counts on from.
    store_.setLastId(dernier);
    return lues;
}

void BodyDocument::appendCut(LigneDocument ligne)
{
    if (!isCutAtLoad(ligne.Type)) {
        store_.append(std::move(ligne));
        return;
    }
    // At least one piece is expected, even for an empty designation: pieces[0] is read and the
    // last index is size() - 1, both meaningless on an empty list.
    const std::vector<DisplayPiece> pieces = cutDesignation(ligne.Libelle, mesure_, largeurDesignation_);
    // The stored flag follows the whole designation: it stays on its last piece.
    const bool sautFinal = ligne.Drapeaux.SautLigne;
    // Continuations start from an empty record and take over only the type, section, level and
    // flag values set here, so the figures of the line stay on its first piece and are not counted
    // twice.
    LigneDocument suite = LineStore::emptyRecord();
    suite.Type = continuationOf(ligne.Type);
    suite.IdTranche = ligne.IdTranche;
    suite.IdSsTotal = ligne.IdSsTotal;
    suite.NivTr = ligne.NivTr;
    suite.NivOuv = ligne.NivOuv;
    suite.Drapeaux.NonEdit = ligne.Drapeaux.NonEdit;
    suite.Drapeaux.Variante = ligne.Drapeaux.Variante;
    const std::size_t dernier = pieces.size() - 1;
    ligne.Libelle = pieces[0].texte;
    // A piece ends with a line break if the cut found one there. With three pieces, a stored flag
    // is added to the third only; with a single piece it stays on the line itself.
    ligne.Drapeaux.SautLigne = pieces[0].sautLigne || (dernier == 0 && sautFinal);
    store_.append(std::move(ligne));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        LigneDocument l = suite;
        l.NumBuf = 0; // given once the ids of the document are known
        l.Libelle = pieces[i].texte;
        l.Drapeaux.SautLigne = pieces[i].sautLigne || (i == dernier && sautFinal);
        store_.append(std::move(l));
    }
}

// Continuation lines, and lines an older file stored without an id or
// with an id already taken, get ids above every one in use, in line order.
void BodyDocument::giveFreshIds(qint32 premierLibre, const std::vector<int>& withoutId)
{
    // Despite its name, premierLibre receives the last id in use, not the next free one.
    store_.setLastId(premierLibre);
    for (const int i : withoutId)
        store_.at(i).NumBuf = store_.newId();
}

// A line keeps its identity from one invoice of a progress series to the next.
void BodyDocument::raiseToPreviousInvoice()
{
    if (devis_ || facPrec_.isEmpty())
        return;
    const DocumentTables t = tablesDocument(opening_.TypeDF);
    auto rs = db_.OpenRecordset(
        QStringLiteral("SELECT Max([NumBuf]) AS [Dernier] FROM [%1] WHERE [Code] = %2").arg(t.linesTable, sqlText(facPrec_)),
        dao::dbOpenSnapshot);
    if (rs->Eof())
        return;
    // Max over an invoice without lines still returns one row, holding Null; that reads as 0 and
    // raises nothing. If the previous invoice goes up to 120 and this one to 95, new lines are
    // numbered above 120, so they cannot be taken for a line of the earlier invoice.
    const qint32 dernier = rs->Fields(0).Value().toInt();
    if (dernier > store_.lastId())
        store_.setLastId(dernier);
}

void BodyDocument::readFooter()
{
    const DocumentSettings& s = documentSettings();
    const bool euro = opening_.FlagCalcEuro;
    // A rate that is zero or negative is replaced by 1, which also keeps the divisions below
    // defined.
    const double taux = s.TauxEuro > 0 ? s.TauxEuro : 1;
    const int dec = s.DecPTot;
    const DocumentTables t = tablesDocument(opening_.TypeDF);
    postes_ = readFooterLines(db_, t.footerTable, opening_.CodeDF, euro);
    // The amount in the calculation currency is kept and the other derived from it: at a rate of
    // 6.5, 10.00 in euro gives 65.00, and without euro calculation 65.00 gives 10.00.
    for (FooterLine& p : postes_) {
        if (euro)
            p.Montant = Arrondit(p.MontantEuro * taux, dec);
        else
            p.MontantEuro = Arrondit(p.Montant / taux, dec);
    }
    // Set to zero before the search, so that a document without a header does not show the totals
    // of the one before.
    totalTTC_ = totalTTCEuro_ = 0;
    dao::Recordset& h = *tables_->document;
    if (!ChercheCle(&h, QStringLiteral("="), {opening_.CodeDF}))
        return;
    const double ttc = readColumn(h, QStringLiteral("TotalTTC"), 0.0).toDouble();
    if (euro) {
        totalTTCEuro_ = ttc;
        totalTTC_ = Arrondit(ttc * taux, dec);
    } else {
        totalTTC_ = ttc;
        totalTTCEuro_ = Arrondit(ttc / taux, dec);
    }
}

void BodyDocument::takeFooterInformation(const TotauxDocument& t)
{
    // The count is held between 0 and the size of the array, so a wrong NbPostes cannot read
    // outside it.
    postes_.assign(t.Postes.begin(), t.Postes.begin() + std::clamp(t.NbPostes, 0, int(t.Postes.size())));
    totalTTC_ = t.TotalTTC;
    totalTTCEuro_ = t.TotalTTCEuro;
}

void BodyDocument::renewVat()
{
    const VatRenewalResult r = renewVatCodes(store_, opening_.ListeTvaElement,
                                             renouvellement_ == VatRenewal::VatAndAccounts, tables_->articles.get());
    // The new codes exist only in memory until a save, so the document counts as modified when at
    // least one was changed.
    if (r.changed)
        modifie_ = true;
    reportLinesWithoutAccount(r.withoutAccount);
}

} // namespace body
