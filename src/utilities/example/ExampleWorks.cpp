/*
 * Holds the example's library of works and writes it in two passes. The first adds one ElementOuv
 * row for each work and one numbered ElementCompo row for each of its components; the second has
 * CalculeOuvrage price each work. The passes stay separate because a component may itself be a
 * work, whose own lines must be in the database before anything built on it is priced. The table
 * in works() feeds both passes and the list of codes, so a work added there needs no other change
 * in this code.
 */
#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleRows.h"

#include "core/tables/Tables.h"
#include "library/works/CalculeOuvrage.h"

#include <vector>

namespace example {

namespace {

// One line of a work. The code names either an article or another work of the list, with nothing
// here to tell them apart or to check that it exists. The quantity is for one unit of the work
// that holds it: one M2 of OPARPA takes 10 PARP20 and 0.02 M3 of OMORT.
struct Component {
    const char* code;
    double quantite;
};

// A work with its components, whose order in the vector becomes their line number. The strings are
// literals, so the pointers stay good for the whole run.
struct Work {
    const char* code;
    const char* family;
    const char* libelle;
    const char* unite;
    // Written unchanged into the work's CodeTva column; it is a code, not a rate.
    int codeTva;
    std::vector<Component> composantes;
};

// A few works hold a sub-work (mortar, concrete, the shower of the
// bathroom): the roll-up reads the sub-work's own articles.
const std::vector<Work>& works()
{
    // Built on the first call and kept, so the reference returned stays valid. Sub-works stand
    // above the works that use them, and quantities multiply through them: one M2 of OPARPA takes
    // 0.02 of OMORT, itself 10 CIM35 for each M3, hence 0.2 CIM35. OSDB holds three sub-works with
    // 8, 3 and 5 MOPLOM, so 16 in all, besides its own 2 MOELEC.
    static const std::vector<Work> list = {
        {"OMORT", "GO.MAC.", "Mortier de ciment dosé à 350 kg", "M3", 2,
         {{"CIM35", 10}, {"SAB04", 1.6}, {"MOMAN", 1.5}, {"MBETON", 0.25}}},
        {"OBETON", "GO.MAC.", "Béton dosé à 350 kg fait sur place", "M3", 2,
         {{"CIM35", 10}, {"SAB04", 0.8}, {"GRAV0620", 1.2}, {"MOMAN", 2}, {"MBETON", 0.3}}},
        {"OCLOISON", "SO.PLA.", "Cloison plaque de plâtre 72/48 sur ossature", "M2", 2,
         {{"BA13STD", 2.1}, {"RAIL48", 0.8}, {"MONT48", 2}, {"LDV45", 1.05}, {"BANDE", 0.01}, {"ENDJ", 0.015},
          {"VIS25", 0.03}, {"MOPLAQ", 0.55}}},
        {"OPEINT", "SO.FIN.", "Peinture acrylique mate deux couches sur plâtre", "M2", 2,
         {{"IMPR", 0.12}, {"PMAT", 0.25}, {"ENDL", 0.3}, {"MOPEIN", 0.35}}},
        {"OTOILE", "SO.FIN.", "Toile de verre posée et peinte", "M2", 2,
         {{"TOILE", 1.1}, {"COLLE", 0.25}, {"PMAT", 0.25}, {"MOPEIN", 0.45}}},
        {"OCARSOL", "SO.FIN.", "Carrelage sol grès cérame 45x45 collé", "M2", 2,
         {{"GRES45", 1.08}, {"CLCC2", 0.2}, {"JOINTGR", 0.1}, {"MOCARR", 0.9}}},
        {"OFAIENCE", "SO.FIN.", "Faïence murale 20x20 collée", "M2", 2,
         {{"FAI20", 1.1}, {"CLCC1", 0.16}, {"JOINTBL", 0.08}, {"MOCARR", 1.1}}},
        {"OSTRAT", "SO.FIN.", "Parquet stratifié flottant sur sous-couche", "M2", 2,
         {{"STRATCH", 1.07}, {"SOUSC", 1.05}, {"PLINT", 0.4}, {"MOMENU", 0.35}}},
        {"ODOUB", "SO.PLA.", "Doublage collé 10+80 des murs extérieurs", "M2", 1,
         {{"DOUB80", 1.05}, {"ENDJ", 0.02}, {"BANDE", 0.01}, {"MOPLAQ", 0.45}}},
        {"OPLAF", "SO.PLA.", "Plafond plaque de plâtre sur fourrures", "M2", 2,
         {{"BA13STD", 1.05}, {"FOUR", 2.6}, {"SUSP", 1.5}, {"VIS25", 0.02}, {"ENDJ", 0.02}, {"MOPLAQ", 0.6}}},
        {"OISOCOM", "SO.PLA.", "Isolation des combles perdus 200 mm", "M2", 1,
         {{"LDV200", 1.05}, {"PARE", 1.1}, {"MOPLAQ", 0.2}}},
        {"OPARPA", "GO.MAC.", "Mur en blocs béton de 20 hourdés au mortier", "M2", 2,
         {{"PARP20", 10}, {"OMORT", 0.02}, {"MOMACCQ", 0.9}, {"MOMAN", 0.5}}},
        {"OPARP15", "GO.MAC.", "Mur en blocs béton de 15 hourdés au mortier", "M2", 2,
         {{"PARP15", 10}, {"OMORT", 0.015}, {"MOMACCQ", 0.8}, {"MOMAN", 0.45}}},
        {"ODALLE", "GO.MAC.", "Dallage béton armé 12 cm sur hérisson", "M2", 2,
         {{"GRAV2040", 0.3}, {"POLY", 1.1}, {"TSST25", 0.07}, {"BPEC25", 0.12}, {"MOMACCQ", 0.6}, {"MOMAN", 0.6},
          {"MCOMP", 0.02}}},
        {"OFOND", "GO.MAC.", "Semelle filante béton armé 50x30", "ML", 2,
         {{"BPEC25", 0.15}, {"HA10", 4.2}, {"HA08", 3}, {"MOMACCQ", 0.7}, {"MOMAN", 0.7}, {"LPELLE", 0.04}}},
        {"OCHAIN", "GO.MAC.", "Chaînage horizontal béton armé", "ML", 2,
         {{"CHAIN20", 1.05}, {"OBETON", 0.04}, {"MOMACCQ", 0.4}}},
        {"OLINT", "GO.MAC.", "Ouverture en mur porteur avec linteau", "U", 2,
         {{"LINT150", 1}, {"OMORT", 0.05}, {"MOMACCE", 4}, {"MOMAN", 4}, {"MPIQUE", 0.5}, {"LBENNE8", 0.1}}},
        {"OENDUIT", "GO.MAC.", "Enduit monocouche gratté sur façade", "M2", 2,
         {{"ENDUITTON", 0.7}, {"LECHAF", 1}, {"MOMACCQ", 0.55}, {"MOMAN", 0.3}}},
        {"ODEMCL", "GO.DEM.", "Démolition de cloison et évacuation", "M2", 2,
         {{"MOMAN", 0.6}, {"LBENNE8", 0.02}, {"MCAMION", 0.02}}},
        {"ODEMCAR", "GO.DEM.", "Dépose de carrelage et de sa chape", "M2", 2,
         {{"MOMAN", 0.9}, {"MPIQUE", 0.1}, {"LBENNE8", 0.03}}},
        {"OTERR", "GO.DEM.", "Fouille en rigole et évacuation des terres", "M3", 2,
         {{"LPELLE", 0.1}, {"MOMAN", 0.5}, {"LBENNE15", 0.08}}},
        {"OPC", "SO.FLU.", "Prise de courant encastrée avec alimentation", "U", 2,
         {{"PC", 1}, {"BOITE1", 1}, {"ICTA20", 8}, {"FIL25", 24}, {"MOELEC", 0.75}}},
        {"OPL", "SO.FLU.", "Point lumineux en simple allumage", "U", 2,
         {{"INTSA", 1}, {"DCL", 1}, {"BOITE1", 2}, {"ICTA16", 10}, {"FIL15", 30}, {"MOELEC", 1}}},
        {"OTABL", "SO.FLU.", "Tableau électrique 3 rangées équipé", "U", 2,
         {{"TAB3R", 1}, {"INTDA", 1}, {"INTDAC", 1}, {"DISJ16", 6}, {"DISJ20", 4}, {"DISJ32", 1}, {"MOELEC", 6}}},
        {"OWC", "SO.FLU.", "WC suspendu posé et raccordé", "U", 2,
         {{"WCS", 1}, {"EVAC100", 1.5}, {"PER12", 3}, {"VANNE", 1}, {"RACC", 1}, {"MOPLOM", 5}}},
        {"OLAVABO", "SO.FLU.", "Meuble vasque posé et raccordé", "U", 2,
         {{"MEUB80", 1}, {"MITL", 1}, {"SIPH", 1}, {"EVAC32", 2}, {"PER12", 4}, {"MOPLOM", 3}}},
        {"ODOUCHE", "SO.FLU.", "Douche à l'italienne, receveur extra-plat et paroi", "U", 2,
         {{"RECD120", 1}, {"PAROI", 1}, {"MITD", 1}, {"BOND", 1}, {"SPEC", 4}, {"EVAC40", 3}, {"RACC", 1},
          {"MOPLOM", 8}}},
        {"OSDB", "SO.FLU.", "Salle d'eau complète (douche, vasque, WC)", "ENS", 2,
         {{"ODOUCHE", 1}, {"OLAVABO", 1}, {"OWC", 1}, {"SECHE500", 1}, {"MOELEC", 2}}},
        {"OPORTE", "SO.PLA.", "Bloc-porte intérieur posé avec quincaillerie", "U", 2,
         {{"BLOC83", 1}, {"QUINC", 1}, {"CHAMB", 5}, {"MOUSSE", 0.5}, {"MOMENU", 2}}},
        {"OFENETRE", "SO.PLA.", "Remplacement de fenêtre en rénovation", "U", 1,
         {{"FEN125", 1}, {"MOUSSE", 1}, {"MASTIC", 2}, {"TABL", 1.3}, {"MOMENU", 4}, {"LBENNE8", 0.02}}},
    };
    return list;
}

} // namespace

// The articles named by the components are not created here, so they must already be in the
// database when the pricing pass starts. Running this twice on one database would add the same
// works again, as nothing looks for an existing row.
void writeWorks()
{
    for (const Work& w : works()) {
        // Codes, families and units are plain ASCII, so Latin-1 reads them correctly; the labels
        // have accents and need UTF-8.
        const QString code = QString::fromLatin1(w.code);
        const QString libelle = QString::fromUtf8(w.libelle);
        // Libelle holds at most 50 characters, while the other two label columns take the whole
        // text. The cut is made after decoding, so an accented letter counts as one. The longest
        // label, that of ODOUCHE, has exactly 50, so none is shortened at present; a longer one
        // would lose its end in Libelle only. The four figures from FgF to Ben are the same for
        // every work.
        addRow(QStringLiteral("ElementOuv"), {{QStringLiteral("Code"), code},
                                              {QStringLiteral("libellestd"), libelle},
                                              {QStringLiteral("Libelle"), libelle.left(50)},
                                              {QStringLiteral("LibelleTec"), libelle},
                                              {QStringLiteral("Famille"), QString::fromLatin1(w.family)},
                                              {QStringLiteral("Unite"), QString::fromLatin1(w.unite)},
                                              {QStringLiteral("FgF"), 12.0},
                                              {QStringLiteral("FgMO"), 35.0},
                                              {QStringLiteral("FgMat"), 10.0},
                                              {QStringLiteral("Ben"), 12.0},
                                              {QStringLiteral("CodeTva"), w.codeTva}});
        // Starts again for each work and is raised before use, so lines count from 1: the four
        // components of OMORT get 1 to 4.
        int ligne = 0;
        for (const Component& c : w.composantes)
            addRow(QStringLiteral("ElementCompo"), {{QStringLiteral("CodeOuv"), code},
                                                    {QStringLiteral("NumLig"), ++ligne},
                                                    {QStringLiteral("CodeCompo"), QString::fromLatin1(c.code)},
                                                    {QStringLiteral("Quantite"), c.quantite}});
    }
    // Priced once every component exists.
    for (const Work& w : works())
        CalculeOuvrage(QString::fromLatin1(w.code));
}

// Sub-works are in the list as well, since they are works like the others: OMORT comes first
// although other works use it as a component. The order is that of works().
QStringList workCodes()
{
    QStringList codes;
    for (const Work& w : works())
        codes << QString::fromLatin1(w.code);
    return codes;
}

} // namespace example
