/*
 * Turns a list type code and a display mode into a filled DefListe: buttons text, selection and
 * layout flags, table, default SELECT, help number and title. listDefinition puts the code in
 * capitals, lets modeOf and recordButtons choose the buttons, then hands the half-filled structure
 * to applyType. That order matters, because some types append to the buttons of the mode while
 * others replace them. Comparisons with codes are case-sensitive and rely on the capitals made at
 * the start. An unknown code raises no error: it gives a definition whose table and SQL are empty.
 */
#include "lists/sql/ListDefinition.h"

#include <QStringList>

namespace lists {

namespace {

// Button texts are entries parted by semicolons. This entry has no leading semicolon because it
// opens the text, whereas kFamily starts with one so that it can be appended as it is.
const QString kClose = QStringLiteral("0,&Fermer,Ech,27,2");
const QString kFamily = QStringLiteral(";13,F&amille,F4,115,0:2000");

// The comparison is exact, case included, so the text passed in must already be in capitals:
// "famart" would match nothing.
bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// Filled by modeOf. The flags have no default values, so they must not be read before modeOf has
// returned true.
struct Mode {
    bool multi;
    bool horizontal;
    QString buttons;
    // Only a permission: listDefinition adds the family button when this is true and the type is
    // one of the six ELEMART and ELEMOUV variants. Modes that write that button into their own
    // text leave it false, so it does not appear twice.
    bool familyRule;
};

// The record buttons of the modes "Fiche" and "Complet".
QString recordButtons(const QString& mode, const QString& code)
{
    // Each part starts with a semicolon, so any choice of them joins without a separator. The
    // first one follows the semicolon added by modeOf, which gives
    // "0,&Fermer,Ech,27,2;;1,&Créer,Ins,45,13".
    const QStringList parts = {QStringLiteral(";1,&Créer,Ins,45,13"), QStringLiteral(";2,&Modifier,Ent,13,14"),
                               QStringLiteral(";3,&Suppr.,Sup,46,15"), QStringLiteral(";4,&Imprimer,F3,114,3"),
                               QStringLiteral(";5,C&opier,F5,116,16")};
    const QString all = parts.join(QString());
    // modeOf calls this for FICHE and COMPLET only, with the mode in capitals; whatever is not
    // FICHE is treated as COMPLET further down.
    if (mode == QLatin1String("FICHE")) {
        // kFamily brings its own semicolon, so the extra one yields ";;13,F&amille" and the next
        // two yield ";;10,Fourniture". These type entries are added whatever the caller's
        // condition, unlike those of listDefinition.
        if (code == QLatin1String("ELEMART"))
            return all + QStringLiteral(";") + kFamily + QStringLiteral(";") + QStringLiteral(";10,Fourniture,0;11,M.O.,0;12,Matériels,0");
        if (code == QLatin1String("ELEMOUV"))
            return all + QStringLiteral(";") + kFamily + QStringLiteral(";");
        return all;
    }
    if (code == QLatin1String("FAMOUV"))
        return all;
    // For LETTYP this gives create, modify and delete, then copy without print, hence the numbers
    // 1, 2, 3 and 5. SUIVI stops at 1, 2, 3, and a code such as DEVIS gets 1 to 5. A gap in the
    // numbers is normal, as each button keeps its own.
    QString b = parts[0] + parts[1] + parts[2];
    if (code != QLatin1String("SUIVI")) {
        if (code != QLatin1String("LETTYP") && code != QLatin1String("METTYP"))
            b += parts[3];
        b += parts[4];
    }
    return b;
}

// Finds the mode by its name in capitals and fills m. Any non-empty text gives true, so false
// means only that the mode was empty, and m is then left untouched.
bool modeOf(const QString& mode, const QString& code, bool parentIsList, Mode& m)
{
    const QString u = mode.toUpper();
    // Returns true each time, so that a branch can fill m and leave in one statement.
    auto set = [&](bool multi, bool horizontal, const QString& buttons, bool family) {
        m = Mode{multi, horizontal, buttons, family};
        return true;
    };
    if (u == QLatin1String("INFO"))
        return set(false, true, kClose + QStringLiteral(";1,&Imprimer,F3,114,3"), true);
    if (u == QLatin1String("IMPRIMER"))
        return set(true, true, kClose + QStringLiteral(";1,&Imprimer,F3,114,3"), true);
    if (u == QLatin1String("UNIQUE"))
        return set(false, true, QStringLiteral("0,&Valider,Ent,13,1"), true);
    if (u == QLatin1String("SELECTION"))
        return set(true, true, kClose + QStringLiteral(";1,&Valider,F2,113,1"), true);
    // Entry 0 is the validating one here and closing gets 1, the reverse of SIMPLE or SELECTION.
    // The number alone therefore does not tell which button it is; the mode is needed too.
    if (u == QLatin1String("RECHERCHE"))
        return set(false, true, QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1"), true);
    if (u == QLatin1String("OUVRIR"))
        return set(false, true, kClose + QStringLiteral(";1,&Ouvrir,Ent,13,1"), false);
    if (u == QLatin1String("SIMPLE"))
        return set(false, true, kClose + QStringLiteral(";1,&Valider,Ent,13,1"), true);
    // The type code influences the buttons of these two modes alone. Where the family button
    // applies, recordButtons has already added it, hence false for the family rule.
    if (u == QLatin1String("COMPLET") || u == QLatin1String("FICHE"))
        return set(true, false, kClose + QStringLiteral(";") + recordButtons(u, code), false);
    if (u == QLatin1String("COMPOOUVR"))
        return set(true, false, kClose + QStringLiteral(";1,&Valider,F2,113,1;;13,F&amille,F4,115,0:2000;;2,&Concernés,0"), false);
    if (u == QLatin1String("CDESUIVI"))
        return set(true, true, kClose + QStringLiteral(";1,&Valider,Ent,13,1;;2,&Ss-Traitance,1,"), false);
    if (u == QLatin1String("PRESENT"))
        return set(true, false, QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1"), false);
    if (u == QLatin1String("SUIVICONSO"))
        return set(true, false,
                   QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1;;13,F&amille,F4,115,0:2000;;10,Fourniture,0;12,Matériels,0"),
                   false);
    // Validation sits on F2, which leaves Ent free for the Appliquer button added when the caller
    // is a list. The double names get one more button, for the family named second: FAMARTFAMOUV
    // receives "Fam. Ouvr.".
    if (isOneOf(u, {"FAMART", "FAMOUV", "FAMARTFAMOUV", "FAMOUVFAMART"})) {
        QString b = QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,F2,113,1");
        if (parentIsList)
            b += QStringLiteral(";3,&Appliquer,Ent,13,1");
        if (u == QLatin1String("FAMARTFAMOUV"))
            b += QStringLiteral(";2,&Fam. Ouvr.,F3,114");
        else if (u == QLatin1String("FAMOUVFAMART"))
            b += QStringLiteral(";2,&Fam. Art.,F3,114");
        return set(false, true, b, false);
    }
    if (u == QLatin1String("SUPPRESSION"))
        return set(true, false, kClose + QStringLiteral(";;3,&Suppr.,Sup,46,15"), false);
    // Any other text is taken as the buttons themselves. It is used as received, not in capitals,
    // so "0,&Fermer,Ech,27,2" arrives with its labels intact. A name that matches no branch above
    // also ends here and becomes the buttons text.
    if (!mode.isEmpty())
        return set(true, true, mode, false);
    return false;
}

// Overwrites the help number and the simple flag at each call, with 0 and false when they are
// omitted, so a branch that needs another value must set it afterwards. Buttons and layout are
// left alone.
void setType(DefListe& d, const QString& table, const QString& sql, int help = 0, bool simple = false)
{
    d.table = table;
    d.sqlDefaut = sql;
    d.helpContext = help;
    d.simple = simple;
}

// The settings of the list type code.
void applyType(DefListe& d, const QString& code, bool emptyMode)
{
    // Shared by TRANSDEV and TRANSFAC, which put it in place of whatever buttons the mode gave.
    const QString transfer = QStringLiteral("0,&Fermer,Ech,27,2;1,&Transférer,Ent,13,1");
    // One branch at most runs. A code found nowhere falls through the whole chain and leaves the
    // definition as the mode made it.
    if (code == QLatin1String("CIVIL"))
        setType(d, QStringLiteral("Civilite"), QStringLiteral("SELECT Civilite.Libelle FROM [Civilite] ORDER BY Civilite.Libelle"), 0, true);
    else if (code == QLatin1String("CODEP"))
        setType(d, QStringLiteral("Cedex"), QStringLiteral("SELECT Cedex.CP, Cedex.Ville FROM [Cedex] ORDER BY Cedex.CP"), 0, true);
    else if (code == QLatin1String("MODREG"))
        setType(d, QStringLiteral("FinancModeReg"),
                QStringLiteral("SELECT FinancModeReg.Code, FinancModeReg.Libelle FROM FinancModeReg ORDER BY FinancModeReg.Libelle"), 14, true);
    else if (code == QLatin1String("FAMART"))
        setType(d, QStringLiteral("FamilleArticle"),
                QStringLiteral("SELECT FamilleArticle.Code, FamilleArticle.Libelle FROM FamilleArticle ORDER BY FamilleArticle.Libelle"), 687, true);
    else if (code == QLatin1String("GROS")) {
        setType(d, QStringLiteral("Grossiste"),
                QStringLiteral("SELECT Grossiste.Type, Grossiste.Famille, Grossiste.Remise FROM Grossiste ORDER BY Famille"), 0,
                true);
        // Only some types set a title; for the others the field stays empty.
        d.titre = QStringLiteral("Remises des grossistes");
    }
    else if (code == QLatin1String("FAMOUV"))
        setType(d, QStringLiteral("FamilleOuvrage"),
                QStringLiteral("SELECT FamilleOuvrage.Code, FamilleOuvrage.Libelle FROM FamilleOuvrage ORDER BY FamilleOuvrage.Libelle"), 688, true);
    else if (isOneOf(code, {"LETTYP", "LETDF"}))
        setType(d, QStringLiteral("LettreType"),
                QStringLiteral("SELECT LettreType.Code, LettreType.Libelle FROM LettreType ORDER BY Left$(LettreType.Libelle, 50)"), 689, true);
    else if (isOneOf(code, {"METTYP", "METDF"}))
        setType(d, QStringLiteral("MetreType"),
                QStringLiteral("SELECT MetreType.Code, MetreType.Libelle FROM MetreType ORDER BY MetreType.Libelle"), 806, true);
    else if (isOneOf(code, {"ELEMART", "RECHART", "ELEMARTDF"})) {
        // The three codes share table, SELECT and the help number 585, which ELEMARTDF then
        // changes.
        setType(d, QStringLiteral("ElementArt"),
                QStringLiteral("SELECT ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PA, ElementArt.PR, ElementArt.PV FROM ElementArt ORDER BY ElementArt.Libelle"),
                585);
        if (code == QLatin1String("ELEMARTDF")) {
            // Appended, so the buttons of the mode must already be in place. With SELECTION and no
            // main condition, the text ends in
            // ";;10,Fourniture,0;11,M.O.,0;12,Matériels,0;;9,&Permanente,0".
            d.boutons += QStringLiteral(";;9,&Permanente,0");
            d.reuseWithoutAsking = true;
            d.largBouton = 77;
            // Has to follow setType, which has just stored 585 in the same field.
            d.helpContext = 872;
        }
    } else if (isOneOf(code, {"ELEMOUV", "RECHOUV", "ELEMOUVDF"})) {
        setType(d, QStringLiteral("ElementOuv"),
                QStringLiteral("SELECT ElementOuv.Code, ElementOuv.Libelle, ElementOuv.LibelleTec FROM ElementOuv ORDER BY ElementOuv.Libelle"), 24);
        // The same additions as for ELEMARTDF; here 872 takes the place of 24.
        if (code == QLatin1String("ELEMOUVDF")) {
            d.boutons += QStringLiteral(";;9,&Permanente,0");
            d.reuseWithoutAsking = true;
            d.largBouton = 77;
            d.helpContext = 872;
        }
    } else if (code == QLatin1String("ELEMPA"))
        setType(d, QStringLiteral("ElementPrixAchat"),
                QStringLiteral("SELECT ElementPrixAchat.CodeElem, ElementPrixAchat.NumPA, ElementPrixAchat.CodeFour, Fournisseur.Nom, "
                               "ElementPrixAchat.PAPublic, ElementPrixAchat.RemiseFour, ElementPrixAchat.PANet  FROM ElementPrixAchat  "
                               "LEFT JOIN Fournisseur ON ElementPrixAchat.CodeFour = Fournisseur.Code ORDER BY Fournisseur.Nom"));
    else if (isOneOf(code, {"CLIENT", "MAILING"}))
        setType(d, QStringLiteral("Client"),
                QStringLiteral("Select Client.Code, Client.Nom, Client.Adr, Client.SuiteAdr, Client.CP, Client.Ville, Client.Tel, Client.Fax FROM Client ORDER BY Client.Nom"),
                code == QLatin1String("CLIENT") ? 31 : 0);
    else if (code == QLatin1String("FOURNI")) {
        setType(d, QStringLiteral("Fournisseur"),
                QStringLiteral("SELECT Fournisseur.Code, Fournisseur.Nom, Fournisseur.CP, Fournisseur.Ville, Fournisseur.Tel, Fournisseur.Fax, "
                               "Fournisseur.Interloc, Fournisseur.CA, Fournisseur.Solde FROM Fournisseur ORDER BY Fournisseur.Nom"),
                33);
        d.titre = QStringLiteral("Fournisseurs/Sous-traitants");
    } else if (code == QLatin1String("SALARI"))
        setType(d, QStringLiteral("Salarie"),
                QStringLiteral("SELECT Salarie.Code, Salarie.Nom, Salarie.Adr, Salarie.SuiteAdr, Salarie.CP, Salarie.Ville, Salarie.Tel, Salarie.Note FROM Salarie ORDER BY Salarie.Nom"),
                34);
    else if (code == QLatin1String("DEVIS")) {
        setType(d, QStringLiteral("Devis"), QStringLiteral("SELECT Devis.Code, Devis.Date, Devis.Nom, Devis.Sujet, Devis.Etat FROM Devis ORDER BY Devis.Code"));
        // Without a mode the buttons text is still empty, so the type supplies a set of its own,
        // which has no create button. With a mode, the buttons and layout already chosen are kept.
        if (emptyMode) {
            d.boutons = QStringLiteral("0,&Fermer,Ech,27,2;;2,&Modifier,Ent,13,14;3,&Suppr.,Sup,46,15;4,&Imprimer,F3,114,3;5,C&opier,F5,116,16");
            d.multiSelect = true;
            d.boutonsHoriz = false;
        }
    } else if (code == QLatin1String("TRANSDEV")) {
        setType(d, QStringLiteral("Devis"), QStringLiteral("SELECT Devis.Code, Devis.Date, Devis.Nom, Devis.Sujet, Devis.Etat FROM Devis ORDER BY Devis.Code"));
        // Assigned, not appended: the mode's buttons, selection and layout are all discarded, so
        // TRANSDEV has the same ones in every mode.
        d.boutons = transfer;
        d.multiSelect = false;
        d.boutonsHoriz = true;
        d.reuseWithoutAsking = true;
        d.titre = QStringLiteral("Devis : Transfert en facture");
    } else if (code == QLatin1String("TRANSFAC")) {
        // Lists invoices without the Avoir column that FACCLI shows, and fixes buttons and layout
        // in the way TRANSDEV does.
        setType(d, QStringLiteral("Facture"), QStringLiteral("SELECT Facture.Code, Facture.Date, Facture.Nom, Facture.Sujet FROM Facture ORDER BY Facture.Code"));
        d.boutons = transfer;
        d.multiSelect = false;
        d.boutonsHoriz = true;
        d.reuseWithoutAsking = true;
        d.titre = QStringLiteral("Facture : Transfert en situation");
    } else if (code == QLatin1String("TRSDEVCLI")) {
        setType(d, QStringLiteral("Client"), QStringLiteral("SELECT Client.Code, Client.Nom, Client.CP, Client.Ville FROM Client ORDER BY Client.Nom"));
        // Another fixed set that overrides the mode, this time with a creation entry and without
        // the horizontal layout of the two transfers.
        d.boutons = QStringLiteral("0,&Annuler,Ech,27,2;1,&Valider,F2,113,1;;2,&Créer,Ins,45,13");
        d.multiSelect = false;
        d.boutonsHoriz = false;
        d.reuseWithoutAsking = true;
    } else if (code == QLatin1String("FACCLI")) {
        setType(d, QStringLiteral("Facture"),
                QStringLiteral("SELECT Facture.Code, Facture.Date, Facture.Nom, Facture.Sujet, Facture.Avoir FROM Facture ORDER BY Facture.Code"));
        d.titre = QStringLiteral("Factures");
    } else if (code == QLatin1String("CMDFOU"))
        setType(d, QStringLiteral("CmdFou"),
                QStringLiteral("SELECT CmdFou.Code, CmdFou.CodeFou, CmdFou.DateCmd, CmdFou.AdrLivr, CmdFou.SuiteAdrLivr, CmdFou.CPLivr, CmdFou.VilleLivr, "
                               "CmdFou.Info, CmdFou.InfoSuite FROM CmdFou ORDER BY CmdFou.Code"));
    else if (code == QLatin1String("FACFOU")) {
        // The list's table is FactureFour, and only the name comes from Fournisseur. The LEFT JOIN
        // keeps an invoice whose supplier code has no match; its name is then Null.
        setType(d, QStringLiteral("FactureFour"),
                QStringLiteral("SELECT FactureFour.Code, Fournisseur.Nom, FactureFour.Date, FactureFour.Info, FactureFour.InfoSuite FROM FactureFour "
                               "LEFT JOIN Fournisseur ON Fournisseur.Code=FactureFour.CodeFou ORDER BY FactureFour.Code"));
        d.titre = QStringLiteral("Factures Fournisseurs");
    } else if (code == QLatin1String("SUIVI")) {
        setType(d, QStringLiteral("Suivi"),
                QStringLiteral("SELECT Suivi.Code, Suivi.Libelle, Client.Nom, Suivi.DateCreation, Suivi.DateMaj FROM Suivi LEFT JOIN Client ON "
                               "Suivi.CodeClient=Client.Code ORDER BY Suivi.Libelle"),
                926);
        d.reuseWithoutAsking = true;
    } else if (code == QLatin1String("SUIVITR"))
        setType(d, QStringLiteral("SuiviTranche"),
                QStringLiteral("SELECT SuiviTranche.Code, SuiviTranche.Nom FROM SuiviTranche ORDER BY SuiviTranche.CodeSuivi, SuiviTranche.CodeSupport, SuiviTranche.Ordre"));
    else if (code == QLatin1String("MVTSTO")) {
        // May come before setType, which does not touch the buttons. With INFO the text becomes
        // "0,&Fermer,Ech,27,2;1,&Imprimer,F3,114,3;;6,&Entrées,1;7,So&rties,1".
        d.boutons += QStringLiteral(";;6,&Entrées,1;7,So&rties,1");
        setType(d, QStringLiteral("ElementMvtStock"),
                QStringLiteral("SELECT ElementMvtStock.NumLig, ElementMvtStock.TypeMvt, ElementMvtStock.Date, ElementMvtStock.CodeElem, ElementArt.Libelle, "
                               "ElementMvtStock.Quantite, ElementMvtStock.PA, ElementMvtStock.Info FROM ElementMvtStock LEFT JOIN ElementArt ON "
                               "ElementArt.Code=ElementMvtStock.CodeElem ORDER BY ElementMvtStock.Date"),
                73);
        d.reuseWithoutAsking = true;
    } else if (code == QLatin1String("INVENT")) {
        // The LEFT JOIN keeps articles that have no ElementStock row; their computed quantity is
        // Null, since the subtraction then works on Null. With QttAppro 12 and QttConso 5 the
        // column gives 7.
        setType(d, QStringLiteral("ElementArt"),
                QStringLiteral("SELECT ElementArt.Code, ElementArt.Libelle, ElementStock.QttAppro, ElementStock.QttConso, "
                               "(ElementStock.QttAppro-ElementStock.QttConso) as [Quantité Stock], ElementStock.SeuilSecu, ElementStock.QteNormale, "
                               "ElementStock.PAMP FROM ElementArt LEFT JOIN ElementStock ON ElementArt.Code=ElementStock.CodeElem WHERE "
                               "ElementArt.Type <> 'M' ORDER BY ElementArt.Libelle"),
                74);
        // Replaces the mode's buttons, and the numbers differ from the record buttons: Modifier is
        // 1 here and 2 there, Imprimer 2 here and 4 there.
        d.boutons = QStringLiteral("0,&Fermer,Ech,27,2;1,&Modifier,Ent,13,14;2,&Imprimer,F3,114,3");
        d.multiSelect = true;
        d.boutonsHoriz = true;
        d.titre = QStringLiteral("Inventaire");
        d.reuseWithoutAsking = true;
    } else if (code == QLatin1String("PAYE")) {
        // PAYE and PAYEEURO end up with the same title but read different tables and columns, so
        // the title does not tell them apart.
        setType(d, QStringLiteral("RubJournal"),
                QStringLiteral("SELECT RubJournal.Code, RubJournal.Libelle, RubJournal.Affectation, RubJournal.Repartition FROM RubJournal ORDER BY RubJournal.Libelle"),
                0, true);
        d.titre = QStringLiteral("Rubriques de paye");
    } else if (code == QLatin1String("PAYEEURO")) {
        setType(d, QStringLiteral("Rubrique"),
                QStringLiteral("SELECT Rubrique.Code, Rubrique.Nom, Rubrique.Type, Rubrique.Caisse FROM Rubrique ORDER BY Rubrique.Nom"), 0, true);
        d.titre = QStringLiteral("Rubriques de paye");
    } else if (code == QLatin1String("IMPORT")) {
        setType(d, QStringLiteral("ImportDef"), QStringLiteral("SELECT ImportDef.Code, ImportDef.Libelle FROM ImportDef ORDER BY ImportDef.Libelle"), 693);
        // Replaces the mode's buttons. Number 4 copies here, whereas it prints in the record
        // buttons.
        d.boutons = QStringLiteral("0,&Fermer,Ech,27,2;;1,&Créer,Ins,45,13;2,&Modifier,Ent,13,14;3,&Suppr.,Sup,46,15;;4,C&opier,F5,116,16");
        d.multiSelect = true;
        d.boutonsHoriz = false;
    } else if (code == QLatin1String("IMPCOR"))
        setType(d, QStringLiteral("ImportCorresp"),
                QStringLiteral("SELECT ImportCorresp.Code, ImportCorresp.Ordre, ImportCorresp.DonneeBrute, ImportCorresp.Correspondance FROM ImportCorresp "
                               "ORDER BY ImportCorresp.Code, ImportCorresp.Ordre, ImportCorresp.DonneeBrute"));
}

} // namespace

// Kept by hand beside applyType: a code added there must be added here too, or callers of this
// list will not see it. EXPORT is in neither of them.
QStringList listTypeCodes()
{
    return {QStringLiteral("CIVIL"),   QStringLiteral("CODEP"),     QStringLiteral("MODREG"),   QStringLiteral("FAMART"),
            QStringLiteral("FAMOUV"),  QStringLiteral("LETTYP"),    QStringLiteral("LETDF"),    QStringLiteral("METTYP"),
            QStringLiteral("METDF"),   QStringLiteral("ELEMART"),   QStringLiteral("RECHART"),  QStringLiteral("ELEMARTDF"),
            QStringLiteral("ELEMOUV"), QStringLiteral("RECHOUV"),   QStringLiteral("ELEMOUVDF"), QStringLiteral("ELEMPA"),
            QStringLiteral("CLIENT"),  QStringLiteral("MAILING"),   QStringLiteral("FOURNI"),   QStringLiteral("SALARI"),
            QStringLiteral("DEVIS"),   QStringLiteral("TRANSDEV"),  QStringLiteral("TRANSFAC"), QStringLiteral("TRSDEVCLI"),
            QStringLiteral("FACCLI"),  QStringLiteral("CMDFOU"),    QStringLiteral("FACFOU"),   QStringLiteral("SUIVI"),
            QStringLiteral("SUIVITR"), QStringLiteral("MVTSTO"),    QStringLiteral("INVENT"),   QStringLiteral("PAYE"),
            QStringLiteral("PAYEEURO"), QStringLiteral("IMPORT"),   QStringLiteral("IMPCOR"),
            QStringLiteral("GROS")};
}

// For "devis" with an empty mode, the code becomes DEVIS, the mode step is skipped, applyType
// supplies the buttons, and the help number ends as 699.
DefListe listDefinition(const QString& typeListe, const QString& mode, bool parentEstListe, bool avecCondition)
{
    DefListe d;
    const QString code = typeListe.toUpper();
    d.typeListe = code;
    Mode m;
    // m is read only once modeOf has succeeded. With an empty mode the buttons stay empty and both
    // flags false until applyType runs.
    if (!mode.isEmpty() && modeOf(mode, code, parentEstListe, m)) {
        d.boutons = m.buttons;
        d.multiSelect = m.multi;
        d.boutonsHoriz = m.horizontal;
        // With INFO and RECHOUV the horizontal layout is switched off and the text becomes
        // "0,&Fermer,Ech,27,2;1,&Imprimer,F3,114,3;;13,F&amille,F4,115,0:2000".
        if (m.familyRule && isOneOf(code, {"ELEMART", "RECHART", "ELEMARTDF", "ELEMOUV", "RECHOUV", "ELEMOUVDF"})) {
            d.boutonsHoriz = false;
            d.boutons += QStringLiteral(";") + kFamily;
            // The three type entries go to the article codes only, and are left out when the
            // caller gives a main condition.
            if (!avecCondition && isOneOf(code, {"ELEMART", "RECHART", "ELEMARTDF"}))
                d.boutons += QStringLiteral(";;10,Fourniture,0;11,M.O.,0;12,Matériels,0");
        }
    }
    d.simple = false;
    // Runs after the mode step so that types can extend or override its buttons. The last argument
    // matters to DEVIS alone.
    applyType(d, code, mode.isEmpty());
    // Zero means that the type gave no help number: CIVIL and MAILING, for instance, end up with
    // 699.
    if (d.helpContext == 0)
        d.helpContext = 699;
    d.gestionTotaux = true;
    return d;
}

} // namespace lists
