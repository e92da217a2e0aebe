/*
 * Offers maintenance commands that rewrite an open company database in bulk, plus two that work on
 * text files. Most database commands walk a table with a table-type recordset inside one
 * transaction and commit at the end, so an exception on the way leaves the rows as they were. The
 * copy of example data instead uses one transaction per table, and the purge changes relations and
 * drops tables outside its own. Progress goes to the status line, which the longer commands clear
 * when they finish.
 */
#include "shell/debugtools/MaintenanceCommands.h"

#include "core/messages/AfficheEtat.h"
#include "core/tables/Tables.h"
#include "library/articles/PrixArticle.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Relation.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/TextCodec.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace debugtools {

namespace {

constexpr int kStatusEvery = 100;

// Opens in table mode because DAO allows an index and Seek only there. Callers that seek must name
// the index; the others read in the table's own order.
std::unique_ptr<dao::Recordset> table(dao::Database& base, const QString& name, const QString& index = {})
{
    auto rs = base.OpenRecordset(name, dao::dbOpenTable);
    if (!index.isEmpty())
        rs->SetIndex(index);
    return rs;
}

QString text(const dao::Recordset& rs, const char* field)
{
    return rs[field].Value().toString();
}

double number(const dao::Recordset& rs, const char* field)
{
    return rs[field].Value().toDouble();
}

// Writes one row in a hundred, so that the display does not slow the loop: row 200 of 950 shows
// "200/950", row 201 shows nothing.
void progress(const QString& prefix, long long row, long long count)
{
    if (row % kStatusEvery == 0)
        AfficheEtat(prefix + QString::number(row) + QLatin1Char('/') + QString::number(count));
}

bool isArticleType(const QString& type)
{
    return type == QLatin1String("F") || type == QLatin1String("M") || type == QLatin1String("A");
}

// Fills LibelleTec only where it is empty or holds just spaces, so a label already entered is
// kept. Opens no transaction; the caller holds it.
void copyStandardLabels(dao::Database& base, const QString& elements)
{
    auto rs = table(base, elements);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (!text(*rs, "LibelleTec").trimmed().isEmpty())
            continue;
        rs->Edit();
        rs->Fields(QStringLiteral("LibelleTec")).SetValue(rs->Fields(QStringLiteral("libellestd")).Value());
        rs->Update();
    }
}

// Deletes the families that no element uses. Opens no transaction; the caller holds it.
void deleteUnusedFamilies(dao::Database& base, const QString& elements, const QString& familles)
{
    auto tout = table(base, elements);
    const bool vide = tout->Eof();
    tout->Close();
    // With no element at all every family would look unused and be deleted, so an empty element
    // table leaves the families alone.
    if (vide)
        return;
    auto parFamille = table(base, elements, QStringLiteral("Famille"));
    auto fam = table(base, familles);
    const long long total = fam->RecordCount();
    long long supprimees = 0;
    for (fam->MoveFirst(); !fam->Eof();) {
        const QString code = text(*fam, "Code");
        // Finds the first element whose family is equal to the code or sorts after it. Families
        // that begin with the code follow it directly in the index, so one seek is enough: family
        // "AB" is kept when the first hit is "AB01" and deleted when it is "AC".
        parFamille->Seek(QStringLiteral(">="), {code});
        const bool utilisee = !parFamille->NoMatch() && text(*parFamille, "Famille").startsWith(code);
        if (utilisee) {
            fam->MoveNext();
            continue;
        }
        fam->Delete();
        // A deleted DAO record stays current until the next move, so this step is needed here too;
        // the loop header does not advance.
        fam->MoveNext();
        if (++supprimees % kStatusEvery == 0)
            AfficheEtat(familles + QStringLiteral(" : ") + QString::number(supprimees) + QLatin1Char('/')
                        + QString::number(total));
    }
}

// Tells which tables PurgeBase neither empties nor drops: those whose name starts with "Sys" and
// the two import tables, whatever the letter case.
bool isKeptByPurge(const QString& name)
{
    return name.startsWith(QLatin1String("Sys"), Qt::CaseInsensitive)
        || name.compare(QLatin1String("ImportModele"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("ImportChamp"), Qt::CaseInsensitive) == 0;
}

// Returns a copy of the names, so callers can drop tables while they walk the list.
QStringList tableNames(dao::Database& base)
{
    QStringList names;
    dao::TableDefs defs = base.TableDefs();
    for (int i = 0; i < defs.Count(); ++i)
        names << defs[i].Name();
    return names;
}

void copyTable(dao::Database& base, dao::Database& exemple, const QString& name)
{
    auto source = exemple.OpenRecordset(name, dao::dbOpenTable);
    // An empty example table is no reason to erase the company's rows, so this return comes before
    // the DELETE.
    if (source->Eof())
        return;
    // The deletion and the new rows form one unit: if a row is refused, the exception leaves
    // before Commit and the old rows come back.
    dao::Transaction transaction(base);
    base.Execute(QStringLiteral("DELETE FROM [") + name + QLatin1Char(']'));
    auto cible = base.OpenRecordset(name, dao::dbOpenTable);
    // Fields the company's table lacks are not copied.
    QStringList communs;
    const dao::Fields champs = source->Fields();
    const dao::Fields siens = cible->Fields();
    for (int i = 0; i < champs.Count(); ++i)
        if (siens.Contains(champs[i].Name()))
            communs << champs[i].Name();
    for (; !source->Eof(); source->MoveNext()) {
        cible->AddNew();
        for (const QString& champ : communs)
            cible->Fields(champ).SetValue(source->Fields(champ).Value());
        cible->Update();
    }
    transaction.Commit();
}

} // namespace

void marqueModifiable(dao::Database& base, const QString& nomTable, bool modifiable)
{
    dao::Transaction transaction(base);
    auto rs = table(base, nomTable);
    // For a table-type recordset the count is exact from the start, without a move to the last
    // row.
    const long long total = rs->RecordCount();
    long long ligne = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        rs->Edit();
        rs->Fields(QStringLiteral("Modifiable")).SetValue(modifiable);
        rs->Update();
        progress(QString(), ++ligne, total);
    }
    transaction.Commit();
    AfficheEtat(QString());
}

void SupprimeFamillesNonUtilisees(dao::Database& base)
{
    // Articles and works share the transaction, so a failure in the second pass also restores the
    // families deleted in the first.
    dao::Transaction transaction(base);
    deleteUnusedFamilies(base, QStringLiteral("ElementArt"), QStringLiteral("FamilleArticle"));
    deleteUnusedFamilies(base, QStringLiteral("ElementOuv"), QStringLiteral("FamilleOuvrage"));
    transaction.Commit();
    AfficheEtat(QString());
}

// Recomputes the prices of the articles of type F, M or A and leaves other rows untouched. PA, Fg
// and CodeTva are only read; Pr, coef, Ben and Pv are written back. The progress counts skipped
// rows too, so it reaches the total.
void RecalculeElements(dao::Database& base, int decimalesPU)
{
    dao::Transaction transaction(base);
    auto rs = table(base, QStringLiteral("ElementArt"));
    const long long total = rs->RecordCount();
    long long ligne = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        progress(QStringLiteral("Elément : "), ++ligne, total);
        if (!isArticleType(text(*rs, "Type")))
            continue;
        // The library's own chain, so that a price fixed by hand stays.
        PrixArticle p;
        p.PA = number(*rs, "PA");
        p.Fg = number(*rs, "Fg");
        p.Ben = number(*rs, "Ben");
        p.coef = number(*rs, "coef");
        p.Pv = number(*rs, "Pv");
        p.CodeTva = rs->Fields(QStringLiteral("CodeTva")).Value().toInt();
        // The coefficient is settled first because the price calculation that follows works on the
        // same p.
        CalculeCoefficientArticle(p, false);
        CalculePrixArticle(p, decimalesPU);
        rs->Edit();
        rs->Fields(QStringLiteral("Pr")).SetValue(p.Pr);
        rs->Fields(QStringLiteral("coef")).SetValue(p.coef);
        rs->Fields(QStringLiteral("Ben")).SetValue(p.Ben);
        rs->Fields(QStringLiteral("Pv")).SetValue(p.Pv);
        rs->Update();
    }
    transaction.Commit();
    AfficheEtat(QString());
}

// Gives each article of type F a stock row and a starting PAMP. Returns the number of rows added
// or corrected, so a second run on unchanged data returns 0.
int ReInitStock(dao::Database& base)
{
    dao::Transaction transaction(base);
    auto elements = table(base, QStringLiteral("ElementArt"), QStringLiteral("Code"));
    auto stock = table(base, QStringLiteral("ElementStock"), QStringLiteral("PrimaryKey"));
    const long long total = elements->RecordCount();
    long long ligne = 0;
    int modifications = 0;
    for (elements->MoveFirst(); !elements->Eof(); elements->MoveNext()) {
        progress(QStringLiteral("Elément : "), ++ligne, total);
        if (text(*elements, "Type") != QLatin1String("F"))
            continue;
        const QString code = text(*elements, "Code");
        // A negative PA counts as 0, so it never becomes a stock price.
        const double pa = qMax(0.0, number(*elements, "PA"));
        stock->Seek(QStringLiteral("="), {code});
        if (stock->NoMatch()) {
            stock->AddNew();
            stock->Fields(QStringLiteral("CodeElem")).SetValue(code);
            // A new row starts with no movement; quantities of existing rows are not touched.
            stock->Fields(QStringLiteral("QttAppro")).SetValue(0);
            stock->Fields(QStringLiteral("QttConso")).SetValue(0);
            stock->Fields(QStringLiteral("PAMP")).SetValue(pa);
            stock->Update();
            ++modifications;
        } else if (number(*stock, "PAMP") == 0 && pa != 0) {
            // Only a PAMP of 0 is replaced: with a PA of 12.5, a PAMP of 0 becomes 12.5 but a PAMP
            // of 10 stays.
            stock->Edit();
            stock->Fields(QStringLiteral("PAMP")).SetValue(pa);
            stock->Update();
            ++modifications;
        }
    }
    transaction.Commit();
    AfficheEtat(QString());
    return modifications;
}

// Replaces the rows of each table that both databases have with those of the example. A missing or
// unreadable example ends the command quietly, before the company is changed.
void CopieDonneesExemple(dao::Database& base, const QString& exemple)
{
    std::unique_ptr<dao::Database> source;
    try {
        if (!QFileInfo::exists(exemple))
            return;
        // Opened shared and read-only, as the example is only a source.
        source = dao::OpenDatabase(exemple, false, true);
    } catch (...) {
        // Without the example company there is nothing to copy.
        return;
    }
    const QStringList cibles = tableNames(base);
    for (const QString& name : tableNames(*source)) {
        AfficheEtat(QStringLiteral("Table : ") + name);
        // A table the company lacks is skipped, not created.
        if (!cibles.contains(name, Qt::CaseInsensitive))
            continue;
        try {
            copyTable(base, *source, name);
        } catch (...) {
            // Its transaction gave the table its own rows back; the others go on.
        }
    }
    source->Close();
    AfficheEtat(QString());
}

void PurgeBase(dao::Database& base)
{
    AfficheEtat(QStringLiteral("Purge des relations de la société courante ..."));
    dao::Relations relations = base.Relations();
    // The collection shrinks at each deletion, so the first relation is taken each time while n
    // only counts the rounds. They go before the tables are emptied, since an enforced relation
    // could refuse the deletion of parent rows.
    for (int n = relations.Count(); n > 0; --n)
        relations.Delete(relations[0].Name());
    QStringList travail;
    {
        // Emptied all together or not at all.
        dao::Transaction transaction(base);
        for (const QString& name : tableNames(base)) {
            if (isKeptByPurge(name))
                continue;
            if (name.startsWith(QLatin1String("Tmp_"), Qt::CaseInsensitive)) {
                // Work tables are only noted here and dropped after the commit, which keeps
                // structure changes out of the transaction that empties the others.
                travail << name;
                continue;
            }
            AfficheEtat(QStringLiteral("Vide la table ") + name);
            base.Execute(QStringLiteral("DELETE FROM [") + name + QLatin1Char(']'));
        }
        transaction.Commit();
    }
    for (const QString& name : travail) {
        AfficheEtat(QStringLiteral("Supprime la table ") + name);
        base.TableDefs().Delete(name);
    }
    AfficheEtat(QString());
}

// One transaction covers both tables, so the labels are filled in both or in neither.
void ModifElements(dao::Database& base)
{
    dao::Transaction transaction(base);
    copyStandardLabels(base, QStringLiteral("ElementArt"));
    copyStandardLabels(base, QStringLiteral("ElementOuv"));
    transaction.Commit();
}

// Writes a copy of the file as ParamRub.MAJ in the same folder, with the sections of unknown types
// commented out, and returns its path. The result is empty when the source cannot be read or the
// copy cannot be written. The source itself is only read.
QString ParamRubTxtGeneration(const QString& fichier, dao::Database& parametres,
                              const std::function<bool(const QString& type)>& supprimer)
{
    QFile in(fichier);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    // Both line endings are brought to a single one before the split, so a file that mixes them
    // gives the same lines.
    const QStringList lignes = files::fromWindows1252(in.readAll()).split(QStringLiteral("\r\n")).join(QLatin1Char('\n'))
                                   .split(QLatin1Char('\n'));
    auto param = table(parametres, QStringLiteral("Param"), QStringLiteral("TypNum"));
    const QString barre = QStringLiteral("' ") + QString(80, QLatin1Char('x'));
    QStringList sortie;
    // Holds from one TYPE line to the next; lines before the first TYPE are copied unchanged.
    bool commente = false;
    for (int i = 0; i < lignes.size(); ++i) {
        const QString& ligne = lignes[i];
        if (ligne.startsWith(QLatin1String("TYPE   "))) {
            const QString type = ligne.mid(7).trimmed();
            // The seek gives the first row at or after the type, which may belong to another one,
            // hence the comparison that follows.
            param->Seek(QStringLiteral(">="), {type});
            const bool existe = !param->NoMatch() && text(*param, "TypParam").compare(type, Qt::CaseInsensitive) == 0;
            // The callback is asked last, so it is called only for a type that is absent from
            // Param and is not SYS_MODELE.
            commente = !existe && type.compare(QLatin1String("SYS_MODELE"), Qt::CaseInsensitive) != 0 && supprimer(type);
            // Keeps the line number of the source, counted from 1, since added lines shift the
            // copy: a TYPE line at index 4 is preceded by "<ORIGINE 5".
            sortie << QStringLiteral("<ORIGINE ") + QString::number(i + 1);
            if (commente)
                sortie << barre << QStringLiteral("' xxxxxxxxx TYPE INEXISTANT") << barre;
        }
        // A line that is already a comment does not get a second quote.
        sortie << (commente && !ligne.startsWith(QLatin1Char('\'')) ? QStringLiteral("'") + ligne : ligne);
    }
    param->Close();
    const QString cible = QFileInfo(fichier).dir().filePath(QStringLiteral("ParamRub.MAJ"));
    if (files::replaceWholeFile(QDir::toNativeSeparators(cible), files::toWindows1252(sortie.join(QStringLiteral("\r\n"))))
        != files::WriteError::None)
        return QString();
    return cible;
}

// Returns the text after the first line that starts with "De :", without that line. Lines "De :",
// "Bonjour", "Merci" give "Bonjour" and "Merci" joined by a line feed. The result is empty when
// the file cannot be read or has no such line.
QString LitMail(const QString& fichier)
{
    QFile in(fichier);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QString tout = files::fromWindows1252(in.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lignes = tout.split(QLatin1Char('\n'));
    QStringList suite;
    bool apres = false;
    for (const QString& ligne : lignes) {
        // Tested before the marker, so a later "De :" line, as in a quoted message, is kept as
        // text.
        if (apres)
            suite << ligne;
        else if (ligne.startsWith(QLatin1String("De :")))
            apres = true;
    }
    return suite.join(QLatin1Char('\n'));
}

} // namespace debugtools
