/*
 * Takes a value entered in a grid cell and carries it into the document. The number's format is
 * checked first, then the column decides the route: reference, numbering, designation and supplier
 * have their own handling, and other columns go to ModifValeurLigne. A false result means that the
 * entry is refused. The library lookup and the replacement of a line are reached through functions
 * that other code can call, the latter also being replaceable.
 */
#include "documents/editor/ValideCellule.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LibraryForms.h"
#include "documents/editor/LibraryInsertion.h"
#include "documents/editor/LineNumbering.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/SupplierStep.h"
#include "documents/editor/WorkNesting.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryCheck.h"

#include <cmath>

namespace body {

namespace {

// Gives the line type that an element of this table would take, or no value when the code is
// absent. Works have no type column to read, so finding the row is enough; an article with an
// empty type counts as a supply, 'F'.
std::optional<QChar> typeIn(dao::Database& db, const QString& table, const QString& code)
{
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE Code = %3")
            .arg(table == QLatin1String("ElementArt") ? QStringLiteral("Type") : QStringLiteral("Code"), table,
                 sqlText(code)),
        dao::dbOpenSnapshot);
    if (rs->Eof())
        return std::nullopt;
    if (table != QLatin1String("ElementArt"))
        return kWork;
    const QString type = rs->Fields(0).Value().toString();
    return type.isEmpty() ? QChar(u'F') : type.at(0);
}

bool referenceTyped(BodyDocument& doc, int ligne, const QString& texte)
{
    const LigneDocument& l = doc.store().line(ligne);
    const QString code = texte.trimmed();
    if (code.isEmpty()) {
        // Clearing the reference is no way to delete a line: it is refused while the line still
        // has a reference, a quantity or a Deb price, and accepted without effect on a bare line.
        if (!l.CodeElem.trimmed().isEmpty() || l.Qte != 0 || l.Prix.Deb != 0) {
            AfficheMessage(QStringLiteral("i#Utilisez la touche F10 pour supprimer cette ligne."),
                           QStringLiteral("Information"));
            return false;
        }
        return true;
    }
    std::optional<QChar> type = libraryType(doc, code);
    if (!type) {
        const int choix = AfficheMessage(
            QStringLiteral("?#Ce code ne fait référence ni à un article,@ni à un ouvrage de la bibliothèque.@@"
                           "Souhaitez-vous créer un nouvel élément ?"),
            QStringLiteral("Contrôle de saisie"), QStringLiteral("&Article;&Ouvrage;+-A&nnuler"));
        if (choix == 1)
            CodeAGererArticle(code);
        else if (choix == 2)
            CodeAGererOuvrage(code);
        else
            return false;
        // Looked up again because the form may have been left without creating the element; the
        // entry is then refused.
        type = libraryType(doc, code);
        if (!type)
            return false;
    }
    if (*type == kWork) {
        // The replacement goes in at the old line's place, a level below its head.
        const int niveau = l.NivOuv - (l.Type == kWork || l.Type == kSubWork ? 1 : 0);
        if (!PeutIntegrerOuvrage(doc.database(), niveau, l.Type, code))
            return false;
    }
    replaceByElement()(doc, ligne, code, *type);
    doc.setModified(true);
    return true;
}

// The heading of the section line n lies in (its parent for a heading).
int sectionHeading(const LineStore& store, int n)
{
    const LigneDocument& l = store.line(n);
    // 256 is above anything the 8-bit level can hold, so an ordinary line accepts the nearest
    // heading of either level. A level 2 heading looks for a lower number and so finds its
    // section.
    const int niveau = l.Type == kSection ? l.NivTr : 256;
    for (int h = n - 1; h >= 1; --h) {
        const LigneDocument& t = store.line(h);
        if (t.Type == kSection && t.NivTr < niveau)
            return h;
    }
    return 0;
}

bool supplierTyped(BodyDocument& doc, int ligne, const QString& texte)
{
    const LigneDocument& l = doc.store().line(ligne);
    // Supplies and free lines name a supplier, so a subcontracted section does not bind them.
    // Other lines must keep the subcontractor of the heading above, or of the out-of-section line
    // when there is none; retyping the same code passes.
    if (l.Type != u'F' && l.Type != u' ') {
        const int h = sectionHeading(doc.store(), ligne);
        const LigneDocument& tete = h ? doc.store().line(h) : doc.store().outOfSection();
        if (tete.isSubcontracted() && texte.trimmed() != tete.FourSsTrait.trimmed()) {
            AfficheMessage(QStringLiteral("!#Vous ne pouvez pas changer le sous-traitant@d'une ligne appartenant à "
                                          "une tranche sous-traitée."),
                           QStringLiteral("Sous-traitant"));
            return false;
        }
    }
    // The check comes before the code is stored because it can still refuse. It may also have set
    // the line's cost by the time column 20 is written.
    if (!SetFourSsTrait(doc, 0, texte.trimmed(), ligne))
        return false;
    return ModifValeurLigne(doc, ligne, 20, texte.trimmed());
}

} // namespace

std::function<void(BodyDocument&, int, const QString&, QChar)>& replaceByElement()
{
    static std::function<void(BodyDocument&, int, const QString&, QChar)> f =
        [](BodyDocument& doc, int ligne, const QString& code, QChar type) { RemplaceReference(doc, ligne, code, type); };
    return f;
}

std::optional<QChar> libraryType(BodyDocument& doc, const QString& code)
{
    // Articles are searched first, so a code present in both tables is treated as an article.
    if (auto t = typeIn(doc.database(), QStringLiteral("ElementArt"), code))
        return t;
    return typeIn(doc.database(), QStringLiteral("ElementOuv"), code);
}

namespace {

bool carry(BodyDocument& doc, int ligne, int colonne, const QString& texte)
{
    LigneDocument& l = doc.store().at(ligne);
    switch (colonne) {
    case 1:
        // A heading's reference is the number given by the section numbering, so typed text is
        // accepted but dropped.
        if (l.Type == kSection)
            return true;
        return referenceTyped(doc, ligne, texte);
    case 20:
        return supplierTyped(doc, ligne, texte);
    case 2:
        // With numbering switched off the entry is accepted and nothing changes. Otherwise the
        // typed number is kept and the numbering restarts on the next line, at this line's level.
        if (doc.settings().numerotation) {
            l.Numerotation = texte.trimmed();
            doc.redraw().markLines(ligne, RenumeroteLignes(doc.store(), ligne + 1, numberLevel(l)));
            doc.setModified(true);
        }
        return true;
    case 3:
        l.Libelle = texte;
        doc.setModified(true);
        return true;
    default:
        return ModifValeurLigne(doc, ligne, colonne, texte);
    }
}

// The cell's entry control refuses a number past its format as it is
// typed; a value given another way (pasted, or by a caller) is held to the
// same bounds here, so no line ever stores a number the column cannot show.
bool numberWithinColumn(BodyDocument& doc, int ligne, int colonne, const QString& texte)
{
    // A column number with no description has no format to check against and is let through.
    if (colonne < 1 || colonne > int(doc.columns().size()))
        return true;
    const ColumnDescription& colonneDecrite = doc.columns()[size_t(colonne - 1)];
    // The figures' columns are the ones aligned right.
    if (!colonneDecrite.alignDroite)
        return true;
    entry::EntryFormat format;
    // The format depends on the line's type as well as on the column, so the same number may pass
    // on one line and be refused on another.
    entry::applyShortFormat(format, colonneDecrite.entryFormatOn(doc.store().line(ligne).Type), entry::TypeNumber);
    const entry::EntryCheck check = entry::checkEntry(format, texte);
    if (check.ok && std::isfinite(check.number))
        return true;
    // The first two characters of the entry error text are replaced by this message's own prefix.
    AfficheMessage(QStringLiteral("!#") + entry::entryErrorText(format).mid(2), QStringLiteral("Erreur de saisie"));
    return false;
}

} // namespace

bool ValideCellule(BodyDocument& doc, int ligne, int colonne, const QString& texte)
{
    // A read-only document or a line outside the store reports success, so the caller is not held
    // in the cell, but nothing is written.
    if (doc.readOnly() || ligne < 1 || ligne > doc.store().count())
        return true;
    if (!numberWithinColumn(doc, ligne, colonne, texte))
        return false;
    if (!carry(doc, ligne, colonne, texte))
        return false;
    // Tested again because carrying a reference can replace lines and leave the document shorter
    // than before.
    if (ligne <= doc.store().count())
        doc.setTypedLine(doc.store().line(ligne).NumBuf);
    return true;
}

} // namespace body
