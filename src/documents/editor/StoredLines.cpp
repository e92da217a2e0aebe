#include "documents/editor/StoredLines.h"

#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"
#include "documents/engine/LineColumns.h"
#include "documents/engine/LockedSave.h"
#include "platform/dao/Database.h"

namespace body {

namespace {

QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

// A blank line at the end of the store is not written.
bool isEmptyLine(const LigneDocument& l)
{
    return l.Type == u' ' && l.Libelle.trimmed().isEmpty() && l.CodeElem.trimmed().isEmpty() && !LigneValorisee(l);
}

} // namespace

void appendPiece(QString& texte, const QString& piece, bool sautLigne)
{
    const QString p = rightTrimmed(piece);
    if (!texte.isEmpty() && !texte.endsWith(u' ') && !texte.endsWith(u'\n') && !p.startsWith(u' '))
        texte += u' ';
    texte += p;
    if (sautLigne)
        texte += QStringLiteral("\r\n");
}

int lastFilledLine(const LineStore& store)
{
    int dernier = store.count();
    while (dernier > 0 && isEmptyLine(store.line(dernier)))
        --dernier;
    return dernier;
}

LigneDocument joinedLine(const LineStore& store, int tete, int dernier)
{
    int fin = tete;
    while (fin < dernier && isContinuation(store.line(fin + 1).Type))
        ++fin;
    LigneDocument l = store.line(tete);
    if (fin > tete) {
        // The hard break of the last piece is the stored flag, not text.
        QString texte;
        for (int k = tete; k <= fin; ++k)
            appendPiece(texte, store.line(k).Libelle, k < fin && store.line(k).Drapeaux.SautLigne);
        l.Libelle = texte;
        l.Drapeaux.SautLigne = store.line(fin).Drapeaux.SautLigne;
    }
    setSelectionne(l, false);
    return l;
}

std::vector<LigneDocument> storedLines(const LineStore& store)
{
    const int dernier = lastFilledLine(store);
    std::vector<LigneDocument> lignes;
    lignes.reserve(static_cast<std::size_t>(dernier));
    for (int i = 1; i <= dernier; ++i) {
        if (isContinuation(store.line(i).Type) && i > 1)
            continue;
        lignes.push_back(joinedLine(store, i, dernier));
    }
    return lignes;
}

void writeLines(dao::Database& db, const QString& table, const QString& code, const LigneDocument& zero,
                const std::vector<LigneDocument>& lignes)
{
    // Each row written by its key through statements bound once, with no
    // record set between the lines and the file.
    const LineColumns colonnes(db, table);
    const auto write = [&](int numero, const LigneDocument& l) {
        if (colonnes.update(code, numero, l) == 0)
            colonnes.append(code, numero, l);
    };
    // One locked write for all the rows: after a wait on a lock it writes
    // them all again, to the same values.
    saveRow([&] {
        write(0, zero);
        int numero = 0;
        for (const LigneDocument& l : lignes)
            write(++numero, l);
        // A row an older file numbered below 0 was loaded as a line and is
        // now written among them: left, it would come back at each opening.
        db.Execute(QStringLiteral("PARAMETERS [pCode] Text, [pDernier] Long;"
                                  " DELETE FROM [%1] WHERE [Code] = [pCode]"
                                  " AND ([NumLig] > [pDernier] OR [NumLig] < 0)")
                       .arg(table),
                   0, {code, numero});
    });
}

} // namespace body
