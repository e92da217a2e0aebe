/*
 * Holds one work while it is edited: its lines, rates and prices in memory, and its saving to the
 * database. charge fills this state; each accepted edit of a component, quantity or rate
 * recomputes the amounts and then the totals through CalculeTotauxOuvrage. Nothing reaches the
 * database before enregistre, which writes the work's row and then its lines through ValideScroll
 * in one transaction. apresEnregistrement comes after that and has the works containing this one
 * repriced if its prices moved. The calculation mode, read once at construction, decides which
 * edits are allowed.
 */
#include "library/workrecord/WorkEditor.h"

#include "core/format/SqlText.h"

#include "company/settings/ParametresSociete.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "library/works/LibraryFreeCode.h"
#include "core/tables/Tables.h"
#include "library/works/CalculeOuvrage.h"
#include "library/works/WorkRepricing.h"
#include "library/works/WorkTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/runtime/RuntimeError.h"

namespace works {

namespace {

const QString kControle = QStringLiteral("Contrôle de saisie");

void refuse(const QString& texte)
{
    AfficheMessage(texte, kControle);
}

} // namespace

WorkEditor::WorkEditor(const QString& caption)
    : caption_(caption), modeD_(totalDryCostMode()), decimales_(companyDecimals())
{
}

// Opened at the first edit that needs them: showing a work reads it by SQL.
WorkTables& WorkEditor::tables()
{
    if (!tables_)
        tables_ = std::make_unique<WorkTables>(nullptr, nullptr, nullptr);
    return *tables_;
}

WorkEditor::~WorkEditor() = default;

void WorkEditor::charge(const QString& code)
{
    code_ = code.trimmed();
    lignes_.clear();
    // Reset before the read, because a code without a row calls the lambda zero times and would
    // otherwise keep the prices of the work loaded before.
    prix_ = WorkPrices();
    codeTva_ = 0;
    dao::ReadRows(
        *companyDatabase(),
        QStringLiteral("PARAMETERS pCode Text; SELECT PA, Pr, Pv, FgF, FgMO, FgMat, Ben, CodeTva FROM ElementOuv"
                       " WHERE Code = pCode"),
        [&](const dao::RowReader& row) {
            prix_.PA = row.Double(0);
            prix_.Pr = row.Double(1);
            prix_.Pv = row.Double(2);
            prix_.Fg = {row.Double(3), row.Double(4), row.Double(5)};
            prix_.Ben = row.Double(6);
            codeTva_ = row.Int(7);
        },
        {code_});
    // A component gone from the library is left out, and so dropped at the next save.
    litLignesOuvrage(*companyDatabase(), code_, lignes_);
    // litLignesOuvrage leaves the amounts uncomputed, so they are worked out here. The totals stay
    // those stored in the row until an edit recomputes them.
    for (LigneComposante& ligne : lignes_)
        calculeMontants(ligne, decimales_);
}

// Checks a code for the given line and fills that line if it is accepted. ligne may equal the
// number of lines, which appends one. The source limits the search: RechOuv skips the articles,
// RechArt skips the works, and Saisie tries both, articles first, and is the only one that may
// lead to creating an article.
bool WorkEditor::ControleComposante(int ligne, const QString& saisi, Source source)
{
    const QString code = saisi.trimmed().toUpper();
    if (code.isEmpty() || ligne < 0 || ligne > lignes_.size())
        return false;
    if (code.compare(code_, Qt::CaseInsensitive) == 0) {
        refuse(QStringLiteral("!#Un ouvrage ne peut être composé de lui-même !"));
        return false;
    }
    // The line being edited is skipped, so entering its own code again is accepted and reloads it.
    for (int i = 0; i < lignes_.size(); ++i)
        if (i != ligne && lignes_[i].code.compare(code, Qt::CaseInsensitive) == 0) {
            refuse(QStringLiteral("!#Cette référence est déjà présente dans la liste !"));
            return false;
        }
    const bool article = source != Source::RechOuv && ChercheCle(tables().articles.get(), QStringLiteral("="), {code});
    if (article)
        return remplit(ligne, code);
    const bool ouvrage = source != Source::RechArt && ChercheCle(tables().works.get(), QStringLiteral("="), {code});
    if (ouvrage)
        return sousOuvrageAdmis(code) && remplit(ligne, code);
    if (source != Source::Saisie)
        return false;
    return creeArticle(ligne, code);
}

bool WorkEditor::creeArticle(int ligne, const QString& code)
{
    const int reponse = AfficheMessage(QStringLiteral("?#Ce code ne fait référence ni à un article,@ni à un ouvrage "
                                                      "de la bibliothèque.@@Souhaitez-vous créer un nouvel article ?"),
                                       kControle, QStringLiteral("+&Oui;-&Non"));
    if (reponse != 1 || !creator_ || !creator_(code))
        return false;
    // The creator's success is not enough: the code must now be found among the articles,
    // otherwise the line stays as it was.
    return ChercheCle(tables().articles.get(), QStringLiteral("="), {code}) && remplit(ligne, code);
}

// Keeps works nested one level deep, which takes a check in both directions. If B contains A,
// adding work C to A would give B > A > C, refused by the first test; if C already contains a
// work, adding it to A is refused by the second. A work with no code yet skips the first test.
bool WorkEditor::sousOuvrageAdmis(const QString& candidat)
{
    if (!code_.isEmpty() && estComposante(code_)) {
        refuse(QStringLiteral("!#L'ouvrage [") + code_ + QStringLiteral("] ne peut contenir un ouvrage")
               + QStringLiteral("@car il fait déjà partie d'un ou plusieurs ouvrage !"));
        return false;
    }
    if (contientOuvrage(candidat)) {
        refuse(QStringLiteral("!#L'ouvrage [") + candidat + QStringLiteral("] contient déjà un ouvrage !")
               + QStringLiteral("@@Un ouvrage ne peut contenir un ouvrage")
               + QStringLiteral("@qui contient lui-même un ouvrage."));
        return false;
    }
    return true;
}

bool WorkEditor::contientOuvrage(const QString& code)
{
    // These seeks move the works table off the candidate; remplit relies on no position and seeks
    // the code again.
    for (const WorkTables::Line& line : tables().linesOf(code, true))
        if (ChercheCle(tables().works.get(), QStringLiteral("="), {line.component}))
            return true;
    return false;
}

bool WorkEditor::estComposante(const QString& code)
{
    // A recordset of its own, on the component index, so that the shared lines table keeps its
    // index and position. Opened at the first need and then kept.
    if (!parComposante_)
        parComposante_ = cloneOrOpen(tables().lines.get(), QStringLiteral("ElementCompo"), QStringLiteral("CodeCompo"));
    return ChercheCle(parComposante_.get(), QStringLiteral("="), {code});
}

bool WorkEditor::remplit(int ligne, const QString& code)
{
    LigneComposante nouvelle;
    if (!litComposante(*tables().articles, *tables().works, code, nouvelle))
        return false;
    // The quantity starts again at 1 even when an existing line is replaced by another component.
    nouvelle.qte = 1;
    calculeMontants(nouvelle, decimales_);
    if (ligne == lignes_.size())
        lignes_.append(nouvelle);
    else
        lignes_[ligne] = nouvelle;
    CalculeTotauxOuvrage();
    return true;
}

void WorkEditor::setQuantite(int ligne, double quantite)
{
    if (ligne < 0 || ligne >= lignes_.size())
        return;
    lignes_[ligne].qte = quantite;
    calculeMontants(lignes_[ligne], decimales_);
    CalculeTotauxOuvrage();
}

void WorkEditor::supprimeLigne(int ligne)
{
    if (ligne < 0 || ligne >= lignes_.size())
        return;
    lignes_.removeAt(ligne);
    CalculeTotauxOuvrage();
}

// An out-of-range position is brought back into the list: with four lines, -1 inserts at 0 and 9
// appends at 4. The blank line has no code, and ValideScroll does not store it.
void WorkEditor::insereLigne(int ligne)
{
    lignes_.insert(qBound(0, ligne, int(lignes_.size())), LigneComposante());
}

// Reads the component again from the library and keeps the line's quantity. Returns true when
// anything shown has changed, but the totals are recomputed only when a price has, since a new
// label or unit does not affect them.
bool WorkEditor::actualiseLigne(int ligne)
{
    if (ligne < 0 || ligne >= lignes_.size() || lignes_[ligne].code.isEmpty())
        return false;
    LigneComposante lue;
    if (!litComposante(*tables().articles, *tables().works, lignes_[ligne].code, lue))
        return false;
    LigneComposante& l = lignes_[ligne];
    const LigneComposante avant = l;
    l.libelle = lue.libelle;
    l.unite = lue.unite;
    l.deb = lue.deb;
    // In the other mode the line keeps its cost and selling prices; the label, unit and dry cost
    // are refreshed in both.
    if (modeD_) {
        l.pr = lue.pr;
        l.pv = lue.pv;
    }
    calculeMontants(l, decimales_);
    const bool change = l.deb != avant.deb || l.pr != avant.pr || l.pv != avant.pv;
    if (change)
        CalculeTotauxOuvrage();
    return change || l.libelle != avant.libelle || l.unite != avant.unite;
}

// Only stores the rates: unlike changeTaux, it neither checks the mode nor recomputes the totals.
void WorkEditor::setTaux(const std::array<double, 3>& fg, double ben)
{
    prix_.Fg = fg;
    prix_.Ben = ben;
}

// Articles are added to the sums under their type. A sub-work is first broken down into its own
// sums by type, which are then added for the line's quantity, so that its content falls under the
// right types too. prix_ is assigned only at the end, from sums that are complete.
void WorkEditor::CalculeTotauxOuvrage()
{
    TypeSums sommes;
    for (const LigneComposante& l : lignes_) {
        if (!l.estOuvrage()) {
            addArticle(sommes, elementType(l.type), l.deb, l.pr, l.pv, l.qte, decimales_);
            continue;
        }
        TypeSums sous;
        try {
            sous = componentSums(tables(), l.code, true, decimales_);
        } catch (const runtime::RuntimeError&) {
            // A partial sum would misprice the work: it keeps its former prices.
            GereErreur(caption_ + QStringLiteral(" (GVO)"));
            return;
        }
        addSubWork(sommes, sous, l.qte, decimales_);
    }
    roundSums(sommes, decimales_);
    // The form leaves each type's cost unrounded; the stored roll-up rounds it.
    prix_ = rollUp(sommes, modeD_, prix_, false, decimales_);
}

// True means that the edit is refused and the user has been told, so callers stop without a
// message of their own.
bool WorkEditor::refuseModeS()
{
    if (modeD_)
        return false;
    AfficheMessage(QStringLiteral("i#Le mode de calcul des ouvrages que vous@avez défini en préférence ne permet "
                                  "pas@la mise à jour des coefficients des ouvrages."),
                   QStringLiteral("Ouvrage"));
    return true;
}

// Indexes 0 to 2 are the three Fg rates, in the order in which enregistre stores them as FgF, FgMO
// and FgMat; 3 is Ben.
bool WorkEditor::changeTaux(int taux, double valeur)
{
    if (taux < 0 || taux > 3 || refuseModeS())
        return false;
    if (taux == 3)
        prix_.Ben = valeur;
    else
        prix_.Fg[size_t(taux)] = valeur;
    CalculeTotauxOuvrage();
    return true;
}

bool WorkEditor::changePrixRevient(double valeur)
{
    if (refuseModeS())
        return false;
    if (valeur < prix_.PA) {
        refuse(QStringLiteral("!#Le prix de revient ne peut@être inférieur au déboursé !"));
        return false;
    }
    // With no dry cost there is no ratio to take: the division is avoided and the cost price is
    // set to 0 whatever was entered.
    if (prix_.PA == 0) {
        prix_.Pr = 0;
        return true;
    }
    // The entered price is turned into one rate given to all three types: for a dry cost of 80 and
    // an entry of 100, (100 / 80 - 1) * 100 = 25. The price kept is the one recomputed from this
    // rate, rounded to four decimals, so it may differ slightly from the entry.
    const double g = Arrondit((valeur / prix_.PA - 1) * 100, 4);
    prix_.Fg = {g, g, g};
    CalculeTotauxOuvrage();
    return true;
}

bool WorkEditor::changePrixVente(double valeur)
{
    if (refuseModeS())
        return false;
    // The floor is the dry cost, not the cost price, so the margin may be negative: with PA 80 and
    // Pr 100, an entry of 90 gives a Ben of -10, while 79 is refused.
    if (valeur < prix_.PA) {
        refuse(QStringLiteral("!#Le prix de vente ne peut@être inférieur au déboursé !"));
        return false;
    }
    if (prix_.Pr == 0) {
        prix_.Pv = 0;
        return true;
    }
    prix_.Ben = Arrondit((valeur / prix_.Pr - 1) * 100, 4);
    CalculeTotauxOuvrage();
    return true;
}

// Asks for confirmation only when going from no code to one; replacing a code by another, or going
// back to 0, is accepted at once.
bool WorkEditor::changeCodeTva(int code)
{
    if (codeTva_ == 0 && code != 0
        && AfficheMessage(QStringLiteral("!#Attention, le taux de TVA saisi pour l'ouvrage@sera appliqué à "
                                         "l'ensemble de ses composantes@lors de son intégration en facture.@@"
                                         "Confirmez-vous votre saisie ?"),
                          QStringLiteral("Confirmation"), QStringLiteral("+&Oui;-&Non"))
               != 1)
        return false;
    codeTva_ = code;
    return true;
}

// Replaces the stored lines as a whole, deleting them and then adding those in memory, so nothing
// has to be matched line by line.
bool WorkEditor::ValideScroll()
{
    dao::Database& base = *companyDatabase();
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    try {
        // One statement: a seek and a delete for each line cost more than the lines.
        base.Execute(QStringLiteral("DELETE FROM [ElementCompo] WHERE [CodeOuv] = ") + sqlText(code_));
        dao::Recordset& rs = *tables().lines;
        int numero = 0;
        for (const LigneComposante& l : lignes_) {
            if (l.code.isEmpty())
                continue;
            rs.AddNew();
            rs.Fields(QStringLiteral("CodeOuv")).SetValue(code_);
            // Numbered over the stored lines only: a component, a blank line and another component
            // are saved as 1 and 2, without a gap.
            rs.Fields(QStringLiteral("NumLig")).SetValue(++numero);
            rs.Fields(QStringLiteral("CodeCompo")).SetValue(l.code);
            rs.Fields(QStringLiteral("Quantite")).SetValue(l.qte);
            // Leaving here without a commit also undoes the deletion above.
            if (EnregistreModif(&rs) != 0)
                return false;
        }
    } catch (const runtime::RuntimeError&) {
        // The transaction rolls back: the work keeps its former lines.
        GereErreur(caption_ + QStringLiteral(" (VS) - ElemCompo"));
        return false;
    }
    return transaction.commit() == 0;
}

// Saves the work's row, then its lines. champs holds the form's other columns by name, and
// codeLibre asks for a free code to be chosen in place of the current one.
bool WorkEditor::enregistre(const QVariantMap& champs, const std::function<void(dao::Recordset*)>& supplements,
                            bool codeLibre)
{
    dao::Database& base = *companyDatabase();
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return false;
    dao::Recordset* rs = tables().works.get();
    // Must come before the seek and the lines, which both use code_; the column's size bounds the
    // new code.
    if (codeLibre) {
        const QString code = freeLibraryCode(base, code_, rs->Fields(QStringLiteral("Code")).Size());
        if (code.isEmpty())
            return false;
        code_ = code;
    }
    try {
        if (ChercheCle(rs, QStringLiteral("="), {code_})) {
            rs->Edit();
        } else {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code_);
        }
        for (auto it = champs.cbegin(); it != champs.cend(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        // Written after champs, so these values win if the map holds a column of the same name;
        // supplements runs later still and can override both.
        rs->Fields(QStringLiteral("PA")).SetValue(prix_.PA);
        rs->Fields(QStringLiteral("Pr")).SetValue(prix_.Pr);
        rs->Fields(QStringLiteral("Pv")).SetValue(prix_.Pv);
        rs->Fields(QStringLiteral("FgF")).SetValue(prix_.Fg[0]);
        rs->Fields(QStringLiteral("FgMO")).SetValue(prix_.Fg[1]);
        rs->Fields(QStringLiteral("FgMat")).SetValue(prix_.Fg[2]);
        rs->Fields(QStringLiteral("Ben")).SetValue(prix_.Ben);
        rs->Fields(QStringLiteral("CodeTva")).SetValue(codeTva_);
        if (supplements)
            supplements(rs);
        if (EnregistreModif(rs) != 0)
            return false;
    } catch (const runtime::RuntimeError&) {
        // The recordset stays open in tables() after this call, so the half-filled edit must be
        // dropped before its next use.
        rs->CancelUpdate();
        GereErreur(caption_ + QStringLiteral(" (EO) - ElemOuv"));
        return false;
    }
    // The lines join this transaction: refused, they take the row back with them.
    return ValideScroll() && transaction.commit() == 0;
}

// stocke holds the prices from before the save, which are compared with the current ones. To be
// called once enregistre has succeeded, since the repricing works from the stored rows.
void WorkEditor::apresEnregistrement(bool modification, const WorkPrices& stocke)
{
    if (!modification)
        return;
    // In total dry cost mode only a new dry cost counts: a Pr going from 100 to 110 with PA
    // unchanged queues nothing. In the other mode, a change in any of the three prices is enough.
    const bool change = prix_.PA != stocke.PA || (!modeD_ && (prix_.Pr != stocke.Pr || prix_.Pv != stocke.Pv));
    // The work itself was just rolled up here: only its holders wait.
    if (change && MarqueOuvragesARecalculer(code_, tables().works.get(), tables().lines.get(), nullptr, true))
        RecalculeOuvrage();
}

} // namespace works
