/*
 * Builds the whole menu as two flat lists, one of arrays and one of entries, and answers lookups
 * on them. The tree exists only through names: a Submenu entry names the array it opens, and that
 * array's row names its parent and the entry's index there, so both sides must be changed
 * together. Each list is built on first use and then kept unchanged, which is why the finders can
 * return plain pointers into it. Entries are appended in source order, and entriesOf() puts them
 * in index order.
 */
#include "shell/menus/MenuTree.h"

namespace menus {

namespace {

struct Builder {
    QList<MenuEntry> entries;
    QString array;

    // Sets the array that the following entries belong to. It stays in force until the next call,
    // so an entry added before its in() line lands in the previous menu.
    Builder& in(const char* name)
    {
        array = QString::fromLatin1(name);
        return *this;
    }
    // Every other helper ends here. The returned reference points into the growing list, so it may
    // be used only in the same statement, for instance to set a condition: the next add() can move
    // the elements and leave it dangling.
    MenuEntry& add(int index, const QString& caption, Action action, const QString& target = QString(),
                   const QVariantList& arguments = {}, int right = 0, int icon = -1)
    {
        MenuEntry e;
        e.array = array;
        e.index = index;
        e.caption = caption;
        e.action = action;
        e.target = target;
        e.arguments = arguments;
        e.right = right;
        e.icon = icon;
        entries << e;
        return entries.last();
    }
    // Separators are plain entries with an empty caption, which is what isSeparator() tests. They
    // can be added after the other entries of an array because their place comes from the index,
    // not from the order of the calls.
    void separators(std::initializer_list<int> indexes)
    {
        for (int i : indexes)
            add(i, QString(), Action::None);
    }
    // The name must match a row of buildArrays() exactly, including case, since findArray()
    // compares the strings as they are.
    MenuEntry& submenu(int index, const QString& caption, const char* name, int right = 0, int icon = -1)
    {
        MenuEntry& e = add(index, caption, Action::Submenu, QString(), {}, right, icon);
        e.submenu = QString::fromLatin1(name);
        return e;
    }
    // Packs the three arguments of OuvreListe in a fixed order: list code, record window, mode.
    // The window is a QString, unlike the other names, so that the result of newRecordCommand()
    // can be passed.
    MenuEntry& list(int index, const QString& caption, const char* code, const QString& window, const char* mode,
                    int right = 0, int icon = -1)
    {
        return add(index, caption, Action::List, QStringLiteral("OuvreListe"),
                   {QString::fromLatin1(code), window, QString::fromLatin1(mode)}, right, icon);
    }
    // The modal flag becomes the only argument of the entry. It is the last parameter, so a modal
    // window without a right or an icon must still spell out 0 and -1.
    MenuEntry& window(int index, const QString& caption, const char* name, int right = 0, int icon = -1,
                      bool modal = false)
    {
        return add(index, caption, Action::Window, QString::fromLatin1(name), {modal}, right, icon);
    }
    MenuEntry& call(int index, const QString& caption, const char* target, const QVariantList& arguments = {},
                    int right = 0, int icon = -1)
    {
        return add(index, caption, Action::EntryPoint, QString::fromLatin1(target), arguments, right, icon);
    }
    // Takes no arguments: an entry that needs some sets them on the returned reference, as the
    // backup and import entries do.
    MenuEntry& own(int index, const QString& caption, const char* name, int right = 0, int icon = -1)
    {
        return add(index, caption, Action::Own, QString::fromLatin1(name), {}, right, icon);
    }
};

// A list's record window: "new" marks a new instance for each opening.
QString newRecordCommand(const char* window)
{
    // The space matters: the entry point registry strips a leading "new " before it looks a name
    // up, so "new frmClient" and "frmClient" find the same registration.
    return QStringLiteral("new ") + QString::fromLatin1(window);
}

QList<MenuEntry> buildMenuEntries()
{
    Builder b;
    // The top level uses indexes from 1000 up, in the order of the menu bar. The letter after each
    // ampersand is repeated in the prefixes of buildArrays(): "Fi&nancier" goes with "%(N)" and
    // "St&ocks" with "%(O)".
    b.in("main");
    b.submenu(1000, QStringLiteral("&Général"), "General");
    b.submenu(1001, QStringLiteral("&Initialisation"), "Init");
    b.submenu(1002, QStringLiteral("&Fichiers"), "Fic");
    b.submenu(1003, QStringLiteral("&Quotidien"), "Quot");
    b.submenu(1004, QStringLiteral("&Suivi"), "Suiv");
    b.submenu(1005, QStringLiteral("Fi&nancier"), "Financ");
    b.submenu(1006, QStringLiteral("St&ocks"), "Stock");
    b.submenu(1007, QStringLiteral("&Utilitaires"), "Util");
    b.submenu(1008, QStringLiteral("Fenêt&res"), "Fen");

    b.in("General");
    // The number after the window name is the right, here 1, and the next one the icon, here none.
    // The rights catalogue reads them back from these entries, so a right number should stand on
    // one entry only.
    b.window(0, QStringLiteral("&Dossiers"), "frmChoixSoc", 1, -1, true);
    b.own(2, QStringLiteral("&Aide"), "Aide");
    b.window(3, QStringLiteral("A pr&opos..."), "frmAProposZUVKYB", 0, -1, true);
    b.call(4, QStringLiteral("Ast&uces"), "AfficheAstuce", {false});
    // The condition is set on the reference that call() returns, before anything else is added.
    // Without a condition string an entry is not tied to any installation.
    b.call(5, QStringLiteral("Informations &CSO"), "frmInfoGenCSO.ActiveForm", {true}).condition =
        QString::fromLatin1(kCsoCondition);
    b.own(9, QStringLiteral("&Quitter"), "Quitter");
    // Index 7 is unused in this array. Gaps do no harm, because entries are sorted and compared by
    // index, never addressed by position.
    b.separators({1, 6, 8});

    b.in("Init");
    b.window(0, QStringLiteral("&Renseignements généraux"), "frmRensGaux", 5);
    b.window(1, QStringLiteral("&Droits d'accès"), "frmDroits", 6);
    b.submenu(3, QStringLiteral("&Familles"), "InitFam");
    b.list(4, QStringLiteral("&Lettres-types"), "LETTYP", QStringLiteral("frmLettreType"), "Complet", 13);
    b.list(5, QStringLiteral("&Métrés-types"), "METTYP", QStringLiteral("frmMetre"), "Complet", 15);
    b.window(7, QStringLiteral("&Taux de TVA"), "frmTvaEncais", 17);
    b.list(8, QStringLiteral("Mod&es de règlement"), "MODREG", QStringLiteral("ClsRgl"), "Complet", 18);
    b.window(10, QStringLiteral("Ru&briques salariés"), "frmRubPaye", 24);
    b.window(11, QStringLiteral("Et&ats des devis"), "frmEtatsDevis", 23);
    b.window(13, QStringLiteral("&Préférences"), "frmPreferences", 106);
    b.submenu(14, QStringLiteral("&Options"), "InitOpt");
    b.separators({2, 6, 9, 12});

    b.in("InitFam");
    // Both family lists open the same record window and differ in the list code, FAMART or FAMOUV,
    // and in the right, 7 or 10.
    b.list(0, QStringLiteral("&Articles"), "FAMART", newRecordCommand("frmFamille"), "Complet", 7);
    b.list(1, QStringLiteral("&Ouvrages"), "FAMOUV", newRecordCommand("frmFamille"), "Complet", 10);

    b.in("InitOpt");
    b.window(0, QStringLiteral("S&uppléments des fiches"), "frmRubSup0", 26);
    b.window(2, QStringLiteral("Paramétrage &Financier"), "frmPrmFinancier", 76);
    b.window(3, QStringLiteral("Paramétrage &Comptabilité"), "frmPrmCompta", 21);
    b.call(4, QStringLiteral("Paramétrage &Paye"), "frmPrmPaye.ActiveForm", {}, 22);
    b.list(6, QStringLiteral("C&odes postaux"), "CODEP", QStringLiteral("frmMenu"), "Suppression").condition =
        QString::fromLatin1(kConditionOptions);
    b.list(7, QStringLiteral("Ci&vilités"), "CIVIL", QStringLiteral("frmMenu"), "Suppression").condition =
        QString::fromLatin1(kConditionOptions);
    b.separators({1});
    // This separator is added by hand because separators() returns nothing to put a condition on.
    // It shares the condition of entries 6 and 7 below it, so that it does not stay behind alone
    // at the end of the menu when they are hidden.
    b.add(5, QString(), Action::None).condition = QString::fromLatin1(kConditionOptions);

    b.in("Fic");
    b.submenu(0, QStringLiteral("&Articles"), "FicArt");
    b.submenu(1, QStringLiteral("&Ouvrages"), "FicOuv");
    b.submenu(2, QStringLiteral("&Clients"), "FicCli");
    // Right 43, icon 3. Row 3 of the icon table names this entry in turn ("Fic", 3), so moving the
    // entry to another index means changing that row as well.
    b.list(3, QStringLiteral("&Fournisseurs/Ss-trait."), "FOURNI", newRecordCommand("frmFourni"), "Fiche", 43, 3);
    b.list(4, QStringLiteral("&Salariés"), "SALARI", newRecordCommand("frmSalarie"), "Fiche", 46, 4);
    // The same list as InitFam 1, but without a right number. Giving it 10 as well would make the
    // rights catalogue place right 10 here, because the entry read last wins.
    b.list(6, QStringLiteral("Familles d'ou&vrages"), "FAMOUV", newRecordCommand("frmFamille"), "Complet");
    b.separators({5});

    b.in("FicArt");
    b.list(0, QStringLiteral("&Mise à jour"), "ELEMART", newRecordCommand("frmElemArt"), "Fiche", 27, 0);
    // Articles and ouvrages share this target; the list code in the argument, ELEMART here and
    // ELEMOUV in FicOuv, tells them apart.
    b.call(1, QStringLiteral("Modifications gl&obales"), "new frmMAJGlobal.ActiveForm", {QStringLiteral("ELEMART")},
           30);
    b.call(2, QStringLiteral("Mise à jour des &tarifs"), "frmMAJTarifs.ActiveForm", {}, 31);

    b.in("FicOuv");
    b.list(0, QStringLiteral("&Mise à jour"), "ELEMOUV", newRecordCommand("frmElemOuv"), "Fiche", 32, 1);
    b.call(1, QStringLiteral("Modifications gl&obales"), "new frmMAJGlobal.ActiveForm", {QStringLiteral("ELEMOUV")},
           35);
    b.call(2, QStringLiteral("Mise à jour des &coefficients"), "frmMAJTarifsOuv.ActiveForm", {}, 36);
    // The right stands on the submenu, and the three entries of Ficouvcomp carry none of their
    // own. SuivMo, SuivAnaMo and UtilImp are arranged the same way.
    b.submenu(3, QStringLiteral("Modification des compo&santes"), "Ficouvcomp", 37);
    b.call(5, QStringLiteral("&Recalcul des ouvrages"), "RecalculeTousOuvrages", {}, 38);
    b.separators({4});

    b.in("Ficouvcomp");
    // One entry point serves all three entries, and the argument selects the operation: 0 adds, 1
    // replaces, 9 removes. These are not the menu indexes, so index 2 passes 9.
    b.call(0, QStringLiteral("&Ajouter"), "frmRempCompo.ActiveForm", {0});
    b.call(1, QStringLiteral("&Remplacer"), "frmRempCompo.ActiveForm", {1});
    b.call(2, QStringLiteral("&Enlever"), "frmRempCompo.ActiveForm", {9});

    b.in("FicCli");
    b.list(0, QStringLiteral("&Mise à jour"), "CLIENT", newRecordCommand("frmClient"), "Fiche", 39, 2);
    b.window(1, QStringLiteral("M&ailing"), "frmMailingClient", 42);
    // The 0 is the right, meaning none. The condition is the one that also governs Util 4, so both
    // fax entries appear and disappear together.
    b.window(2, QStringLiteral("Mailing &Fax"), "frmMailingFax", 0).condition = QString::fromLatin1(kConditionFax);

    b.in("Quot");
    b.submenu(0, QStringLiteral("&Devis"), "QuotDev");
    b.submenu(1, QStringLiteral("&Factures"), "QuotFac");
    b.submenu(2, QStringLiteral("&Commandes Fournisseurs"), "QuotCdeFou");
    b.call(3, QStringLiteral("F&actures Fournisseurs"), "new frmFactureFour.CodeAGerer", {0}, 73, 8);
    b.window(5, QStringLiteral("&Tableau de bord"), "frmTabBord", 64, 9);
    b.separators({4});

    b.in("QuotDev");
    b.call(0, QStringLiteral("&Rédaction de devis"), "new frmDFEntete.CodeAGerer", {QStringLiteral("DEVCLI"), 0}, 49, 5);
    // The first argument is 10 for printing and 9 for deleting, the second the kind of document.
    // The invoice and supplier order menus use the same pair with FACCLI and CMDFOU.
    b.call(2, QStringLiteral("&Edition des devis"), "new frmImpSupGrp.ActiveForm", {10, QStringLiteral("DEVCLI")}, 51);
    b.call(3, QStringLiteral("&Suppression des devis"), "new frmImpSupGrp.ActiveForm", {9, QStringLiteral("DEVCLI")},
           50);
    b.call(5, QStringLiteral("&Actualisation des tarifs"), "frmDevisActua.Actualisation", {}, 52);
    b.call(6, QStringLiteral("Re&mplacement de référence"), "frmDevisRempRef.Remplacement", {}, 53);
    b.call(8, QStringLiteral("Edition des pré&visions"), "frmDevisConso.Previsions", {}, 54);
    b.call(9, QStringLiteral("&Bon de commande CSO"), "frmBonComCSO.Previsions", {}, 110, 25).condition =
        QString::fromLatin1(kCsoOrderCondition);
    b.submenu(11, QStringLiteral("&Transfert de devis"), "QuotDevTrans", 109);
    b.separators({1, 4, 7, 10});

    b.in("QuotDevTrans");
    // The argument runs against the menu order: import, at index 0, passes 2 and export, at index
    // 1, passes 1.
    b.call(0, QStringLiteral("&Importer"), "frmDevisTransfert.ActiveForm", {2});
    b.call(1, QStringLiteral("&Exporter"), "frmDevisTransfert.ActiveForm", {1});

    b.in("QuotFac");
    b.call(0, QStringLiteral("&Rédaction de facture"), "new frmDFEntete.CodeAGerer", {QStringLiteral("FACCLI"), 0}, 56,
           6);
    b.call(2, QStringLiteral("&Edition des factures"), "new frmImpSupGrp.ActiveForm", {10, QStringLiteral("FACCLI")},
           58);
    b.call(3, QStringLiteral("&Suppression des factures"), "new frmImpSupGrp.ActiveForm",
           {9, QStringLiteral("FACCLI")}, 57);
    b.separators({1});

    b.in("QuotCdeFou");
    b.call(0, QStringLiteral("&Rédaction de commande"), "new frmCdeFour.CodeAGerer", {0}, 60, 7);
    b.call(2, QStringLiteral("&Edition des commandes"), "new frmImpSupGrp.ActiveForm", {10, QStringLiteral("CMDFOU")},
           62);
    b.call(3, QStringLiteral("&Suppression des commandes"), "new frmImpSupGrp.ActiveForm",
           {9, QStringLiteral("CMDFOU")}, 61);
    b.window(5, QStringLiteral("&Commandes automatiques"), "frmCdeAuto", 63);
    b.separators({1, 4});

    b.in("Suiv");
    b.call(0, QStringLiteral("&Suivi des consommations"), "new frmSuiviConso.CodeAGerer", {0}, 65, 10);
    b.submenu(1, QStringLiteral("S&uivi de la main d'oeuvre"), "SuivMo", 66, 11);
    b.window(3, QStringLiteral("Analyse des &consommations"), "frmAnaConso", 67);
    b.submenu(4, QStringLiteral("Analyse de la &main d'oeuvre"), "SuivAnaMo", 68);
    b.window(5, QStringLiteral("Analyse de la &rentabilité"), "frmAnaRentabilite", 69, 12);
    b.call(7, QStringLiteral("&Transfert en paye"), "frmSuiviTransfert.ActiveForm", {}, 70);
    // Both statistics entries use one target; true stands for the sites and false for the clients.
    b.call(9, QStringLiteral("Statistiques C&hantiers"), "new frmStatistiques.ActiveForm", {true}, 71);
    b.call(10, QStringLiteral("St&atistiques Clients"), "new frmStatistiques.ActiveForm", {false}, 72);
    b.separators({2, 6, 8});

    b.in("SuivMo");
    // The argument picks the view, SUIVI by site or SALARI by employee. The analysis entries of
    // SuivAnaMo pass the same two codes.
    b.call(0, QStringLiteral("Suivi par &chantier"), "frmSuiviMO.ActiveScroll", {QStringLiteral("SUIVI")});
    b.call(1, QStringLiteral("Suivi par &salarié"), "frmSuiviMO.ActiveScroll", {QStringLiteral("SALARI")});

    b.in("SuivAnaMo");
    b.call(0, QStringLiteral("Analyse par &chantier"), "frmAnaMo.ActiveForm", {QStringLiteral("SUIVI")});
    b.call(1, QStringLiteral("Analyse par &salarié"), "frmAnaMo.ActiveForm", {QStringLiteral("SALARI")});

    b.in("Financ");
    b.call(0, QStringLiteral("Accès à ZUVKYB &Financier"), "LanceFinancier", {true}, 77, 13);
    b.call(1, QStringLiteral("Accès à ZUVKYB &Comptabilité"), "LanceCompta", {true}, 78, 14);
    b.submenu(3, QStringLiteral("&Edition des journaux"), "FinancJour");
    b.window(4, QStringLiteral("&Transfert en comptabilité"), "frmTransfertCpt", 82);
    b.call(6, QStringLiteral("E&dition de la TVA sur encaissement / décaissement"), "FrmEditTVA.ActiveForm", {}, 83);
    b.separators({2, 5});

    b.in("FinancJour");
    b.window(0, QStringLiteral("Journal des &devis"), "frmJODevis", 79);
    b.window(1, QStringLiteral("Journal des &achats"), "frmJOAchats", 80);
    b.window(2, QStringLiteral("Journal des &ventes"), "frmJOVentes", 81);

    b.in("Stock");
    b.list(0, QStringLiteral("&Entrées / Sorties"), "MVTSTO", QStringLiteral("frmGestMvtStock"), "Complet", 84, 15);
    b.list(1, QStringLiteral("&Inventaire"), "INVENT", QStringLiteral("frmInventaire"), "", 87, 16);
    b.window(3, QStringLiteral("&Réapprovisionnement"), "frmAppro", 89);
    b.separators({2});

    b.in("Util");
    b.own(0, QStringLiteral("&Paramétrage Editions"), "ParametrageEditions", 90);
    b.call(1, QStringLiteral("&Editions archivées"), "OuvreEditionArchivee", {}, 91);
    b.window(3, QStringLiteral("Paramétrage &Imprimantes"), "frmImprimante", 92, 22, true);
    b.window(4, QStringLiteral("Gestion &Télécopie"), "frmFax", 93).condition = QString::fromLatin1(kConditionFax);
    b.submenu(6, QStringLiteral("&Sauvegarde-Restauration"), "UtilSauv");
    b.call(7, QStringLiteral("&Réorganisation Fichiers"), "frmUtiReorg.Reorganisation", {false}, 97);
    b.submenu(9, QStringLiteral("I&mport"), "UtilImp", 98);
    b.submenu(10, QStringLiteral("Interface &Bibliothèques"), "UtilInt");
    b.own(11, QStringLiteral("&Négociant"), "Negociant");
    b.window(12, QStringLiteral("&Copie de dossier"), "frmCopyData", 101);
    b.window(14, QStringLiteral("E&xport"), "FrmExport", 107);
    b.window(16, QStringLiteral("P&urges"), "frmPurges", 102);
    b.separators({2, 5, 8, 13, 15});

    // Backup windows: the right is checked, the window waited for, the work ended.
    b.in("UtilSauv");
    // Backup and restore share one action name, so the argument is what separates them. It is the
    // text "1" or "2", not a number, whereas the import entries below pass integers.
    b.own(0, QStringLiteral("&Sauvegarde"), "FrmSauveResto2", 94, 18).arguments = {QStringLiteral("1")};
    b.own(1, QStringLiteral("&Restauration"), "FrmSauveResto2", 95).arguments = {QStringLiteral("2")};
    b.own(2, QStringLiteral("&Méthodes"), "MethodeSauve", 96);
    b.own(3, QStringLiteral("&Planning des sauvegardes"), "FrmPlanning", 25);

    b.in("UtilImp");
    // The type is what the import action receives, and it is independent of the index: supplier
    // prices stand at index 1 but pass 7, clients at index 6 but pass 3. Indexes 2 and 5 are left
    // free for the separators. The captions are read as UTF-8 because one of them has an accent.
    const struct {
        int index;
        const char* caption;
        int type;
    } imports[] = {{0, "&Articles", 1},      {1, "&Tarifs Fournisseurs", 7}, {3, "&Ouvrages", 2},
                   {4, "Com&posantes", 6},   {6, "&Clients", 3},             {7, "&Fournisseurs", 4},
                   {8, "&Salariés", 5}};
    for (const auto& i : imports)
        b.own(i.index, QString::fromUtf8(i.caption), "Import").arguments = {i.type};
    b.separators({2, 5});

    b.in("UtilInt");
    // These windows carry no right here. windowRights() lists them by name instead, with right 100
    // for the frmInter windows, including the one under Batiprix, and 105 for frmCmdeBatiprix.
    b.window(0, QStringLiteral("&Gible (CAPEB)"), "frmInterGIBLE");
    b.submenu(1, QStringLiteral("&Batiprix"), "UtilIntBat");
    b.window(2, QStringLiteral("Bati&thèque"), "frmInterBatitheque");
    b.window(3, QStringLiteral("&Anabase (FFB)"), "frmInterAnabase");
    b.window(4, QStringLiteral("BP&C (BAT Info)"), "frmInterBPC");
    b.window(5, QStringLiteral("Tessavore/Techniques &Nouvelles"), "frmInterQuirbal700");
    b.window(7, QStringLiteral("&Placoplatre"), "frmInterPlacoplatre");
    b.window(8, QStringLiteral("&SONEPAR Sud-Est"), "frmInterCle");
    b.window(10, QStringLiteral("G&rossistes"), "frmInterGrossistes");
    b.separators({6, 9});

    b.in("UtilIntBat");
    b.window(0, QStringLiteral("&Bon de Commande"), "frmCmdeBatiprix");
    b.window(1, QStringLiteral("&Interface"), "frmInterBatiprix");

    b.in("Fen");
    // The whole array consists of own actions and has an empty prefix in buildArrays(), so
    // returnSequence() gives an empty string for its entries.
    b.own(0, QStringLiteral("&Barre d'icônes"), "BarreIcones");
    b.own(2, QStringLiteral("&Cascade"), "Cascade");
    b.own(3, QStringLiteral("Mosaïque &horizontale"), "MosaiqueHorizontale");
    b.own(4, QStringLiteral("Mosaïque &verticale"), "MosaiqueVerticale");
    b.own(5, QStringLiteral("Fermer &tout"), "FermerTout");
    b.separators({1});

    return b.entries;
}

QList<MenuArray> buildArrays()
{
    // Each row gives the array's name, its key prefix, and the parent array and index of the entry
    // that opens it. The prefix follows the ampersand letters down the path: UtilIntBat is reached
    // by "&Utilitaires", "&Bibliothèques" and "&Batiprix", hence "%(U)BB". Changing one of those
    // letters in a caption means changing it here, in the row itself and in the rows below it.
    // "main" has no parent and no prefix.
    const struct {
        const char* name;
        const char* prefix;
        const char* parent;
        int index;
    } arrays[] = {
        {"main", "", "", -1},
        {"General", "%(G)", "main", 1000},      {"Init", "%(I)", "main", 1001},
        {"InitFam", "%(I)F", "Init", 3},        {"InitOpt", "%(I)O", "Init", 14},
        {"Fic", "%(F)", "main", 1002},          {"FicArt", "%(F)A", "Fic", 0},
        {"FicOuv", "%(F)O", "Fic", 1},          {"Ficouvcomp", "%(F)OS", "FicOuv", 3},
        {"FicCli", "%(F)C", "Fic", 2},          {"Quot", "%(Q)", "main", 1003},
        {"QuotDev", "%(Q)D", "Quot", 0},        {"QuotDevTrans", "%(Q)DT", "QuotDev", 11},
        {"QuotFac", "%(Q)F", "Quot", 1},        {"QuotCdeFou", "%(Q)C", "Quot", 2},
        {"Suiv", "%(S)", "main", 1004},         {"SuivMo", "%(S)U", "Suiv", 1},
        {"SuivAnaMo", "%(S)M", "Suiv", 4},      {"Financ", "%(N)", "main", 1005},
        {"FinancJour", "%(N)E", "Financ", 3},   {"Stock", "%(O)", "main", 1006},
        {"Util", "%(U)", "main", 1007},         {"UtilSauv", "%(U)S", "Util", 6},
        {"UtilImp", "%(U)M", "Util", 9},        {"UtilInt", "%(U)B", "Util", 10},
        {"UtilIntBat", "%(U)BB", "UtilInt", 1}, {"Fen", "", "main", 1008},
    };
    QList<MenuArray> list;
    for (const auto& a : arrays)
        list << MenuArray{QString::fromLatin1(a.name), QString::fromLatin1(a.prefix), QString::fromLatin1(a.parent),
                          a.index};
    return list;
}

} // namespace

const QList<MenuArray>& menuArrays()
{
    static const QList<MenuArray> arrays = buildArrays();
    return arrays;
}

const QList<MenuEntry>& menuEntries()
{
    // Built by the first caller and never changed afterwards, so pointers to its elements stay
    // valid until the program ends. Copying the list and keeping pointers into a temporary copy
    // would lose that guarantee.
    static const QList<MenuEntry> entries = buildMenuEntries();
    return entries;
}

// Returns null for an unknown name, so callers must test the result. The comparison is
// case-sensitive: "Ficouvcomp" is found, "FicOuvComp" is not.
const MenuArray* findArray(const QString& name)
{
    for (const MenuArray& a : menuArrays())
        if (a.name == name)
            return &a;
    return nullptr;
}

// Finds separators too, since they are entries with an index of their own; null means that the
// array has no such index. If an index were used twice in one array, the first one added would
// win.
const MenuEntry* findEntry(const QString& array, int index)
{
    for (const MenuEntry& e : menuEntries())
        if (e.array == array && e.index == index)
            return &e;
    return nullptr;
}

// An unknown array gives an empty list, not an error. The list belongs to the caller, but the
// entries it points to remain those of menuEntries() and must not be deleted.
QList<const MenuEntry*> entriesOf(const QString& array)
{
    QList<const MenuEntry*> list;
    for (const MenuEntry& e : menuEntries())
        if (e.array == array)
            list << &e;
    // Needed because separators are added after the entries they divide. General is built as 0, 2,
    // 3, 4, 5, 9, 1, 6, 8 and comes out as 0, 1, 2, 3, 4, 5, 6, 8, 9. returnSequence() stops at
    // the first index that is not smaller, so it relies on this order.
    std::sort(list.begin(), list.end(), [](const MenuEntry* a, const MenuEntry* b) { return a->index < b->index; });
    return list;
}

} // namespace menus
