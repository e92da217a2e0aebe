/*
 * Gives the library imports one place to check, price and store articles, works, families and
 * suppliers. A reader first goes through entiere(), where values are checked and nothing is
 * written, then reads again to store, and closes with termine() or abandonne(). Methods that store
 * share one batch, one set of open tables and the current rates, so rates must be set before the
 * elements they apply to. Works are stored with their lines and queued, and their prices are
 * computed when the run closes.
 */
#include "catalogues/pricelibs/ImportBiblio.h"

#include "catalogues/sourcefiles/CopieFichiersSource.h"
#include "catalogues/wholesalers/TariffFileReading.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/families/CodesFamille.h"
#include "library/works/CalculeOuvrage.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"

#include <QFile>

namespace pricelibs {

namespace {

// The progress window is moved every so many lines.
constexpr int kProgressEvery = 11;

const QString kCode = QStringLiteral("Code");

// As the article form lets them be typed: prices of eight digits, rates and
// coefficients of three.
QString refusFixe(const ArticleFixe& a)
{
    for (const QString* text : {&a.code, &a.unite, &a.famille, &a.compteVente, &a.compteAchat})
        if (valuecheck::hasControlCharacter(*text))
            return QStringLiteral("caractère de contrôle");
    if (valuecheck::hasControlCharacter(a.libelle, true)
        || (a.libelleTec && valuecheck::hasControlCharacter(*a.libelleTec, true)))
        return QStringLiteral("caractère de contrôle");
    for (const double price : {a.PA, a.Pr, a.Pv})
        if (const QString why = valuecheck::numberProblem(price, dao::dbDouble, 0, 99999999.99); !why.isEmpty())
            return why;
    for (const double rate : {a.Fg, a.Ben, a.coef})
        if (const QString why = valuecheck::numberProblem(rate, dao::dbDouble, -999.9999, 999.9999); !why.isEmpty())
            return why;
    return QString();
}

// Gives the first reason to refuse the work, or an empty text if it can be stored. It needs no
// table, so the trial finds the same faults as the writing.
QString refusOuvrage(const OuvrageBiblio& o)
{
    for (const QString* text : {&o.code, &o.famille, &o.unite})
        if (valuecheck::hasControlCharacter(*text))
            return QStringLiteral("caractère de contrôle");
    if (valuecheck::hasControlCharacter(o.libelle, true))
        return QStringLiteral("caractère de contrôle");
    for (const double price : {o.PA, o.Pr, o.Pv})
        if (const QString why = valuecheck::numberProblem(price, dao::dbDouble, 0, 99999999.99); !why.isEmpty())
            return why;
    // A component taken back out of a work would price it below its parts.
    for (const Lien& l : o.lignes)
        if (const QString why = valuecheck::numberProblem(l.quantite, dao::dbDouble, 0); !why.isEmpty())
            return why;
    return QString();
}

dao::Field field(dao::Recordset* rs, const char* name)
{
    return rs->Fields(QString::fromLatin1(name));
}

// Cuts the text to the size of its field. Fit for labels and units; codes go through codeTooLong()
// first.
void setText(dao::Field f, const QString& value)
{
    f.SetValue(value.left(f.Size()));
}

// A code is never cut (cut, it could name another element): one longer than
// its field refuses its line, in the trial reading already.
QString codeTooLong(const dao::Field& f, const QString& code)
{
    if (code.size() <= f.Size())
        return QString();
    return QStringLiteral("valeur du champ '") + f.Name() + QStringLiteral("' refusée (plus de ")
           + QString::number(f.Size()) + QStringLiteral(" caractères)");
}

} // namespace

SocieteBiblio societeBiblio()
{
    const CompanyParameters& p = companyParameters();
    SocieteBiblio s;
    // Assigning through the base type fills the inherited values in one go and leaves the members
    // added here to the lines below.
    static_cast<wholesalers::ValeursSociete&>(s) = wholesalers::valeursSociete();
    s.decQte = documentSettings().DecQte;
    s.compteMO = p.CompteMO;
    s.compteMat = p.CompteMat;
    s.taux = {p.FgF, p.FgMO, p.FgMat, p.Ben};
    return s;
}

// The tables of the run, opened once, with their fields looked up once rather than for each line.
// A field gives the value of the record its table stands on, so any search changes what it reads.
// The lines are opened on the index that groups them by work, which the ">=" searches rely on.
struct ImportBiblio::Tables {
    explicit Tables(dao::Database& base)
        : works(openTableOnIndex(&base, QStringLiteral("ElementOuv"), kCode)),
          lines(openTableOnIndex(&base, QStringLiteral("ElementCompo"), QStringLiteral("OuvLig"))),
          queue(openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), kCode)),
          workFamilies(openTableOnIndex(&base, QStringLiteral("FamilleOuvrage"), kCode)),
          articleFamilies(openTableOnIndex(&base, QStringLiteral("FamilleArticle"), kCode)),
          articles(openTableOnIndex(&base, QStringLiteral("ElementArt"), kCode))
    {
        dao::Recordset* w = works.get();
        code = field(w, "Code");
        libellestd = field(w, "libellestd");
        libelle = field(w, "Libelle");
        libelleTec = field(w, "LibelleTec");
        famille = field(w, "Famille");
        unite = field(w, "Unite");
        PA = field(w, "PA");
        FgF = field(w, "FgF");
        FgMO = field(w, "FgMO");
        FgMat = field(w, "FgMat");
        Pr = field(w, "Pr");
        Ben = field(w, "Ben");
        Pv = field(w, "Pv");
        codeTva = field(w, "CodeTva");
        date = field(w, "DateDernMAJ");
        biblio = field(w, "Biblio");
        lineWork = field(lines.get(), "CodeOuv");
        lineNumber = field(lines.get(), "NumLig");
        lineComponent = field(lines.get(), "CodeCompo");
        lineQuantity = field(lines.get(), "Quantite");
    }
    std::unique_ptr<dao::Recordset> works, lines, queue, workFamilies, articleFamilies;
    // Articles a library prices itself.
    std::unique_ptr<dao::Recordset> articles;
    dao::Field code, libellestd, libelle, libelleTec, famille, unite, PA, FgF, FgMO, FgMat, Pr, Ben, Pv, codeTva, date,
        biblio, lineWork, lineNumber, lineComponent, lineQuantity;
};

// The base is built before the two counters whose addresses it receives, so it must do no more
// than keep them at that point.
ImportBiblio::ImportBiblio(dao::Database& base, SaisieBiblio saisie, SocieteBiblio societe,
                           wholesalers::SuiviImport& suivi)
    : ArticleImportRun(base, suivi, {&articles_, &ouvrages_}, true), saisie_(std::move(saisie)),
      societe_(std::move(societe)), ecriture_(std::make_unique<EcritureArticles>(base, PolitiqueArticles{})),
      t_(std::make_unique<Tables>(base)), today_(QDate::currentDate())
{
    // Sets the coefficients from the form, so that an import without rates of its own can write at
    // once.
    taux(saisie_.taux);
}

ImportBiblio::~ImportBiblio()
{
    // Before the tables it wrote through close.
    dropBatch();
}

// The folder source() settled on, or the one typed in the settings when source() has not
// succeeded.
QString ImportBiblio::dossier() const
{
    return files::folderText(dossier_.isEmpty() ? saisie_.reglages.repertoire : dossier_);
}

// Gives the first file matching the pattern with its folder, or an empty text when there is none.
// Callers take the empty text to mean that the file is absent.
QString TrouveFichier(const QString& dossier, const QString& motif)
{
    const QString folder = files::folderText(dossier);
    const QStringList found = files::listDirectory(folder + motif);
    return found.isEmpty() ? QString() : folder + found.first();
}

QString ImportBiblio::trouve(const QString& motif) const
{
    return TrouveFichier(dossier(), motif);
}

bool ImportBiblio::source(const QString& fichiers, const QString& titre)
{
    // As typed: a diskette is known by its drive letter.
    QString folder = dossier_.isEmpty() ? saisie_.reglages.repertoire : dossier_;
    // A working copy, because the copy routine may be handed a list it can change. The folder of
    // the run changes only on success.
    QString found = fichiers;
    if (!CopieFichiersSource(folder, found, disquette_, titre, copyProgress(saisie_.titre)))
        return false;
    dossier_ = folder;
    return true;
}

// Keeps the rates and the three sale coefficients in step. Overheads of 10 and a profit of 20
// percent give 1.1 x 1.2 = 1.32. Elements already written are not touched.
void ImportBiblio::taux(const TauxBiblio& t)
{
    taux_ = t;
    const double ben = 1 + t.Ben / 100;
    coefF_ = Arrondit((1 + t.FgF / 100) * ben, 6);
    coefMO_ = Arrondit((1 + t.FgMO / 100) * ben, 6);
    coefMat_ = Arrondit((1 + t.FgMat / 100) * ben, 6);
}

// 'M' is labour and 'A' equipment; any other type is priced as a supply.
double ImportBiblio::coefficient(QChar type) const
{
    if (type == QLatin1Char('M'))
        return coefMO_;
    if (type == QLatin1Char('A'))
        return coefMat_;
    return coefF_;
}

double ImportBiblio::arrondiPU(double v) const
{
    return Arrondit(v, societe_.decPU);
}

double ImportBiblio::arrondiQte(double v) const
{
    return Arrondit(v, societe_.decQte);
}

double ImportBiblio::ConvertitMonnaie(double montant) const
{
    return wholesalers::enMonnaieSociete(montant, saisie_.reglages.biblioEuro, societe_);
}

// Prefix "AB" and reference " 12 " give "AB12". A blank reference gives the prefix alone, so
// callers must test the reference before they call this.
QString ImportBiblio::code(const QString& reference) const
{
    return saisie_.reglages.prefixe.trimmed() + reference.trimmed();
}

bool ImportBiblio::estArticle(const QString& code)
{
    return ecriture_->existe(code);
}

bool ImportBiblio::estOuvrage(const QString& code)
{
    return ChercheCle(t_->works.get(), QStringLiteral("="), {code});
}

// Settings for one article, taken from the rates in force now. Only supplies get a purchase
// account.
PolitiqueArticles ImportBiblio::politiqueDe(QChar type) const
{
    PolitiqueArticles p;
    p.decPU = societe_.decPU;
    p.Ben = taux_.Ben;
    p.coef = coefficient(type);
    p.codeTva = societe_.codeTva;
    p.parDefaut = saisie_.parDefaut;
    if (type == QLatin1Char('M')) {
        p.Fg = taux_.FgMO;
        p.compteVente = societe_.compteMO;
    } else if (type == QLatin1Char('A')) {
        p.Fg = taux_.FgMat;
        p.compteVente = societe_.compteMat;
    } else {
        p.Fg = taux_.FgF;
        p.compteVente = societe_.compteF;
        p.compteAchat = societe_.compteAchatF;
    }
    return p;
}

// Fills the gaps of the caller's article in place: the supplier of the settings when it has a
// purchase price, its own code as supplier reference, and the library name.
ResultatArticle ImportBiblio::ecritArticle(ArticleImporte& a, bool compte)
{
    if (a.prixAchat && a.codeFour.isEmpty())
        a.codeFour = saisie_.reglages.fournisseur.trimmed();
    if (a.refElemFour.isEmpty())
        a.refElemFour = a.code;
    if (!a.biblio && !saisie_.biblio.isEmpty())
        a.biblio = saisie_.biblio;
    // A library gives no discount: the supplier row keeps its own.
    a.sansRemise = true;
    // The writer is shared by all types and the rates can change between two lots, so its settings
    // are renewed before each article.
    ecriture_->politique(politiqueDe(a.type));
    return write(*ecriture_, a, compte ? &articles_ : nullptr);
}

// Stores a work and replaces its lines. The checks that can refuse it come before the trial exit,
// so a bad value shows up before anything is written. `Existant` also stands for a work left
// unwritten because its code is blank or a value was refused.
ResultatOuvrage ImportBiblio::ecritOuvrage(const OuvrageBiblio& o, bool compte)
{
    if (o.code.trimmed().isEmpty())
        return ResultatOuvrage::Existant;
    if (const QString why = refusOuvrage(o); !why.isEmpty()) {
        refuse(why, o.code);
        return ResultatOuvrage::Existant;
    }
    QString tooLong = codeTooLong(t_->code, o.code);
    for (const Lien& l : o.lignes)
        if (tooLong.isEmpty())
            tooLong = codeTooLong(t_->lineComponent, l.composant);
    if (!tooLong.isEmpty()) {
        refuse(tooLong, o.code);
        return ResultatOuvrage::Existant;
    }
    // The trial stops before the tables are searched, so a code already taken by an article or a
    // work is reported only in the real pass.
    if (inTrial())
        return ResultatOuvrage::Nouveau;
    // Articles and works share one set of codes, and the article wins.
    if (ecriture_->existe(o.code)) {
        ignore();
        return ResultatOuvrage::Article;
    }
    if (!openBatch())
        return ResultatOuvrage::Echec;
    Tables& t = *t_;
    const bool exists = ChercheCle(t.works.get(), QStringLiteral("="), {o.code});
    if (exists && o.nouveauSeul)
        return ResultatOuvrage::Existant;
    // The ">=" search lands on the first line of the work and is repeated after each deletion,
    // until it meets another work or finds nothing.
    dao::Recordset* lines = t.lines.get();
    // Only a work that exists can have lines to replace.
    if (exists)
        while (ChercheCle(lines, QStringLiteral(">="), {o.code})
               && t.lineWork.Value().toString().compare(o.code, Qt::CaseInsensitive) == 0)
            if (SupprimeEnregistrement(lines) != 0) {
                failBatch();
                return ResultatOuvrage::Echec;
            }
    // Lines are renumbered from 1 in the order given. A limit of 0 means no limit; with a limit of
    // 2, five lines leave the first two.
    int numero = 0;
    for (const Lien& l : o.lignes) {
        if (o.limite > 0 && numero >= o.limite)
            break;
        lines->AddNew();
        t.lineWork.SetValue(o.code);
        t.lineNumber.SetValue(++numero);
        setText(t.lineComponent, l.composant);
        t.lineQuantity.SetValue(arrondiQte(l.quantite));
        if (EnregistreModif(lines) != 0) {
            failBatch();
            return ResultatOuvrage::Echec;
        }
    }
    dao::Recordset* works = t.works.get();
    const TauxBiblio rates = o.taux.value_or(taux_);
    // A work not to be overwritten keeps its label, VAT code and rates, and its family unless a
    // new one is asked for. Its lines, prices, unit and date are still replaced.
    if (exists && !o.ecrase) {
        works->Edit();
        if (o.familleReecrite)
            setText(t.famille, o.famille);
    } else {
        if (exists) {
            works->Edit();
        } else {
            works->AddNew();
            t.code.SetValue(o.code);
        }
        QString label = o.libelle;
        // A label left empty by the cleaning is stored as a single space.
        label = NettoieLibelle(label, 400);
        if (label.isEmpty())
            label = QStringLiteral(" ");
        t.libellestd.SetValue(label);
        setText(t.libelle, label.left(50));
        t.codeTva.SetValue(o.codeTva.value_or(societe_.codeTva));
        t.FgF.SetValue(rates.FgF);
        t.FgMO.SetValue(rates.FgMO);
        t.FgMat.SetValue(rates.FgMat);
        t.Ben.SetValue(rates.Ben);
        setText(t.famille, o.famille);
    }
    if (o.libelleTec)
        t.libelleTec.SetValue(*o.libelleTec);
    t.PA.SetValue(o.PA);
    t.Pr.SetValue(o.Pr);
    t.Pv.SetValue(o.Pv);
    setText(t.unite, o.unite);
    t.date.SetValue(today_);
    if (o.avecBiblio && !saisie_.biblio.isEmpty())
        setText(t.biblio, saisie_.biblio);
    // The work joins the recalculation queue only once its record is saved. A failure of either
    // step fails the whole batch.
    if (EnregistreModif(works) != 0 || (o.enFile && !AjouteSiAbsent(t.queue.get(), o.code))) {
        failBatch();
        return ResultatOuvrage::Echec;
    }
    if (compte)
        ouvrages_.add();
    return exists ? ResultatOuvrage::MisAJour : ResultatOuvrage::Nouveau;
}

// Makes sure a family exists and gives its cleaned code, which callers store in their elements.
// The code comes back even in the trial or when the batch cannot open. A family already there is
// left as it is, label included.
QString ImportBiblio::famille(dao::Recordset* table, const QString& code, const QString& libelle)
{
    const QString c = NettoieCode(code);
    if (c.isEmpty() || inTrial() || ChercheCle(table, QStringLiteral("="), {c}))
        return c;
    if (!openBatch())
        return c;
    table->AddNew();
    table->Fields(kCode).SetValue(c);
    // The level is worked out from the code itself, so the code must be cleaned first.
    table->Fields(QStringLiteral("Niveau")).SetValue(NiveauCodeFamille(c));
    setText(table->Fields(QStringLiteral("Libelle")),
            libelle.trimmed().isEmpty() ? QStringLiteral("Libellé à définir") : libelle.trimmed());
    if (EnregistreModif(table) != 0)
        failBatch();
    return c;
}

QString ImportBiblio::familleOuvrage(const QString& code, const QString& libelle)
{
    return famille(t_->workFamilies.get(), code, libelle);
}

QString ImportBiblio::familleArticle(const QString& code, const QString& libelle)
{
    return famille(t_->articleFamilies.get(), code, libelle);
}

void ImportBiblio::ecritFamille(bool ouvrage, const QString& code, int niveau, const QString& libelle,
                                const std::optional<QString>& note, bool ecrase)
{
    // Unlike famille(), the code is only trimmed and cut to 16 characters, the level comes from
    // the caller, and an existing family can be overwritten. A note that is not given leaves the
    // stored one alone.
    dao::Recordset* table = ouvrage ? t_->workFamilies.get() : t_->articleFamilies.get();
    const QString c = code.trimmed().left(16);
    if (c.isEmpty() || inTrial() || !openBatch())
        return;
    if (ChercheCle(table, QStringLiteral("="), {c})) {
        if (!ecrase)
            return;
        table->Edit();
    } else {
        table->AddNew();
        table->Fields(kCode).SetValue(c);
    }
    table->Fields(QStringLiteral("Niveau")).SetValue(niveau);
    setText(table->Fields(QStringLiteral("Libelle")), libelle);
    if (note)
        table->Fields(QStringLiteral("note")).SetValue(*note);
    if (EnregistreModif(table) != 0) {
        failBatch();
        return;
    }
    ++familles_;
}

// Stores an article with the prices and rates it brings, without applying those of the run. False
// covers an article that was ignored, refused, left alone or not saved; in the trial, true means
// its values were accepted.
bool ImportBiblio::ecritArticleFixe(const ArticleFixe& a)
{
    // The mirror of the test in ecritOuvrage(): a code that is already a work cannot become an
    // article. This one is made in the trial too.
    if (a.code.trimmed().isEmpty() || estOuvrage(a.code)) {
        ignore();
        return false;
    }
    if (const QString why = refusFixe(a); !why.isEmpty()) {
        refuse(why, a.code);
        return false;
    }
    if (const QString why = codeTooLong(t_->articles->Fields(kCode), a.code); !why.isEmpty()) {
        refuse(why, a.code);
        return false;
    }
    if (inTrial())
        return true;
    if (!openBatch())
        return false;
    dao::Recordset* rs = t_->articles.get();
    const bool exists = ChercheCle(rs, QStringLiteral("="), {a.code});
    if (exists) {
        if (!a.ecrase)
            return false;
        rs->Edit();
    } else {
        rs->AddNew();
        rs->Fields(kCode).SetValue(a.code);
    }
    setText(rs->Fields(QStringLiteral("Type")), QString(a.type));
    rs->Fields(QStringLiteral("libellestd")).SetValue(a.libelle);
    // The short label is one line.
    setText(rs->Fields(QStringLiteral("Libelle")), SupprimeRetourLigne(a.libelle).left(50).trimmed());
    if (a.libelleTec)
        rs->Fields(QStringLiteral("LibelleTec")).SetValue(*a.libelleTec);
    setText(rs->Fields(QStringLiteral("Unite")), a.unite);
    // A blank family keeps the one an existing article has.
    if (!a.famille.isEmpty())
        setText(rs->Fields(QStringLiteral("Famille")), a.famille);
    const std::pair<const char*, double> prices[] = {{"PA", a.PA}, {"Fg", a.Fg},   {"Pr", a.Pr},
                                                     {"Ben", a.Ben}, {"coef", a.coef}, {"Pv", a.Pv}};
    for (const auto& [name, v] : prices)
        rs->Fields(QString::fromLatin1(name)).SetValue(v);
    rs->Fields(QStringLiteral("NumPA")).SetValue(0);
    rs->Fields(QStringLiteral("CodeTva")).SetValue(a.codeTva.value_or(societe_.codeTva));
    setText(rs->Fields(QStringLiteral("CompteVente")), a.compteVente);
    setText(rs->Fields(QStringLiteral("CompteAchat")), a.compteAchat);
    rs->Fields(QStringLiteral("DateDernMAJ")).SetValue(today_);
    if (!saisie_.biblio.isEmpty())
        setText(rs->Fields(QStringLiteral("Biblio")), saisie_.biblio);
    if (EnregistreModif(rs) != 0) {
        failBatch();
        return false;
    }
    // A new article kept in stock gets a stock record that starts at its purchase price. An
    // existing stock record is not touched, nor is the stock of an article that was already there.
    if (a.stock && !exists) {
        auto stock = openTableOnIndex(&base(), QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
        if (!ChercheCle(stock.get(), QStringLiteral("="), {a.code})) {
            stock->AddNew();
            stock->Fields(QStringLiteral("CodeElem")).SetValue(a.code);
            stock->Fields(QStringLiteral("PAMP")).SetValue(a.PA);
            if (EnregistreModif(stock.get()) != 0) {
                failBatch();
                return false;
            }
        }
    }
    return true;
}

// Adds one line to a work without removing the others. The quantity is stored as given, whereas
// ecritOuvrage() rounds it to the quantity decimals.
bool ImportBiblio::ajouteLigne(const QString& ouvrage, int numero, const QString& composant, double quantite)
{
    Tables& t = *t_;
    dao::Recordset* lines = t.lines.get();
    if (ouvrage.isEmpty() || composant.isEmpty())
        return false;
    if (const QString why = valuecheck::numberProblem(quantite, dao::dbDouble, 0); !why.isEmpty()) {
        refuse(why, ouvrage);
        return false;
    }
    // Both codes are checked against the size of their own field, and a refusal is reported under
    // the work.
    for (const auto& [f, code] : {std::pair{t.lineWork, ouvrage}, std::pair{t.lineComponent, composant}})
        if (const QString why = codeTooLong(f, code); !why.isEmpty()) {
            refuse(why, ouvrage);
            return false;
        }
    if (inTrial())
        return true;
    if (!openBatch())
        return false;
    // Walks the lines of this work from its first one and stops at the next work. A component
    // already present is not added twice.
    if (ChercheCle(lines, QStringLiteral(">="), {ouvrage}))
        for (; !lines->Eof(); lines->MoveNext()) {
            if (t.lineWork.Value().toString().compare(ouvrage, Qt::CaseInsensitive) != 0)
                break;
            // The number is the line's key: a second line of it cannot be stored.
            if (t.lineComponent.Value().toString() == composant || t.lineNumber.Value().toInt() == numero)
                return false;
        }
    lines->AddNew();
    t.lineWork.SetValue(ouvrage);
    t.lineNumber.SetValue(numero);
    setText(t.lineComponent, composant);
    t.lineQuantity.SetValue(quantite);
    if (EnregistreModif(lines) != 0) {
        failBatch();
        return false;
    }
    return true;
}

void ImportBiblio::ajouteNoteFamille(const QString& code, const QString& texte)
{
    dao::Recordset* table = t_->workFamilies.get();
    // The family must exist under exactly this code, since nothing is cleaned here. In the trial
    // the note is left alone.
    if (inTrial() || !ChercheCle(table, QStringLiteral("="), {code}) || !openBatch())
        return;
    table->Edit();
    dao::Field note = table->Fields(QStringLiteral("note"));
    // Texts pile up, each followed by a space: "A " then "B" gives "A B ".
    note.SetValue(note.Value().toString() + texte + QLatin1Char(' '));
    if (EnregistreModif(table) != 0)
        failBatch();
}

void ImportBiblio::ajouteFournisseur(const QString& code, const QString& nom)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || inTrial() || !openBatch())
        return;
    auto suppliers = openTableOnIndex(&base(), QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"));
    // A supplier already known keeps its name and details.
    if (ChercheCle(suppliers.get(), QStringLiteral("="), {c}))
        return;
    suppliers->AddNew();
    setText(suppliers->Fields(kCode), c);
    setText(suppliers->Fields(QStringLiteral("Nom")), nom.trimmed());
    if (EnregistreModif(suppliers.get()) != 0)
        failBatch();
}

// Brings a work to the price its library gives by changing its profit rate, leaving the cost as
// computed from its lines.
void ImportBiblio::prixBiblio(const QString& code, double pv)
{
    if (const QString why = valuecheck::numberProblem(pv, dao::dbDouble, 0, 99999999.99); !why.isEmpty()) {
        refuse(why, code);
        return;
    }
    if (inTrial())
        return;
    Tables& t = *t_;
    // The cost must be up to date before the profit is drawn from it. The search then places the
    // table on this work for the reads below.
    CalculeOuvrage(code, t.works.get(), t.articles.get(), t.lines.get());
    if (!ChercheCle(t.works.get(), QStringLiteral("="), {code}))
        return;
    const double total = arrondiPU(pv);
    // Compared after rounding both, so a difference below the price decimals does not alter the
    // profit rate.
    if (arrondiPU(t.Pv.Value().toDouble()) == total)
        return;
    const double pr = t.Pr.Value().toDouble();
    // A cost of 80 and a price of 100 give (100 / 80 - 1) x 100 = 25 percent, and 80 x 1.25 gives
    // back 100. With no cost there is nothing to divide by: the profit and the price become 0.
    const double ben = pr == 0 ? 0.0 : (total / pr - 1) * 100;
    t.works->Edit();
    t.Ben.SetValue(ben);
    t.Pv.SetValue(arrondiPU(pr * (1 + ben / 100)));
    if (EnregistreModif(t.works.get()) != 0)
        failBatch();
}

// Moves a stored work to a family. The trial answers true without looking, as the works of the
// library are not stored yet.
bool ImportBiblio::classeOuvrage(const QString& code, const QString& famille)
{
    if (inTrial())
        return true;
    if (!ChercheCle(t_->works.get(), QStringLiteral("="), {code}) || !openBatch())
        return false;
    t_->works->Edit();
    setText(t_->famille, famille);
    if (EnregistreModif(t_->works.get()) != 0) {
        failBatch();
        return false;
    }
    return true;
}

bool ImportBiblio::litFichier(const QString& chemin, const QString& phase, bool oem,
                              const std::function<void(const QString&)>& ligne)
{
    wholesalers::TariffFileReading reading;
    reading.title = saisie_.titre;
    reading.phase = phase;
    reading.oem = oem;
    reading.progressEvery = kProgressEvery;
    // Files read from a diskette copy are noted so that they can be deleted at the end. A file is
    // opened in both passes, hence the test for one already noted.
    reading.opened = [this](const QString& path) {
        if (disquette_ && !copies_.contains(path))
            copies_ << path;
    };
    reading.line = ligne;
    return readFile(chemin, reading);
}

QString ImportBiblio::bilan() const
{
    if (annule())
        return QStringLiteral("i#La conversion est annulée.");
    return QStringLiteral("i#La conversion est terminée.@") + QString::number(articles_.total)
        + QStringLiteral(" articles et ") + QString::number(ouvrages_.total)
        + QStringLiteral(" ouvrages ont été mis à jour.") + noteSansEmplacement();
}

// Runs the reading as a trial. True means the caller must read once more to store. On false, the
// flag separates a refused library from a user's cancellation, which termine() words differently.
bool ImportBiblio::entiere(const std::function<void()>& lecture)
{
    if (trial(lecture))
        return true;
    refusee_ = !annule();
    return false;
}

// Closes a run that failed: pending writes are dropped and copied files deleted, with no repricing
// and no message. The caller reports the cause.
void ImportBiblio::abandonne()
{
    dropBatch();
    annule(true);
    for (const QString& path : copies_)
        QFile::remove(files::nativePath(path));
    copies_.clear();
    suivi().fin();
}

int ImportBiblio::termine(const QString& message, const QString& boutons)
{
    AfficheEtat(QStringLiteral("Traitement de fin de conversion en cours ..."));
    // Pending writes are settled first, so that the repricing below comes after them.
    valide();
    for (const QString& path : copies_)
        QFile::remove(files::nativePath(path));
    copies_.clear();
    suivi().fin();
    // Works written before an interruption are priced too: they hold no price yet.
    RecalculeOuvrage();
    AfficheEtat(QString());
    QString text = message.isEmpty() ? bilan() : message;
    // A library refused in the trial replaces even the caller's message. Next comes the case where
    // files were refused and nothing at all was counted. Otherwise the report of refused lines is
    // added to the message.
    if (refusee_)
        text = QStringLiteral("!#Le fichier ") + fileRefusals().refusedFiles().join(QStringLiteral(", "))
               + QStringLiteral(" ne correspond pas au format attendu :@rien de la bibliothèque n'a été intégré.@")
               + fileRefusals().lines().summary() + QLatin1Char('.');
    else if (!annule() && articles_.total == 0 && ouvrages_.total == 0 && !fileRefusals().refusedFiles().isEmpty())
        text = fileRefusals().wholeRefusal();
    else
        text += fileRefusals().report();
    // Gives back the answer to the message, for callers that pass their own buttons.
    return AfficheMessage(text, saisie_.titre,
                          boutons.isEmpty() ? QVariant() : QVariant(boutons));
}

} // namespace pricelibs
