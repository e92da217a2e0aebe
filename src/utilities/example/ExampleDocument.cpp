#include "utilities/example/ExampleDocument.h"
#include "utilities/example/ExampleParties.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/BodySave.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/FlagToggles.h"
#include "documents/editor/LibraryInsertion.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/SectionInsertion.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/DocumentHeader.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/HeaderColumns.h"
#include "documents/engine/InvoiceTransfer.h"
#include "documents/engine/StoredDocument.h"
#include "documents/footer/DocumentFooter.h"
#include "documents/footer/FooterSave.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

#include <algorithm>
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

QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

[[noreturn]] void refused(const QString& what)
{
    throw runtime::RuntimeError(3022, what);
}

const body::TextMeasure& measure()
{
    static const body::FixedWidthMeasure fixed;
    return fixed;
}

dao::Database& database()
{
    return *companyDatabase();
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

void writeHead(const QString& table, const DocumentHead& h)
{
    auto client = database().OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
    client->SetIndex(QStringLiteral("PrimaryKey"));
    if (!ChercheCle(client.get(), QStringLiteral("="), {h.client}))
        refused(QStringLiteral("Client inconnu : ") + h.client);
    auto text = [&client](const char* column) { return readColumn(*client, QString::fromLatin1(column), QString()).toString(); };
    HeaderEntry e;
    e.code = h.code;
    e.codeClient = h.client;
    e.civilite = text("Civilite");
    e.nom = text("Nom");
    e.interloc = text("Interloc");
    e.adr = text("Adr");
    e.adrSuite = text("SuiteAdr");
    e.cp = text("CP");
    e.ville = text("Ville");
    e.tel = text("Tel");
    e.fax = text("Fax");
    e.adrTrav = h.adrTrav;
    e.cpTrav = h.cpTrav;
    e.villeTrav = h.villeTrav;
    e.sujet = h.sujet;

    const CompanyParameters& societe = companyParameters();
    const bool facture = table == QLatin1String("Facture");
    auto rs = database().OpenRecordset(table, dao::dbOpenTable);
    rs->AddNew();
    auto set = [&rs](const char* column, const QVariant& value) { rs->Fields(QString::fromLatin1(column)).SetValue(value); };
    set("Code", h.code);
    set("Date", dateValue(h.date));
    set("DateTrav", dateValue(h.dateTrav));
    writeHeaderTexts(*rs, e);
    set("CalculEuro", true);
    set("DossierEuro", societe.DossierEuro);
    if (!h.avoir)
        set("ModReg", text("ModeReg"));
    for (int i = 1; i <= 5; ++i)
        set(QStringLiteral("Taux%1").arg(i).toLatin1().constData(), TauxTva(i));
    if (!facture) {
        set("Etat", h.etat);
    } else {
        set("Avoir", h.avoir);
        set("TvaEnc", societe.TvaEnc);
        if (!h.avoir) {
            set("NumOrdre", 1);
            set("RG", societe.RG);
            set("DateRG", dateValue(h.date.addYears(1)));
        }
    }
    rs->Update();
}

namespace {

// What the header writes over a transferred invoice: its own date and the
// texts of the document it comes from.
void writeTransferredHead(const QString& code, const QString& sourceTable, const QString& source, const QDate& date)
{
    auto from = openDocumentHeader(database(), sourceTable, source);
    auto rs = openDocumentHeader(database(), QStringLiteral("Facture"), code);
    if (!from || !rs)
        refused(QStringLiteral("Transfert impossible : ") + source);
    HeaderEntry e;
    readHeaderTexts(*from, e);
    rs->Edit();
    writeHeaderTexts(*rs, e);
    rs->Fields(QStringLiteral("Date")).SetValue(dateValue(date));
    rs->Fields(QStringLiteral("DateTrav")).SetValue(from->Fields(QStringLiteral("DateTrav")).Value());
    rs->Fields(QStringLiteral("Avoir")).SetValue(false);
    rs->Fields(QStringLiteral("TvaEnc")).SetValue(companyParameters().TvaEnc);
    rs->Fields(QStringLiteral("CodeTvaElement")).SetValue(from->Fields(QStringLiteral("CodeTvaElement")).Value());
    rs->Update();
}

TransferredInvoice invoiceFrom(dao::Recordset& source, const QString& code, const QDate& date)
{
    TransferredInvoice f;
    f.code = code;
    f.codeClient = readColumn(source, QStringLiteral("CodeClient"), QString()).toString();
    f.nom = readColumn(source, QStringLiteral("Nom"), QString()).toString();
    f.date = date;
    f.calculEuro = true;
    return f;
}

} // namespace

double transferEstimate(const QString& devis, const QString& code, const QDate& date)
{
    auto source = openDocumentHeader(database(), QStringLiteral("Devis"), devis);
    if (!source)
        refused(QStringLiteral("Devis inconnu : ") + devis);
    TransferredInvoice f = invoiceFrom(*source, code, date);
    f.numOrdre = 1;
    f.devOrig = devis;
    source.reset();
    dao::Transaction transaction(database());
    const std::optional<double> acompte = transfereDevis(database(), devis, f);
    if (!acompte)
        refused(QStringLiteral("Transfert impossible : ") + devis);
    writeTransferredHead(code, QStringLiteral("Devis"), devis, date);
    transaction.Commit();
    return *acompte;
}

void transferProgress(const QString& precedente, const QString& code, const QDate& date)
{
    auto source = openDocumentHeader(database(), QStringLiteral("Facture"), precedente);
    if (!source)
        refused(QStringLiteral("Facture inconnue : ") + precedente);
    TransferredInvoice f = invoiceFrom(*source, code, date);
    f.numOrdre = std::max(1, readColumn(*source, QStringLiteral("NumOrdre"), 0).toInt()) + 1;
    f.devOrig = readColumn(*source, QStringLiteral("DevOrig"), QString()).toString();
    f.facPrec = precedente;
    source.reset();
    dao::Transaction transaction(database());
    if (!transfereSituation(database(), precedente, f))
        refused(QStringLiteral("Transfert impossible : ") + precedente);
    writeTransferredHead(code, QStringLiteral("Facture"), precedente, date);
    transaction.Commit();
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
    for (const BodyPart& part : parts) {
        if (part.titre)
            heads.push_back({nextPlace(), part.niveau, QString::fromUtf8(part.titre)});
        for (const BodyItem& item : part.items) {
            const qint32 id = append(item);
            if (item.option)
                options.push_back(id);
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
    const body::LineStore& store = doc_->store();
    for (int n = 1; n <= store.count(); ++n) {
        const LigneDocument& l = store.line(n);
        if (l.Type != body::kSection || l.NivTr != 1 || l.Drapeaux.Variante)
            continue;
        if (!body::ModifValeurLigne(*doc_, n, body::kProgressColumn, pourcent))
            refused(QStringLiteral("Avancement refusé"));
    }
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
