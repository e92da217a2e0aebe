/*
 * Brings lines from a stored document, a line file or survey exports into the current document
 * through the shared line clipboard. Each import builds its lines, then fillAndPaste loads the
 * clipboard, runs the caller's paste and empties it again. Source files are renamed to OLD after a
 * successful paste, so a failed or cancelled import leaves them under their names for another try.
 */
#include "documents/lineimport/ImportRun.h"

#include "platform/files/Paths.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/PressePapierLignes.h"
#include "documents/lineimport/LibraryLines.h"
#include "documents/lineimport/UnitRule.h"
#include "documents/lineimport/VlmFile.h"
#include "documents/lineimport/ZuvFile.h"
#include "documents/lineimport/ZuvFormula.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

namespace lineimport {

namespace {

// The clipboard is emptied whatever happens; true when the lines went in.
bool fillAndPaste(std::vector<LigneDocument> lignes, bool euro, const Paste& paste)
{
    LineClipboard& presse = PressePapierLignes();
    presse.clear();
    bool pasted = false;
    try {
        presse.euro = euro;
        presse.lignes = std::move(lignes);
        // With no lines, paste is not called and the result is false, so callers do not rename
        // their files.
        pasted = !presse.empty() && paste();
    } catch (...) {
        presse.clear();
        throw;
    }
    presse.clear();
    return pasted;
}

// Starting values for lines built from a file; callers differ in the IdTranche they pass.
LigneDocument fileBlank(const QString& idTranche)
{
    LigneDocument l;
    l.Type = QLatin1Char(' ');
    l.NivTr = 1;
    l.NivOuv = 0;
    l.Qte = 1;
    l.IdTranche = idTranche;
    return l;
}

// Unit and quantity are replaced together, since the rule may depend on the section title and both
// former values.
void applyRule(LigneDocument& l, const QString& titre, double quantite)
{
    const UnitAndQuantity r = applyUnitRule(titre, l.Unite, quantite);
    l.Unite = r.unite;
    l.Qte = r.quantite;
}

// titre carries the current section from one call to the next: a section line sets it in upper
// case, and the lines after it use it for the unit rule.
void addVlmLine(LibraryLines& lib, const VlmLine& v, QString& titre)
{
    if (v.section) {
        lib.addFree(QLatin1Char('T'), QString(), v.titre, 1);
        titre = v.titre.toUpper();
        return;
    }
    ImportRecord r;
    r.quantite = v.quantite;
    // Works are looked up before articles, so a code known as both comes in as a work. A code
    // known as neither becomes a free line of type 'F'.
    if (lib.hasWork(v.code)) {
        r.niveau = 1;
        LigneDocument& l = lib.lines()[lib.addWork(v.code, r)];
        // The file's wording replaces the library's, unless it is empty.
        if (!v.designation.isEmpty())
            l.Libelle = v.designation;
        applyRule(l, titre, v.quantite);
    } else if (lib.hasArticle(v.code)) {
        applyRule(lib.lines()[lib.addArticle(v.code, r)], titre, v.quantite);
    } else {
        LigneDocument& l = lib.lines()[lib.addFree(QLatin1Char('F'), v.code, v.designation, v.quantite)];
        // A free line starts without a unit, leaving the rule to supply one.
        l.Unite.clear();
        applyRule(l, titre, v.quantite);
    }
}

void addSurveyExport(LibraryLines& lib, const ZuvFile& z)
{
    lib.addFree(QLatin1Char('T'), QString(), z.header.titre, 1);
    for (const ZuvElement& e : z.elements) {
        const ZuvQuantity q = buildFormula(e);
        if (e.code.isEmpty()) {
            // No code to file a work under: the measured line comes alone.
            LigneDocument& l = lib.lines()[lib.addFree(QLatin1Char(' '), QString(), e.designation, q.quantite)];
            l.FormuleMetre = q.formule;
            continue;
        }
        // Must precede addWork, which needs a work filed under this code.
        lib.ensureWork(e.code, e.designation);
        ImportRecord r;
        r.niveau = 1;
        r.quantite = q.quantite;
        r.formule = q.formule;
        lib.addWork(e.code, r);
    }
}

[[noreturn]] void unreadable(const QString& path)
{
    throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable : %1").arg(QFileInfo(path).fileName()));
}

} // namespace

void importDocumentPart(const std::vector<NumberedLine>& lignes, qint32 numLig, bool euro, const Paste& paste)
{
    // The result is not needed: a stored document has no file to rename.
    fillAndPaste(gatherPart(lignes, numLig), euro, paste);
}

void importLineFile(dao::Database& db, body::BodySurvey* survey, const QString& path, const Paste& paste)
{
    // Emptied before reading too, so an error on the way leaves no earlier lines behind.
    PressePapierLignes().clear();
    const std::optional<VlmFile> f = readVlmFile(path);
    // The error is for a file that does not exist. One that exists but yields no result goes on
    // without lines.
    if (!f && !QFile::exists(files::nativePath(path)))
        unreadable(path);
    LibraryLines lib(db, survey, fileBlank(QString()));
    QString titre;
    if (f)
        for (const VlmLine& v : f->lines)
            addVlmLine(lib, v, titre);
    // The paste runs first, and the file is renamed if it succeeded and the name ends in VLM, in
    // either case.
    if (fillAndPaste(std::move(lib.lines()), documentSettings().DossierEuro, paste)
        && path.endsWith(QLatin1String("VLM"), Qt::CaseInsensitive))
        renameToOld(path);
}

void importSurveyExports(dao::Database& db, body::BodySurvey* survey, const QStringList& paths, const Paste& paste)
{
    PressePapierLignes().clear();
    LibraryLines lib(db, survey, fileBlank(QStringLiteral("00")));
    {
        // The works created for the exports go with a failed import.
        dao::Transaction t(db);
        for (const QString& path : paths) {
            // One unreadable export stops them all, before anything is pasted.
            const std::optional<ZuvFile> z = readZuvFile(path);
            if (!z)
                unreadable(path);
            addSurveyExport(lib, *z);
        }
        // Committed before the paste, so works created here remain even when the paste then
        // returns false.
        t.Commit();
    }
    if (!fillAndPaste(std::move(lib.lines()), documentSettings().DossierEuro, paste))
        return;
    // Exports already named OLD can be imported again and keep their name.
    for (const QString& path : paths)
        if (!path.endsWith(QLatin1String("OLD"), Qt::CaseInsensitive))
            renameToOld(path);
}

void renameToOld(const QString& path)
{
    if (path.endsWith(QLatin1String("OLD"), Qt::CaseInsensitive))
        return;
    // Replaces the last three characters, so the path must end in a three-letter extension:
    // "plan.VLM" becomes "plan.OLD".
    const QString old = path.left(path.size() - 3) + QStringLiteral("OLD");
    // An earlier OLD file is removed first because QFile::rename does not overwrite.
    if (QFile::exists(old) && !QFile::remove(old))
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin ou au fichier"));
    if (!QFile::rename(path, old))
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin ou au fichier"));
}

} // namespace lineimport
