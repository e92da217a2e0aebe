#include "utilities/example/ExampleDocument.h"
#include "utilities/example/ExampleParties.h"
#include "utilities/example/ExampleRows.h"

#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/BodySave.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/FlagToggles.h"
#include "documents/editor/LibraryInsertion.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/PriceCascade.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/StoredDocument.h"
#include "documents/footer/DocumentFooter.h"
#include "documents/footer/FooterSave.h"
#include "platform/dao/Recordset.h"

#include <cmath>

namespace example {

namespace {

constexpr int kQuantityColumn = 14;
constexpr int kPriceColumn = 11; // the euro price: the documents are in euros
constexpr int kVatColumn = 19;
constexpr int kFreeLineVat = 2; // 10 %: renovation works
// The Désignation column as wide as the window shows it, in characters.
constexpr int kDesignationWidth = 60;
constexpr int kTypedTotalTries = 80;

const body::TextMeasure& measure()
{
    static const body::FixedWidthMeasure fixed;
    return fixed;
}

} // namespace

FooterChoice discount(double pourcent, const char* libelle, double acompte)
{
    FooterChoice c;
    c.remise = pourcent;
    c.libelleRemise = libelle;
    c.acompte = acompte;
    return c;
}

FooterChoice typedTotal(double totalTTC)
{
    FooterChoice c;
    c.totalTTC = totalTTC;
    return c;
}

FooterChoice deposit(double acompte)
{
    FooterChoice c;
    c.acompte = acompte;
    return c;
}

FooterChoice retention(double rg)
{
    FooterChoice c;
    c.rg = rg;
    return c;
}

DocumentWriter::DocumentWriter(const QString& typeDF, const QString& code) : typeDF_(typeDF), code_(code)
{
    auto header = openDocumentHeader(database(), tablesDocument(typeDF).headerTable, code);
    if (!header)
        refused(QStringLiteral("Document inconnu : ") + code);
    doc_ = std::make_unique<body::BodyDocument>(database(), measure(), kDesignationWidth);
    body::BodyOpening o;
    o.TypeDF = typeDF;
    o.CodeDF = code;
    o.FlagCalcEuro = readColumn(*header, QStringLiteral("CalculEuro"), false).toBool();
    o.ListeTvaElement = readColumn(*header, QStringLiteral("CodeTvaElement"), QString()).toString();
    doc_->ActiveScroll(o);
}

DocumentWriter::~DocumentWriter() = default;

int DocumentWriter::nextPlace()
{
    body::LineStore& store = doc_->store();
    // A new body opens on one empty line: the first element goes there.
    const LigneDocument& premiere = store.line(1);
    if (store.count() == 1 && premiere.Type == QLatin1Char(' ') && premiere.CodeElem.isEmpty()
        && premiere.Libelle.isEmpty() && !LigneValorisee(premiere))
        return 1;
    return store.count() + 1;
}

qint32 DocumentWriter::append(const BodyItem& item)
{
    body::LineStore& store = doc_->store();
    const int place = nextPlace() == 1 ? 1 : store.OpereLigne(body::kInsertBefore, store.count() + 1);
    // A line added at the end stands in the open, whatever closed the body.
    LigneDocument& l = store.at(place);
    l.NivOuv = 0;
    l.Type = QLatin1Char(' ');
    l.Drapeaux = LineFlags{};
    const qint32 id = l.NumBuf;
    if (!item.code) {
        body::ReformeDesignation(*doc_, place, QString::fromUtf8(item.libelle));
        // The VAT code last: a line that gets figures takes the default one.
        if (!body::ModifValeurLigne(*doc_, place, kQuantityColumn, item.qte)
            || !body::ModifValeurLigne(*doc_, place, kPriceColumn, item.prix)
            || !body::ModifValeurLigne(*doc_, place, kVatColumn, kFreeLineVat))
            refused(QStringLiteral("Ligne refusée : ") + QString::fromUtf8(item.libelle));
        return id;
    }
    const QString code = QString::fromLatin1(item.code);
    body::InsertionContext c = body::contextAt(*doc_, place);
    c.quantite = item.qte;
    const bool ouvrage = workCodes().contains(code);
    const body::InsertionResult r = ouvrage ? body::InsereOuvrage(*doc_, place, code, c)
                                            : body::InsereArticle(*doc_, place, code, c);
    if (!r.found)
        refused(QStringLiteral("Élément inconnu : ") + code);
    return id;
}

void DocumentWriter::add(const std::vector<BodyPart>& parts)
{
    struct Head {
        int ligne;
        int niveau;
        QString titre;
    };
    std::vector<Head> heads;
    std::vector<qint32> options;
    std::vector<qint32> closed; // the lines a subtotal goes below
    for (const BodyPart& part : parts) {
        if (part.titre)
            heads.push_back({nextPlace(), part.niveau, QString::fromUtf8(part.titre)});
        for (const BodyItem& item : part.items) {
            const qint32 id = append(item);
            if (item.option)
                options.push_back(id);
            if (item.sousTotalApres)
                closed.push_back(id);
        }
    }
    // From the last to the first: each heading takes the lines below it up
    // to the next one, and the places above do not move.
    const body::RecalculSettings s = body::recalculSettings(*doc_);
    for (auto it = heads.rbegin(); it != heads.rend(); ++it) {
        const int n = body::InsereTranche(doc_->store(), it->ligne, it->niveau, s);
        if (n == 0)
            refused(QStringLiteral("Tranche refusée : ") + it->titre);
        body::ReformeDesignation(*doc_, n, it->titre);
    }
    // Once in their sections, whose flags the lines take on moving in.
    for (const qint32 id : options) {
        const int n = lineOf(id);
        if (n == 0 || !body::BasculeDrapeau(doc_->store(), n, body::BlockFlag::NotIncluded, false, s))
            refused(QStringLiteral("Option refusée"));
    }
    // As Ctrl+O on the line below the block.
    for (const qint32 id : closed) {
        const int n = lineOf(id);
        if (n == 0 || body::InsereSousTotal(doc_->store(), doc_->store().blockEnd(n) + 1, s) == 0)
            refused(QStringLiteral("Sous-total refusé"));
    }
    body::RecalculeBloc(*doc_, body::kWholeDocument);
    doc_->setModified(true);
}

int DocumentWriter::lineOf(qint32 id) const
{
    const body::LineStore& store = doc_->store();
    for (int n = 1; n <= store.count(); ++n)
        if (store.line(n).NumBuf == id)
            return n;
    return 0;
}

void DocumentWriter::setProgress(double pourcent)
{
    // Typed line by line in "% Avt", as the column's tab stops lead: a work
    // or a line of its own takes the progress on its quantity and keeps the
    // estimate's unit price, so that each printed line multiplies out.
    const body::LineStore& store = doc_->store();
    for (int n = 1; n <= store.count(); ++n) {
        const LigneDocument& l = store.line(n);
        const bool tete = l.Type == body::kWork || (l.NivOuv == 0 && !body::isAggregate(l.Type)
                                                    && l.Type != body::kSubtotal && !body::isContinuation(l.Type));
        if (!tete || l.Drapeaux.Variante || l.QteOrig * l.PvOrig == 0)
            continue;
        if (!body::ModifValeurLigne(*doc_, n, body::kProgressColumn, pourcent))
            refused(QStringLiteral("Avancement refusé"));
    }
    // Each line moved its sections by its difference: their rates summed
    // once more from their lines, as a recomputation finds them.
    body::RecalculeBloc(*doc_, body::kWholeDocument);
    doc_->setModified(true);
}

void DocumentWriter::save(const FooterChoice& choix)
{
    body::BodySaveRequest demande;
    demande.quitter = true;
    const body::BodySaveResult corps = body::EnregistreCorps(*doc_, demande);
    if (!corps.saved || !corps.totaux)
        refused(QStringLiteral("Enregistrement refusé : ") + code_);
    doc_->takeFooterInformation(*corps.totaux);

    DocumentFooter pied;
    if (!pied.load(database(), typeDF_, code_))
        refused(QStringLiteral("Pied introuvable : ") + code_);
    pied.setInfos(*corps.totaux);
    if (choix.remise != 0) {
        TotauxDocument postes;
        postes.NbPostes = 1;
        postes.Postes[0].ChoixPC = true;
        postes.Postes[0].PourCent = -choix.remise;
        postes.Postes[0].Libelle = QString::fromUtf8(choix.libelleRemise);
        pied.setPostes(postes);
    }
    if (choix.rg)
        pied.setRG(*choix.rg);
    if (choix.acompte != 0) {
        pied.inputs().acompte = choix.acompte;
        pied.recompute();
    }
    if (pied.facture()) {
        if (pied.header().rg != 0)
            pied.header().dateRG = pied.header().date.addYears(1);
        pied.scheduleFromTerms(database());
    }
    const FooterRecord record = pied.record(pied.header().date);
    const bool saved = saveFooter(database(), record, [&] {
        doc_->takeFooterInformation(pied.figures().totaux);
        return body::EnregistreCorps(*doc_, demande).saved;
    });
    if (!saved)
        refused(QStringLiteral("Pied refusé : ") + code_);
    if (choix.totalTTC)
        applyTypedTotal(*choix.totalTTC);
}

void DocumentWriter::applyTypedTotal(double voulu)
{
    const DocumentTables tables = tablesDocument(typeDF_);
    OptionsActualisation options;
    options.recalculeNet = true;
    // The net prices follow the price update a typed total gives, each
    // rounded: the total they reach may miss the typed one by more than the
    // VAT retained may absorb. The body does not yet spread that rest, so the
    // contractor's total is the nearest whole euro amount they reach.
    for (int essai = 0; essai < kTypedTotalTries; ++essai) {
        const double ttc = voulu + ((essai + 1) / 2) * (essai % 2 ? -1 : 1);
        auto header = openDocumentHeader(database(), tables.headerTable, code_);
        const double actuel = 1 + readColumn(*header, QStringLiteral("Actua"), 0.0).toDouble() / 100;
        header.reset();
        DocumentFooter pied;
        const auto infos = CalculeTotauxDocument(database(), typeDF_, code_, actuel, true);
        if (!infos || !pied.load(database(), typeDF_, code_))
            refused(QStringLiteral("Pied introuvable : ") + code_);
        pied.setInfos(*infos);
        const TypedTotalOutcome typed = pied.typed(TypedTotal::TotalTTC, ttc);
        if (!typed.demande)
            refused(typed.refus);
        const double coefficient = typed.demande->coefficient;
        ActualiseLignesDocument(database(), tables.linesTable, code_, coefficient, options, true,
                                documentSettings().DossierEuro);
        const auto totaux = CalculeTotauxDocument(database(), typeDF_, code_, coefficient, std::nullopt, true, ttc);
        if (!totaux)
            refused(QStringLiteral("Total imposé refusé : ") + code_);
        if (std::abs(totaux->TotalTTCEuro - ttc) < 0.001)
            return;
    }
    refused(QStringLiteral("Aucun total imposé proche de %1 pour %2").arg(voulu).arg(code_));
}

} // namespace example
