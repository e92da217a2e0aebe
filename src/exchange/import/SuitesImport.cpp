/*
 * Writes a converted import row to its target table and updates the records that depend on it, by
 * model code. Model 1 goes through an ArticleStatements; where `statements` is set the methods use
 * it in place of the recordset `cible`. For a row, cherche looks for the record, commence opens
 * the edit or addition, ecritChamp fills it, suite completes it and enregistre saves it. suite
 * changes the pending record without saving it, so it has to run between commence and enregistre.
 * abandonne drops what is pending.
 */
#include "exchange/import/SuitesImport.h"
#include "core/format/SqlText.h"
#include "exchange/import/ArticleStatements.h"

#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "library/families/CodesFamille.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDateTime>

using namespace completions;

namespace {

const QString kEq = QStringLiteral("=");

std::unique_ptr<dao::Recordset> open(dao::Database& base, const char* table, const char* index)
{
    return openTableOnIndex(&base, QString::fromLatin1(table), QString::fromLatin1(index));
}

QVariant field(dao::Recordset* rs, const char* name)
{
    return rs->Fields(QString::fromLatin1(name)).Value();
}

// Text is cut to the size of its field: 60 characters for a field of 50 keep the first 50. Values
// of other types go in unchanged.
void set(dao::Recordset* rs, const char* name, const QVariant& v)
{
    dao::Field f = rs->Fields(QString::fromLatin1(name));
    if (f.Type() == dao::dbText && v.typeId() == QMetaType::QString)
        f.SetValue(v.toString().left(f.Size()));
    else
        f.SetValue(v);
}

// EnregistreModif returns a status number, and 0 is taken as saved.
bool save(dao::Recordset* rs)
{
    return EnregistreModif(rs) == 0;
}

} // namespace

ImportEngine::Tables::Tables(dao::Database& b, const CatalogueImport& c) : base(b)
{
    cible = openTableOnIndex(&base, c.modele.table, c.modele.index);
    // A model opens only the tables its own steps use. The others stay null, which is why
    // abandonne and fournisseur test the pointer; a step added to a model needs its tables opened
    // here.
    switch (c.modele.code) {
    case 1:
        statements = std::make_unique<ArticleStatements>(base, c);
        familles = open(base, "FamilleArticle", "Code");
        fournisseurs = open(base, "Fournisseur", "Code");
        composantes = open(base, "ElementCompo", "CodeCompo");
        file = open(base, "OuvrageRecalcul", "Code");
        ouvrages = open(base, "ElementOuv", "Code");
        break;
    case 2:
        familles = open(base, "FamilleOuvrage", "Code");
        fournisseurs = open(base, "Fournisseur", "Code");
        file = open(base, "OuvrageRecalcul", "Code");
        break;
    case 3:
    case 4:
        modes = open(base, "FinancModeReg", "Code");
        modesLig = open(base, "FinancModeRegLig", "CodeLig");
        break;
    case 6:
        ouvrages = open(base, "ElementOuv", "Code");
        file = open(base, "OuvrageRecalcul", "Code");
        break;
    case 7:
        articles = open(base, "ElementArt", "Code");
        composantes = open(base, "ElementCompo", "CodeCompo");
        file = open(base, "OuvrageRecalcul", "Code");
        ouvrages = open(base, "ElementOuv", "Code");
        break;
    default:
        break;
    }
}

ImportEngine::Tables::~Tables() = default;

bool ImportEngine::Tables::cherche(const CatalogueImport& c, const QVariantList& key)
{
    // Articles are sought on the first part of the key alone, the code.
    if (statements)
        return statements->article(key.value(0).toString());
    if (c.modele.code != 6)
        return ChercheCle(cible.get(), kEq, key);
    // Components: sought by (work, component); a new one takes the next line.
    const QString work = key.value(0).toString();
    const QString component = key.value(1).toString();
    // The query reads the lines of the work to the end, even after a match, because the next free
    // line number depends on the highest one.
    auto q = base.OpenRecordset(QStringLiteral("SELECT NumLig, CodeCompo FROM ElementCompo WHERE CodeOuv = %1 ORDER BY NumLig")
                                    .arg(sqlText(work, QLatin1Char('\''))),
                                dao::dbOpenSnapshot);
    int existing = -1;
    numLig = 1;
    for (; !q->Eof(); q->MoveNext()) {
        const int n = q->Fields(0).Value().toInt();
        numLig = std::max(numLig, n + 1);
        // The first match is kept, so a component present twice in a work resolves to its lowest
        // line number. Case is ignored.
        if (existing < 0 && q->Fields(1).Value().toString().compare(component, Qt::CaseInsensitive) == 0)
            existing = n;
    }
    // The query is a snapshot apart from `cible`, so a second search, by work and line number, has
    // to place `cible` on the record.
    return existing >= 0 && ChercheCle(cible.get(), kEq, {work, existing});
}

QVariant ImportEngine::Tables::valeurActuelle(const CatalogueImport& c, const LigneImport& l,
                                               const QList<QVariant>& v)
{
    if (l.virtuelle)
        return 0.0;
    if (statements) {
        if (l.table.compare(c.modele.table, Qt::CaseInsensitive) == 0)
            return valueOrTypeDefault(statements->stored(l.nom), l.type);
        if (l.nom.compare(QLatin1String("CodeFour"), Qt::CaseInsensitive) == 0)
            return statements->stored(QStringLiteral("CodeFour")).toString();
        // The supplier is the one of the imported row, not the one stored on the article. price
        // comes before storedPrice, which takes neither supplier nor article and reads what price
        // found. Without a supplier or a price, the value is 0 or an empty text by the kind of the
        // line.
        const QString four = v[Fournisseur].toString();
        if (!four.isEmpty() && statements->price(four, v[Code].toString()))
            return valueOrTypeDefault(statements->storedPrice(l.nom), l.type);
        return l.nombre() ? QVariant(0.0) : QVariant(QString());
    }
    if (l.table.compare(c.modele.table, Qt::CaseInsensitive) == 0)
        return valueOrTypeDefault(cible->Fields(l.nom).Value(), l.type);
    // A line of another table has no stored value to read for these models: the value converted
    // from the row is given back.
    if (c.modele.code != 1)
        return v.value(c.ligne(l.nom));
    if (l.nom.compare(QLatin1String("CodeFour"), Qt::CaseInsensitive) == 0)
        return field(cible.get(), "CodeFour").toString();
    const QString four = v[Fournisseur].toString();
    if (!four.isEmpty() && ChercheCle(prix.get(), kEq, {four, v[Code]}))
        return valueOrTypeDefault(prix->Fields(l.nom).Value(), l.type);
    return l.nombre() ? QVariant(0.0) : QVariant(QString());
}

bool ImportEngine::Tables::complete(const CatalogueImport& c, QList<QVariant>& v)
{
    switch (c.modele.code) {
    case 1:
        // Cleared for each article, so that the discount and coefficient that suite writes cannot
        // come from the previous row.
        calcul = {};
        return CompleteArticle(c, v, calcul);
    case 2:
        CompleteOuvrage(c, v);
        return true;
    case 6:
        // A component is accepted only if its work exists.
        return ChercheCle(ouvrages.get(), kEq, {v.value(0)});
    case 7:
        return CompleteTarif(c, v);
    default:
        return true;
    }
}

void ImportEngine::Tables::commence(const CatalogueImport& c, bool found)
{
    if (statements) {
        statements->start(found);
    } else if (found) {
        cible->Edit();
    } else {
        cible->AddNew();
        // numLig was worked out by cherche, which must have run for this same row; otherwise the
        // line would take a number belonging to another work.
        if (c.modele.code == 6)
            set(cible.get(), "NumLig", numLig);
    }
}

// The value goes in as given, without the cut to the field size that `set` makes.
void ImportEngine::Tables::ecritChamp(const LigneImport& l, const QVariant& value)
{
    if (statements)
        statements->setLine(l, value);
    else
        cible->Fields(l.nom).SetValue(value);
}

int ImportEngine::Tables::enregistre(std::optional<RangeFault>* fault)
{
    if (statements)
        return statements->save(fault);
    return EnregistreModif(cible.get(), false, fault);
}

void ImportEngine::Tables::abandonne()
{
    if (statements)
        statements->cancel();
    // Only pending edits are cancelled. Records already saved for the row, such as a new family or
    // supplier, stay.
    for (dao::Recordset* rs : {cible.get(), prix.get(), stock.get(), articles.get(), familles.get(), fournisseurs.get(),
                               modes.get(), modesLig.get()})
        if (rs && rs->EditMode() != 0)
            rs->CancelUpdate();
}

void ImportEngine::Tables::marque(const QString& code, bool parentsSeuls)
{
    // With parentsSeuls the works that contain the code are queued, not the code itself. This
    // branch dereferences ouvrages, composantes and file, so it is for models 1 and 7, which open
    // all three; the other branch needs only file.
    if (parentsSeuls) {
        // Most articles go into no work: looked up first.
        if (statements && !statements->inWork(code))
            return;
        if (MarqueOuvragesARecalculerSur(code, *ouvrages, *composantes, *file, true))
            ouvragesMarques = true;
    } else if (AjouteSiAbsent(file.get(), code)) {
        // The flag is raised when something is queued and is not lowered here, so it sums up all
        // the rows handled.
        ouvragesMarques = true;
    }
}

bool ImportEngine::Tables::suite(const CatalogueImport& c, const QList<QVariant>& v)
{
    dao::Recordset* t = cible.get();
    switch (c.modele.code) {
    case 1:
        return suiteArticle(v);
    case 2: {
        const QString code = field(t, "Code").toString();
        set(t, "Libelle", field(t, "libellestd").toString().left(50));
        famille(familles.get(), "Famille");
        fournisseur(field(t, "SsTrait").toString());
        set(t, "DateDernMAJ", today);
        set(t, "MotifMAJ", QStringLiteral("Import ouvrages"));
        marque(code, false);
        return true;
    }
    case 3:
    case 4: {
        modeReglement();
        const QString compte = field(t, "Compte").toString();
        // An empty account or one outside class 4 is replaced: 512000 becomes 411000000, while
        // 401000 is kept for model 3.
        if (c.modele.code == 3 && !compte.startsWith(QLatin1Char('4')))
            set(t, "Compte", QStringLiteral("411000000"));
        // The test is narrower for model 4: 411000 does not start with 40 and becomes 401000000.
        if (c.modele.code == 4 && !compte.startsWith(QLatin1String("40")))
            set(t, "Compte", QStringLiteral("401000000"));
        return true;
    }
    case 6:
        marque(field(t, "CodeOuv").toString(), false);
        return true;
    case 7:
        return suiteTarif();
    default:
        return true;
    }
}

bool ImportEngine::Tables::prixFournisseur(const QString& code, const QString& four, const QList<QVariant>& v,
                                           int& slot)
{
    ArticleStatements& s = *statements;
    const bool found = s.price(four, code);
    if (found) {
        // A price already stored keeps its number, and the loop below serves new suppliers only.
        slot = s.storedPrice(QStringLiteral("NumPA")).toInt();
    } else {
        slot = 0;
        // Takes the lowest free number: with 1 and 3 taken, the new supplier gets 2.
        for (int n = 1; n <= 3 && slot == 0; ++n)
            if (!s.slotTaken(code, n))
                slot = n;
        // Number 0 is the article's own price: a fourth supplier has no room.
        if (slot == 0)
            return false;
    }
    // The price is only prepared here; suiteArticle saves it with savePrice once the article has
    // received its number.
    s.startPrice(found, slot);
    s.setPrice(QStringLiteral("CodeElem"), code);
    s.setPrice(QStringLiteral("CodeFour"), four);
    s.setPrice(QStringLiteral("RefElemFour"), v[Reference].toString());
    s.setPrice(QStringLiteral("PAPublic"), nombre(v[Brut]));
    s.setPrice(QStringLiteral("RemiseFour"), calcul.remiseGlobale);
    s.setPrice(QStringLiteral("PaNet"), nombre(v[Net]));
    return true;
}

bool ImportEngine::Tables::suiteArticle(const QList<QVariant>& v)
{
    ArticleStatements& a = *statements;
    const int dec = documentSettings().DecPU;
    const QString code = a.current(QStringLiteral("Code")).toString();
    const QString four = v[Fournisseur].toString().trimmed();
    // The article is first set to no supplier, so one without a supplier, or of a type other than
    // F, ends with number 0 and an empty CodeFour.
    a.set(QStringLiteral("NumPA"), 0);
    a.set(QStringLiteral("CodeFour"), QString());
    const double pa = nombre(v[Net]);
    a.set(QStringLiteral("PA"), pa);
    if (!four.isEmpty() && a.current(QStringLiteral("Type")).toString() == QLatin1String("F")) {
        int slot = 0;
        if (!prixFournisseur(code, four, v, slot))
            return false;
        a.set(QStringLiteral("NumPA"), slot);
        a.set(QStringLiteral("CodeFour"), four);
        if (!a.savePrice())
            return false;
        // A stock row is added only where there is none; an existing one is left as it is.
        if (!a.stock(code) && !a.addStock(code, pa))
            return false;
        fournisseur(four);
    }
    const double fg = a.current(QStringLiteral("Fg")).toDouble();
    // A net price of 100 with Fg at 10 gives 110, rounded to the decimals of the document
    // settings.
    a.set(QStringLiteral("Pr"), Arrondit(pa * (1 + fg / 100), dec));
    a.set(QStringLiteral("coef"), calcul.coef);
    a.set(QStringLiteral("DateDernMAJ"), today);
    a.set(QStringLiteral("MotifMAJ"), QStringLiteral("Import articles"));
    a.set(QStringLiteral("Libelle"), a.current(QStringLiteral("libellestd")).toString().left(50));
    famille(familles.get(), "Famille");
    // An article's new price changes the works that use it, hence the parents only.
    marque(code, true);
    return true;
}

bool ImportEngine::Tables::suiteTarif()
{
    dao::Recordset* p = cible.get();
    const QString code = field(p, "CodeElem").toString();
    const double P = field(p, "PAPublic").toDouble();
    const double N = field(p, "PaNet").toDouble();
    // P at 200 and N at 150 give a discount of 25. With P at 0 the division is skipped and
    // RemiseFour keeps its value.
    if (P != 0)
        set(p, "RemiseFour", Arrondit((1 - N / P) * 100, 2));
    if (!ChercheCle(articles.get(), kEq, {code}))
        return true;
    dao::Recordset* a = articles.get();
    // The article follows only the price whose number it carries; any other price is stored
    // without touching it.
    if (field(a, "NumPA").toInt() != field(p, "NumPA").toInt())
        return true;
    const int dec = documentSettings().DecPU;
    const double fg = field(a, "Fg").toDouble();
    const double ben = field(a, "Ben").toDouble();
    // Fg at 10 and Ben at 20 give 1.32, so N at 150 gives Pr 165 and Pv 198. The coefficient is
    // rounded before Pv is computed, so Pv agrees with the one stored.
    const double coef = Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
    a->Edit();
    set(a, "PA", N);
    set(a, "coef", coef);
    set(a, "Pr", Arrondit(N * (1 + fg / 100), dec));
    set(a, "Pv", Arrondit(N * coef, dec));
    set(a, "DateDernMAJ", today);
    set(a, "MotifMAJ", QStringLiteral("Tarifs articles"));
    // The article is saved before its works are queued; on failure nothing is queued and the
    // caller gets false.
    if (!save(a))
        return false;
    marque(code, true);
    return true;
}

void ImportEngine::Tables::famille(dao::Recordset* table, const char* name)
{
    const QString column = QString::fromLatin1(name);
    const QString raw = (statements ? statements->current(column) : field(cible.get(), name)).toString().left(15);
    if (raw.trimmed().isEmpty())
        return;
    // The cleaned code is written back to the record before the lookup, so the record and a family
    // created for it carry the same code. The cut to 15 characters comes before the cleaning.
    const QString code = NettoieCode(raw);
    if (statements) {
        statements->set(column, code);
        if (code.isEmpty() || statements->family(code))
            return;
    } else {
        set(cible.get(), name, code);
        if (code.isEmpty() || ChercheCle(table, kEq, {code}))
            return;
    }
    creeFamille(table, code);
}

void ImportEngine::Tables::creeFamille(dao::Recordset* table, const QString& code)
{
    // Parents come first: if they cannot be created, the family is not added either, and the row
    // goes on.
    if (!CreeFamillesParentes(table, code))
        return;
    table->AddNew();
    set(table, "Code", code);
    set(table, "Niveau", int(NiveauCodeFamille(code)));
    set(table, "Libelle", QStringLiteral("Libellé à définir"));
    save(table);
}

void ImportEngine::Tables::fournisseur(const QString& code)
{
    if (code.trimmed().isEmpty() || !fournisseurs)
        return;
    // The lookup has two routes but the creation below always uses the recordset, so fournisseurs
    // must be open for articles too.
    if (statements ? statements->supplier(code) : ChercheCle(fournisseurs.get(), kEq, {code}))
        return;
    dao::Recordset* f = fournisseurs.get();
    f->AddNew();
    set(f, "Code", code);
    set(f, "Nom", QStringLiteral("Nom à définir"));
    set(f, "Compte", QStringLiteral("401000000"));
    save(f);
}

void ImportEngine::Tables::modeReglement()
{
    const QString code = field(cible.get(), "ModeReg").toString().trimmed();
    if (code.isEmpty() || ChercheCle(modes.get(), kEq, {code}))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    modes->AddNew();
    set(modes.get(), "Code", code);
    set(modes.get(), "Libelle", QStringLiteral("Libellé à définir"));
    set(modes.get(), "DateCreation", now);
    set(modes.get(), "DateModification", now);
    // The line is added only once its payment mode is saved, so no line is left without one.
    if (!save(modes.get()))
        return;
    modesLig->AddNew();
    set(modesLig.get(), "Code", code);
    set(modesLig.get(), "Lig", 1);
    set(modesLig.get(), "Pour", 100);
    set(modesLig.get(), "ModeP", QStringLiteral("C"));
    set(modesLig.get(), "Typep", QStringLiteral("C"));
    save(modesLig.get());
}
