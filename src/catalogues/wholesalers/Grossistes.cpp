/*
 * Holds the fixed list of wholesalers and derives from it the reference length, the room left for
 * a code prefix and the default source folder. The list is built once, on first use, and the
 * lookups return references into it. A wholesaler's number is both its position in the list and
 * its NumeroGrossiste value.
 */
#include "catalogues/wholesalers/Grossistes.h"

#include "catalogues/wholesalers/WholesalerSettings.h"
#include "platform/files/Paths.h"

#include <QDir>

namespace wholesalers {

namespace {

QList<Grossiste> build()
{
    struct Row {
        const char* nom;
        const char* cle;
        int longueur;
        const char* repertoire;
    };
    // Numbers are given by position, so a row inserted or moved here shifts the ones after it: the
    // enum and the table of routines must change in the same way.
    static const Row rows[] = {
        {"Anconetti", "ANCONETTI.", 7, "A:\\"},
        {"Brossette BTI", "B.T.I.", 6, "\\BROSSETT\\"},
        {"Catelec", "CATELEC.", 13, "\\CATELE\\"},
        {"CEDEO", "CEDEO PRO.", 6, "\\CEDEOPRO\\EXPORT\\"},
        {"CEIM", "C.E.I.M.", 18, "\\"},
        {"CSO", "C.S.O.", 9, "A:\\"},
        {"Etablissement Mabille", "MABILLE.", 8, "A:\\"},
        {"Hammel", "HAMMEL.", 15, "A:\\"},
        {"Legallais Bouchard", "LEGALLAIS.", 6, "\\LB\\"},
        {"Morin Industrie", "MORIN.", 15, "\\"},
        {"OESO", "O.E.S.O.", 14, "\\"},
        {"Revimex", "REVIMEX.", 6, "\\"},
        {"Tarif Facen", "FACEN.", 16, "\\FACEN"},
        {"Tabur Electricité", "TABUR.", 9, "A:\\"},
        {"TéléMécanique", "TELEMECA.", 15, "A:\\"},
        {"Bellion", "BELLION.", 7, "\\BELLION\\FICHIERS\\"},
        {"BARBOT", "BARBOT.", 16, "A:\\"},
        {"Le Goff", "LEGOFF.", 13, "A:\\"},
        {"DUPONT", "DUPONT.", 6, "\\DUPONT\\"},
        {"SCT ToutElectric", "TOUTELEC", 7, "C:\\"},
        {"Orvif", "ORVIF.", 15, "A:\\"},
        {"Routhiau", "Routhiau", 10, "\\ROUTHIAU\\TARIF"},
        {"Malrieu", "Malrieu", 15, "A:\\"},
        {"Rouenel", "Rouenel", 10, "A:\\"},
        {"COMAFRANC", "COMAFRANC", 15, "A:\\"},
        {"COMPTOIR DES FERS", "CPT_FERS", 15, "A:\\"},
        {"C.C.C.", "C.C.C.", 12, "A:\\"},
        {"SIDER Chantoiseau", "SIDER Chantoiseau", 6, "A:\\"},
        {"LBA Groupe", "Groupe LBA", 21, "A:\\"},
        {"SISCA", "SISCA", 13, "A:\\"},
        {"VAILLANT", "VAILLANT", 7, "A:\\"},
    };
    QList<Grossiste> list;
    int n = 0;
    for (const Row& r : rows)
        list.append(
            {n++, QString::fromUtf8(r.nom), QString::fromUtf8(r.cle), r.longueur, QString::fromUtf8(r.repertoire)});
    return list;
}

} // namespace

const QList<Grossiste>& tableGrossistes()
{
    static const QList<Grossiste> table = build();
    return table;
}

const Grossiste& grossiste(int numero)
{
    // The reference stays valid until the program ends, the table being static and constant. The
    // number must be in range, as at() does not accept another.
    return tableGrossistes().at(numero);
}

int longueurReference(const Grossiste& g)
{
    if (g.numero == Revimex && referenceFabricantRevimex())
        return 13;
    return g.longueurReference;
}

int longueurPrefixe(const Grossiste& g)
{
    // VAILLANT, with references of 7, leaves 13 characters; LBA Groupe, with 21, gives -1, which
    // means no prefix. Revimex leaves 14, or 7 with manufacturers' references.
    return 20 - longueurReference(g);
}

QString repertoireParDefaut(const Grossiste& g)
{
    // "A:\" was the diskette drive: without a folder named for its letter
    // it would read the root of the disk.
    const QString& r = g.repertoire;
    // A second character ":" marks a drive, as in "A:\". Folders such as "\FACEN" have none and
    // are returned unchanged; a lone "\" goes to the home folder.
    const bool drive = r.size() >= 2 && r.at(1) == QLatin1Char(':');
    if ((drive && files::driveFolder(r.at(0)).isEmpty()) || r == QLatin1String("\\"))
        return QDir::homePath() + QLatin1Char('/');
    return r;
}

} // namespace wholesalers
