// The consumption window's grid: its columns, the rules of a cell and its lines.
#include "jobs/consumptionwindow/frmSuiviConso.h"

#include "jobs/followup/ConsumptionValidation.h"

#include "company/settings/DecimalSettings.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "grid/model/ColumnTable.h"
#include "grid/model/GridCodes.h"
#include "grid/view/CellEntry.h"
#include "grid/view/GridPicture.h"
#include "lists/window/ChosenRows.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"

#include <QLayout>
#include <QScrollBar>

namespace {

// Keeps the grid and lignes_ in step. Leaving a cell runs CelluleLostFocus, which passes the typed
// value to the handler of its column; the handler changes the ConsumptionLine or refuses, and
// afficheLigne then copies the line back to the grid, so the screen shows what was kept. Grid
// lines count from 1 and lignes_ from 0, hence the shifts by one. Code that adds or removes lines
// redraws the whole grid through afficheLignes.
const QString kRef = QStringLiteral("Ref");
const QString kLib = QStringLiteral("Lib");
const QString kQteSais = QStringLiteral("QteSais");
const QString kUnite = QStringLiteral("Unite");
const QString kPrix = QStringLiteral("Prix");
const QString kQtePrev = QStringLiteral("QtePrev");
const QString kQteCons = QStringLiteral("QteCons");
const QString kFG = QStringLiteral("FG");
const QString kPosition = QStringLiteral("Position");

enum class Genre { Texte, Quantite, Prix, Taux, Entier };

struct ConsoColumn {
    grid::ColumnRow column;
    Genre genre;
    const char* format; // after the number's size and decimals
};

const ConsoColumn kConsoColumns[] = {
    {{"Ref", 1, "Référence", "Réf.", 80, nullptr, 2}, Genre::Texte, "20;M;R"},
    // Typed on a line without reference; an article keeps its own.
    {{"Lib", 2, "Désignation", "Dés.", 240, nullptr, 2}, Genre::Texte, "50;m"},
    {{"QteSais", 3, "Quantité", "Qté", 60, nullptr, 2}, Genre::Quantite, ";M;B"},
    {{"Unite", 4, "Unité", "U.", 30, nullptr, 2}, Genre::Texte, "3;m"},
    {{"Prix", 5, "Prix unitaire", "P.U.", 60, nullptr, 2}, Genre::Prix, ";M;B;>0"},
    {{"QtePrev", 6, "Qté prévue", "Q. prév.", 60, nullptr, 4}, Genre::Quantite, ";M;B"},
    {{"QteCons", 7, "Qté consommée", "Q. cons.", 60, nullptr, 4}, Genre::Quantite, ";M;B"},
    {{"FG", 8, "Frais Généraux", "F.G.", 0, nullptr, 4}, Genre::Taux, "3.4;M;B;>0"},
    {{"Position", 9, "Position Tableau", "Pos", 0, nullptr, 4}, Genre::Entier, ""},
};

// A zero becomes an empty value, so the cell stays blank instead of showing 0.
QVariant montant(double v)
{
    return v == 0 ? QVariant() : QVariant(v);
}

} // namespace

void frmSuiviConso::prepareGrid()
{
    // The layout is computed now, so the grid's widgets have their sizes before the grid is bound
    // to them.
    layout()->activate();
    using namespace grid::gridstyle;
    // The unit as wide as its three characters: 10 px showed half a "U".
    embedded_.setUp(grid_, this, PicScroll, SaisScroll, BarreScroll,
                    {.host = this,
                     .database = base_.get(),
                     .type = QStringLiteral("SuivCons"),
                     .columns = QStringLiteral(
                         "Ref@80//Lib@240//QtePrev@60//QteCons@60//QteSais@60//Unite@35//Prix@60//"),
                     .unmanaged = QStringLiteral("FG//Position//"),
                     .style = CelluleSortie | CelluleEntree | Memoire | SortieHaut,
                     .maxLines = kMaxLignes});
    // Installed after the binding, so the window sees the keys first.
    SaisScroll->installEventFilter(this);
}

// Returns false for an identifier missing from kConsoColumns. Otherwise the entry format is the
// table's suffix, preceded for quantities and prices by a size that follows the company's
// decimals.
bool frmSuiviConso::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const DecimalSettings& d = decimalSettings();
    const ConsoColumn* col = grid::describeColumn(c, kConsoColumns, ident);
    if (!col)
        return false;
    QString format = QString::fromLatin1(col->format);
    QString formatAff;
    if (col->genre == Genre::Quantite) {
        // With 2 quantity decimals, "8.2" goes before ";M;B" and gives "8.2;M;B".
        format = QStringLiteral("8.%1").arg(d.quantityDecimals) + format;
        formatAff = d.quantityFormat;
    } else if (col->genre == Genre::Prix) {
        format = QStringLiteral("8.%1").arg(d.unitPriceDecimals) + format;
        formatAff = d.unitPriceFormat;
    } else if (col->genre == Genre::Taux) {
        // The rate carries its own size, 3.4, in the table, so only its display format is set
        // here.
        formatAff = QStringLiteral("#,0.0000;;#");
    }
    c.setTypeSaisie(col->genre == Genre::Texte ? 0 : 1);
    c.setFormat(format);
    c.setFormatAff(formatAff);
    return true;
}

void frmSuiviConso::afficheLignes()
{
    // Screen updates stay off while the lines are filled, then one Refresh draws them all.
    grid_.setMajEcran(false);
    // Old contents are wiped first, or lines past the new end of lignes_ would keep their former
    // values.
    grid_.EffaceDonnee();
    grid_.setCurMaxLigne(int(lignes_.size()));
    for (int i = 0; i < lignes_.size(); ++i)
        afficheLigne(i);
    grid_.setMajEcran(true);
    grid_.Refresh();
}

// The index must be valid in lignes_; nothing checks it here.
void frmSuiviConso::afficheLigne(int index)
{
    const followup::ConsumptionLine& l = lignes_[index];
    const int ligne = index + 1;
    grid_.setDonneeL(ligne, kRef, l.ref);
    grid_.setDonneeL(ligne, kLib, l.lib);
    grid_.setDonneeL(ligne, kQteSais, montant(l.qteSais));
    grid_.setDonneeL(ligne, kUnite, l.unite);
    grid_.setDonneeL(ligne, kPrix, montant(l.prix));
    grid_.setDonneeL(ligne, kQtePrev, montant(l.qtePrev));
    grid_.setDonneeL(ligne, kQteCons, montant(l.qteCons));
    grid_.setDonneeL(ligne, kFG, montant(l.fg));
    grid_.setDonneeL(ligne, kPosition, l.position == 0 ? QVariant() : QVariant(l.position));
}

void frmSuiviConso::CelluleGotFocus(const QString&)
{
    guard(" (SGF)", [&] {
        const QString col = grid_.Curcol();
        // Kept for CelluleLostFocus, which compares it with the text on leaving and puts it back
        // when an entry can't be taken.
        valeurCellule_ = grid_.Donnee(col).toString();
        if (col == kRef)
            AfficheEtat(QStringLiteral(
                "F4 : Liste des articles référencés - Shift F4 : Liste des articles non référencés"));
        else if (col == kQteSais)
            AfficheEtat(QStringLiteral("F4 : Répartition"));
        else
            AfficheEtat(QString());
    });
}

// Returns false to keep the grid on the cell or line, true to let it move on.
bool frmSuiviConso::CelluleLostFocus(const QString&)
{
    bool suite = true;
    guard(" (CellLF)", [&] {
        if (!grid::cellEntryAccepted(SaisScroll)) {
            suite = false;
            return;
        }
        const QString col = grid_.Curcol();
        const int ligne = grid_.CurLig() - 1;
        const QVariant saisi = grid_.Donnee(col);
        const QString texte = saisi.toString().trimmed();
        // An unchanged cell stops here, so merely passing through the grid neither writes anything
        // nor marks the site as changed.
        if (texte == valeurCellule_.trimmed())
            return;
        // Without a site there is nothing to book on, so the old text comes back.
        if (suivi_.isEmpty()) {
            grid_.setDonnee(col, valeurCellule_);
            return;
        }
        if (ligne >= lignes_.size()) {
            // A new line starts with its reference or its label.
            if (texte.isEmpty() || (col != kRef && col != kLib) || lignes_.size() >= kMaxLignes) {
                grid_.setDonnee(col, QVariant());
                return;
            }
            while (lignes_.size() <= ligne)
                lignes_.append(followup::ConsumptionLine{});
        }
        if (col == kRef) {
            suite = referenceSaisie(ligne, texte.toUpper());
            // A false result also follows an accepted code, so the old text returns only when the
            // line still has no reference.
            if (!suite && lignes_[ligne].ref.isEmpty())
                grid_.setDonnee(col, valeurCellule_);
        } else if (col == kLib) {
            libelleSaisi(ligne, texte);
        } else if (col == kQteSais) {
            suite = quantiteSaisie(ligne, ConvertitNombre(saisi));
        } else if (col == kPrix) {
            prixSaisi(ligne, ConvertitNombre(saisi));
        } else if (col == kUnite) {
            uniteSaisie(ligne, texte);
        }
        // A line left without reference nor label is no line.
        if (ligne == lignes_.size() - 1 && lignes_[ligne].ref.isEmpty() && lignes_[ligne].lib.isEmpty())
            lignes_.removeLast();
        // The count covers the cursor's line even when that line isn't in lignes_.
        grid_.setCurMaxLigne(std::max(int(lignes_.size()), grid_.CurLig()));
        if (ligne < lignes_.size())
            afficheLigne(ligne);
        grid_.AffLigne(ligne + 1);
    });
    return suite;
}

// False keeps the grid on the line: the cell refused, or the code taken
// and the quantity to type next.
bool frmSuiviConso::referenceSaisie(int ligne, const QString& code)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (code == l.ref)
        return true;
    const auto refuse = [&](const QString& message) {
        AfficheMessage(message, QStringLiteral("Attention"));
        return false;
    };
    // A reference is set once; changing the article means deleting the line and adding another.
    if (!l.ref.isEmpty())
        return refuse(QStringLiteral("!#Vous ne pouvez pas modifier un code existant !"));
    if (code.isEmpty())
        return true;
    // An article has one line at most, which lets other code, such as retourRepartition, find a
    // line by its reference.
    for (int i = 0; i < lignes_.size(); ++i)
        if (i != ligne && lignes_[i].ref == code)
            return refuse(QStringLiteral("!#Ce code est déjà présent !"));
    const followup::ReferenceChoice choix = followup::chooseReference(*base_, suivi_, code);
    if (!choix.error.isEmpty())
        return refuse(choix.error);
    // The line is filled only after every refusal has been passed, so a refused code leaves it
    // untouched.
    l.ref = code;
    l.lib = choix.lib;
    l.unite = choix.unite;
    l.prix = choix.prix;
    l.fg = choix.fg;
    afficheLigne(ligne);
    grid_.setCurcol(kQteSais);
    return false;
}

void frmSuiviConso::libelleSaisi(int ligne, const QString& libelle)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (libelle == l.lib)
        return;
    // A label on a line without reference creates an unreferenced supply, and the code handed back
    // becomes the line's reference.
    if (l.ref.isEmpty()) {
        if (libelle.isEmpty())
            return;
        l.lib = libelle;
        l.ref = followup::newUnreferencedSupply(*base_, suivi_, libelle, l.unite, l.prix);
        // An empty code means no supply was created, so nothing is added to the list.
        if (!l.ref.isEmpty())
            libellesSaisis_ << l.ref;
        return;
    }
    // A reference starting with "(" marks an unreferenced supply. For other lines the typed label
    // is dropped, and the caller's redraw brings the stored one back.
    if (!l.ref.startsWith(QLatin1Char('(')))
        return; // an article's label is the article's
    l.lib = libelle;
    // Label, unit and price of a supply are passed to the database at once, unlike quantities,
    // which go through attente_.
    followup::writeUnreferencedSupply(*base_, suivi_, l.ref, l.lib, l.unite, l.prix);
}

void frmSuiviConso::uniteSaisie(int ligne, const QString& unite)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    // Only an unreferenced supply takes a typed unit; an article keeps the one chooseReference
    // gave.
    if (!l.ref.startsWith(QLatin1Char('(')))
        return;
    l.unite = unite.left(3);
    followup::writeUnreferencedSupply(*base_, suivi_, l.ref, l.lib, l.unite, l.prix);
}

bool frmSuiviConso::quantiteSaisie(int ligne, double quantite)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (l.ref.isEmpty() && l.lib.isEmpty())
        return true;
    if (quantite == l.qteSais)
        return true;
    // The result is the refusal's text, empty when the quantity is accepted.
    const QString refus = followup::enterQuantity(attente_, arbre_, tranche_, l, quantite);
    if (!refus.isEmpty()) {
        AfficheMessage(refus, QStringLiteral("Attention"));
        // Redrawn from lignes_, so the refused number doesn't stay on screen.
        afficheLigne(ligne);
        return false;
    }
    modifie_ = true;
    return true;
}

void frmSuiviConso::prixSaisi(int ligne, double prix)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (l.ref.isEmpty() && l.lib.isEmpty())
        return;
    followup::enterPrice(attente_, l, prix);
    // For an unreferenced supply the price also belongs to its own record, so it is written there
    // too.
    if (l.ref.startsWith(QLatin1Char('(')))
        followup::writeUnreferencedSupply(*base_, suivi_, l.ref, l.lib, l.unite, l.prix);
    modifie_ = true;
}

// The articles chosen in the list: each one not on the grid yet gets a line.
void frmSuiviConso::ajouteArticles(lists::frmZUVListe* liste)
{
    QStringList codes;
    lists::forEachChosenRow(liste, [&] { codes << liste->valeur(QStringLiteral("Code")).toString(); });
    ajouteCodes(codes);
}

void frmSuiviConso::ajouteCodes(const QStringList& codes)
{
    // The cell being typed is settled first, as its handler may still change lignes_; if it is
    // refused, nothing is added.
    if (suivi_.isEmpty() || !quitteCellule())
        return;
    QStringList refus;
    for (const QString& brut : codes) {
        const QString code = brut.trimmed().toUpper();
        // Once kMaxLignes is reached, the remaining codes are skipped without a message.
        if (code.isEmpty() || lignes_.size() >= kMaxLignes)
            continue;
        bool present = false;
        // Lines added earlier in this loop are searched too, so a code chosen twice gets one line.
        for (const followup::ConsumptionLine& l : lignes_)
            present = present || l.ref == code;
        if (present)
            continue;
        const followup::ReferenceChoice choix = followup::chooseReference(*base_, suivi_, code);
        if (!choix.error.isEmpty()) {
            refus << choix.error;
            continue;
        }
        // Quantities and position start at zero; the rest comes from chooseReference.
        lignes_.append({code, choix.lib, 0, 0, 0, choix.unite, choix.prix, choix.fg, 0});
    }
    afficheLignes();
    // One message at most: the first refusal stands for all, and the accepted codes stay added.
    if (!refus.isEmpty())
        AfficheMessage(refus.first(), QStringLiteral("Attention"));
}

void frmSuiviConso::insereLigne()
{
    const int ligne = grid_.CurLig() - 1;
    // quitteCellule comes last in the test, so the cell is settled only when a line can be
    // inserted.
    if (lignes_.size() >= kMaxLignes || ligne < 0 || ligne >= lignes_.size() || !quitteCellule())
        return;
    lignes_.insert(ligne, followup::ConsumptionLine{});
    afficheLignes();
    grid_.setCurLig(ligne + 1);
    grid_.setCurcol(kRef);
}

void frmSuiviConso::supprimeLigne()
{
    const int ligne = grid_.CurLig() - 1;
    if (ligne < 0 || ligne >= lignes_.size())
        return;
    const followup::ConsumptionLine l = lignes_[ligne];
    // A blank line has nothing recorded, so it goes without a question.
    if (!l.ref.isEmpty() || !l.lib.isEmpty()) {
        if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de cette ligne ?"),
                           QStringLiteral("Suppression"), QStringLiteral("-&Oui;+&Non"))
            != 1)
            return;
        AfficheEtat(QStringLiteral("Suppression en cours ..."));
        const bool fait = followup::supprimeArticle(*base_, suivi_, arbre_, tranche_, l.ref, attente_, windowTitle());
        AfficheEtat(QString());
        // When the engine doesn't delete the article, the line stays on the grid.
        if (!fait)
            return;
    }
    lignes_.removeAt(ligne);
    afficheLignes();
    grid_.setCurLig(std::clamp(ligne + 1, 1, std::max(1, int(lignes_.size()))));
}

void frmSuiviConso::retourentete2(const QString&)
{
    // Leaving the grid for the header puts the focus on the information field.
    DonneFocus(Saisie[kInfo]);
}
