// The work form's component grid: its columns, cells, searches and lines.
#include "library/workwindow/frmElemOuv.h"

#include "library/workrecord/WorkEditor.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/RetourFeuille.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/RecordForms.h"
#include "grid/model/Colonne.h"
#include "grid/model/GridCodes.h"
#include "grid/view/CellEntry.h"
#include "grid/view/GridPicture.h"
#include "lists/launcher/OuvreListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// Joins the component grid to the work editor: the editor's lines are the data, the grid their
// display and entry. InitialiseGrille sets the grid up once, with DescriptionColonne describing
// columns by name, and ChargeComposantes fills it. A cell being left passes through
// CelluleLostFocus, which sends a code to codeQuitte and a quantity to the editor, after which the
// line and the prices are shown again. Editor lines count from 0 and grid lines from 1, so the
// code adds or takes one when passing between them.
const QString kCode = QStringLiteral("Code");
const QString kQte = QStringLiteral("Qte");

// Describes one column as constant data. Titles and formats are UTF-8 because of their accents,
// identifiers are plain ASCII. A typeSaisie of 1 marks a number, whose format starts with a letter
// that formatsNombre replaces.
struct Col {
    const char* id;
    int numero;
    const char* titreLong;
    const char* titreCourt;
    int typeSaisie;
    const char* format;  // a number's decimals: P prices, Q quantities, T totals
    int largeur;
    int largeurCompl;
    int style;
    int localisation;
};

// The order is relied on elsewhere: colonnesGrille looks the columns up in it and afficheLigne
// lists its values in it. A column added here also changes the size of Colonnes and that list of
// values.
const Col kColonnes[11] = {
    {"Type", 1, "Type", "T.", 3, "&Fourniture;&Main d'oeuvre;M&atériel;&Ouvrage", 20, 74, 4, 1},
    {"Code", 2, "Référence", "Ref.", 0, "20;M;R;S", 100, 70, 2, 1 | 8},
    {"Lib", 3, "Libellé", "Lib.", 0, "100;m", 220, 210, 4, 1 | 2},
    {"Deb", 4, "Déboursé", "Deb.", 1, "P;M;B;>0", 80, 70, 4, 1},
    {"Qte", 5, "Quantité", "Qte", 1, "Q;M;B", 60, 70, 2, 1 | 8 | 2},
    {"Unite", 6, "Unité", "Un.", 0, "3;m", 30, 28, 4, 1 | 2},
    {"MtDeb", 7, "Montant Deb.", "Mt. Deb.", 1, "T;M;B", 84, 70, 4, 0},
    {"Pr", 8, "Prix de revient", "P.R.", 1, "P;M;B;>0", 84, 70, 4, 2},
    {"MtPr", 9, "Montant Pr.", "Mt. Pr.", 1, "T;M;B", 84, 70, 4, 2},
    {"Pv", 10, "Prix de vente", "P.V.", 1, "P;M;B;>0", 84, 70, 4, 2},
    {"MtPv", 11, "Montant Pv.", "Mt. Pv.", 1, "T;M;B", 84, 70, 4, 2},
};

// The entry format and display format of a number column.
std::pair<QString, QString> formatsNombre(const QString& format)
{
    // The leading letter gives way to a width and the company's decimals, and the rest is kept:
    // with two price decimals "P;M;B;>0" becomes "8.2;M;B;>0". The format must not be empty, since
    // its first character is read without a test.
    const DecimalSettings& d = decimalSettings();
    const QChar genre = format.at(0);
    const QString reste = format.mid(1);
    if (genre == QLatin1Char('Q'))
        return {QStringLiteral("6.%1").arg(d.quantityDecimals) + reste, d.quantityFormat};
    if (genre == QLatin1Char('T'))
        return {QStringLiteral("8.%1").arg(d.total) + reste, d.formatTotal};
    return {QStringLiteral("8.%1").arg(d.unitPriceDecimals) + reste, d.unitPriceFormat};
}

} // namespace

void frmElemOuv::InitialiseGrille()
{
    // A form that is reused comes here with its grid already bound; the setup and the event
    // filters are not repeated.
    if (grid_.finParamDone())
        return;
    // The grid measures its surface where the layout puts it.
    layout()->activate();
    embedded_.setUp(grid_, this, PicScroll, SaisScroll, BarreScroll,
                    {.host = this,
                     .database = base_.get(),
                     // Wide enough for a reference of ten letters and amounts of five
                     // figures: narrower, they showed "BAI" and ",80".
                     .columns = QStringLiteral("Code@90//Lib@200//Pv@80//Qte@60//MtPv@90//"),
                     .complement = QStringLiteral("Code//Deb//Qte//MtDeb//"),
                     .unmanaged = QStringLiteral("Type//Code//Lib//Deb//Qte//Unite//MtDeb//Pr//MtPr//Pv//MtPv//"),
                     .style = grid::gridstyle::CelluleSortie | grid::gridstyle::CelluleEntree
                              | grid::gridstyle::Memoire | grid::gridstyle::SortieHaut
                              | grid::gridstyle::Personnalisable | grid::gridstyle::Complement,
                     .inverseColour = 0x800000, // RGB(0, 0, 128) as 0xBBGGRR
                     .savedSizes = QStringLiteral("frmElemOuv"),
                     .complementMenu = true,
                     .titleMenu = true});
    // Installed after the binding, so the form sees the keys and clicks first.
    SaisScroll->installEventFilter(this);
    PicScroll->installEventFilter(this);
    BarreScroll->installEventFilter(this);
}

// Fills in the column named by s, whatever its letter case, and returns false for a name that is
// not in the table.
bool frmElemOuv::DescriptionColonne(const QString&, grid::Colonne& c, const QString& s)
{
    for (const Col& col : kColonnes) {
        if (s.compare(QLatin1String(col.id), Qt::CaseInsensitive) != 0)
            continue;
        QString format = QString::fromUtf8(col.format);
        QString formatAff;
        // Number columns get both formats from the company's decimals, so the table's own text is
        // not used as it stands.
        if (col.typeSaisie == 1)
            std::tie(format, formatAff) = formatsNombre(format);
        else if (col.numero == 1)
            formatAff = QStringLiteral("'&F;&M;&A;&O");
        c.setIdentifiant(QString::fromLatin1(col.id));
        c.setNumero(col.numero);
        c.setTitreLong(QString::fromUtf8(col.titreLong));
        c.setTitreCourt(QString::fromUtf8(col.titreCourt));
        c.setTypeSaisie(col.typeSaisie);
        c.setFormat(format);
        c.setFormatAff(formatAff);
        c.setLargeur(col.largeur);
        c.setLargeurDansCompl(col.largeurCompl);
        // The field name is a letter taken from the column number: 1 gives "a", 2 gives "b", 11
        // gives "k".
        c.setChamp(QString(QChar(u'a' + col.numero - 1)));
        c.setStyle(col.style);
        c.setLocalisation(col.localisation);
        if (col.numero == 1)
            c.setCadrage(2084);
        return true;
    }
    return false;
}

void frmElemOuv::ChargeComposantes()
{
    // Drawing is held back while the lines are replaced, then a single Refresh shows the result.
    grid_.setMajEcran(false);
    // The current line returns to the first, since the former one may not exist after the reload.
    // A caller that wants another line sets it after this method, as supprimeLigne and insereLigne
    // do.
    grid_.setCurLig(1);
    grid_.EffaceDonnee();
    afficheLignes();
    // Stored prices may be stale: the fields show the components' current ones.
    editor_->CalculeTotauxOuvrage();
    grid_.setMajEcran(true);
    grid_.Refresh();
    affichePrix();
}

void frmElemOuv::afficheLignes()
{
    const Colonnes colonnes = colonnesGrille();
    const int n = int(editor_->lignes().size());
    // Counted first: the grid need not grow (and size its scroll bar) line by line.
    grid_.setCurMaxLigne(n);
    for (int i = 0; i < n; ++i)
        afficheLigne(i, colonnes);
}

// The grid's columns in the order of kColonnes, each looked up once.
frmElemOuv::Colonnes frmElemOuv::colonnesGrille()
{
    Colonnes colonnes{};
    // The pointers are borrowed from the grid for one filling and are not stored in the form.
    for (size_t i = 0; i < colonnes.size(); ++i)
        colonnes[i] = grid_.GetCol(QString::fromLatin1(kColonnes[i].id));
    return colonnes;
}

// For a single line; afficheLignes looks the columns up once and passes them to the other overload
// for the whole list.
void frmElemOuv::afficheLigne(int i)
{
    afficheLigne(i, colonnesGrille());
}

void frmElemOuv::afficheLigne(int i, const Colonnes& colonnes)
{
    const works::LigneComposante& l = editor_->lignes()[i];
    const int ligne = i + 1;
    const bool vide = l.code.isEmpty();
    // A line without a code shows blank cells where a stored 0 would otherwise appear. A component
    // whose amount is really 0 still shows it.
    const auto montant = [&](double v) { return vide ? QVariant() : QVariant(v); };
    QVariant valeurs[] = {l.type,         l.code,          l.libelle,       montant(l.deb),
                          montant(l.qte), l.unite,         montant(l.mtDeb), montant(l.pr),
                          montant(l.mtPr), montant(l.pv), montant(l.mtPv)};
    // This catches a missing or extra value, not two values in the wrong order.
    static_assert(std::size(valeurs) == std::tuple_size_v<Colonnes>);
    grid_.setDonneesL(ligne, colonnes, valeurs);
}

void frmElemOuv::CelluleGotFocus(const QString&)
{
    guard(" (CellGF)", [&] {
        const QString col = grid_.Curcol();
        if (col == kCode) {
            celluleFocus_ = grid_.Donnee(col).toString();
            // The hint follows the same setting as rechercheComposante, so it names the list that
            // plain F4 will open.
            AfficheEtat(companyParameters().RechOuvDefaut
                            ? QStringLiteral("F4 : Liste des ouvrages - Shift F4 : Liste des articles")
                            : QStringLiteral("F4 : Liste des articles - Shift F4 : Liste des ouvrages"));
        } else {
            celluleFocus_ = QString::number(grid_.Donnee(col).toDouble());
            AfficheEtat(QString());
        }
    });
}

// Returns false to keep the cursor in the cell. The returns inside the lambda leave the lambda
// alone, so the answer travels through suite.
bool frmElemOuv::CelluleLostFocus(const QString&)
{
    bool suite = true;
    guard(" (CellLF)", [&] {
        // The entry is tested in the cell's own input, unless the complement panel is open.
        if (!grid_.complementOpen() && !grid::cellEntryAccepted(SaisScroll)) {
            suite = false;
            return;
        }
        const QString col = grid_.Curcol();
        const int ligne = grid_.CurLig() - 1;
        const int n = int(editor_->lignes().size());
        if (col == kCode) {
            suite = codeQuitte(col, ligne);
            return;
        }
        if (col != kQte)
            return;
        // A quantity means nothing without a component, so it is erased. The bound is tested first
        // because the grid's current line may lie below the editor's last one.
        if (ligne >= n || editor_->lignes()[ligne].code.isEmpty()) {
            grid_.setDonnee(col, QVariant());
            return;
        }
        const double qte = grid_.Donnee(col).toDouble();
        // Merely passing through the cell neither recalculates nor marks the work.
        if (qte == editor_->lignes()[ligne].qte)
            return;
        // The editor comes first: the line and the prices shown next are read back from it.
        editor_->setQuantite(ligne, qte);
        afficheLigne(ligne);
        affichePrix();
        grid_.AffLigne(ligne + 1);
        modifie_ = true;
    });
    return suite;
}

bool frmElemOuv::codeQuitte(const QString& col, int ligne)
{
    const int n = int(editor_->lignes().size());
    const QString code = grid_.Donnee(col).toString().trimmed();
    // Below the last line there is no former code. Leaving such a cell blank then compares equal
    // and lets the user move on.
    const QString avant = ligne < n ? editor_->lignes()[ligne].code : QString();
    if (code.compare(avant, Qt::CaseInsensitive) == 0)
        return true;
    // Erasing a code does not delete its line: the former code returns and the user is pointed to
    // F10.
    if (code.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Veuillez faire F10 pour supprimer une ligne !"), QStringLiteral("Attention"));
        grid_.setDonnee(col, avant);
        return false;
    }
    // Refused, the former code returns and the cursor stays on it.
    if (!accepteComposante(ligne, code, 0))
        grid_.setDonnee(col, avant);
    // Accepted, the grid stays on the line's quantity.
    return false;
}

// `source`: 0 typed, 1 chosen among articles, 2 among works.
bool frmElemOuv::accepteComposante(int ligne, const QString& code, int source)
{
    // The code is passed again because the editor must know the current one before it controls the
    // component.
    editor_->setCode(Saisie[0]->Text());
    const int n = int(editor_->lignes().size());
    // A code typed below the last line lands on the first empty one.
    const int cible = std::min(ligne, n);
    const works::WorkEditor::Source s = source == 1   ? works::WorkEditor::Source::RechArt
                                        : source == 2 ? works::WorkEditor::Source::RechOuv
                                                      : works::WorkEditor::Source::Saisie;
    // A refusal leaves before the grid, the prices or the modified mark are touched.
    if (!editor_->ControleComposante(cible, code, s))
        return false;
    afficheLigne(cible);
    // The count is read again, since accepting a code on the first empty line makes the list
    // longer.
    grid_.setCurMaxLigne(int(editor_->lignes().size()));
    affichePrix();
    if (cible != ligne)
        grid_.setCurLig(cible + 1);
    grid_.AffLigne(cible + 1);
    grid_.setCurcol(kQte);
    modifie_ = true;
    return true;
}

void frmElemOuv::rechercheComposante(bool shift)
{
    guard(" (SR)", [&] {
        // Shift reverses the company's default: with works as default, F4 lists works and Shift F4
        // articles; with articles as default, the other way round.
        const bool ouvrages = companyParameters().RechOuvDefaut != shift;
        lists::ListOptions options;
        options.titre = QStringLiteral("Recherche");
        lists::OuvreListe(this, ouvrages ? QStringLiteral("RECHOUV") : QStringLiteral("RECHART"), this,
                          QStringLiteral("Recherche"), options);
    });
}

void frmElemOuv::EvenementDansComplement(const QString&, int Evt, int&, int&)
{
    // A search asked from the panel is F4 in the cell.
    constexpr int kRecherche = 32;
    // Other events are ignored, and the two reference parameters are left as they came.
    if (Evt == kRecherche)
        rechercheComposante(false);
}

// Takes the focus from the grid back to the fields: field 3 if enabled, else the label. With both
// disabled the focus does not move.
void frmElemOuv::retourentete2(const QString&)
{
    if (Saisie[3]->isEnabled())
        DonneFocus(Saisie[3]);
    else if (Libelle->isEnabled())
        DonneFocus(Libelle);
}

void frmElemOuv::supprimeLigne()
{
    const int ligne = grid_.CurLig() - 1;
    // The grid's current line may be an empty one below the components, where there is nothing to
    // delete.
    if (ligne < 0 || ligne >= int(editor_->lignes().size()))
        return;
    editor_->supprimeLigne(ligne);
    modifie_ = true;
    // The lines after the deleted one move up, so the whole grid is filled again.
    ChargeComposantes();
    grid_.setCurLig(std::min(ligne + 1, std::max(1, int(editor_->lignes().size()))));
    grid_.SetFocus();
}

void frmElemOuv::insereLigne()
{
    const int ligne = grid_.CurLig() - 1;
    if (ligne < 0 || ligne >= int(editor_->lignes().size()))
        return;
    // The work is not marked as modified here; accepteComposante marks it once the new line
    // receives a code.
    editor_->insereLigne(ligne);
    ChargeComposantes();
    grid_.setCurLig(ligne + 1);
    grid_.setCurcol(kCode);
    grid_.SetFocus();
}

void frmElemOuv::ficheComposante()
{
    grid_.SetFocus();
    const int ligne = grid_.CurLig() - 1;
    if (ligne < 0 || ligne >= int(editor_->lignes().size()) || editor_->lignes()[ligne].code.isEmpty())
        return;
    // A copy, not a reference: the list can change while the other window is open, and the copy
    // stays valid.
    const works::LigneComposante l = editor_->lignes()[ligne];
    const std::shared_ptr<RecordForm> fiche =
        records::recordFormFor(l.estOuvrage() ? QStringLiteral("ElementOuv") : QStringLiteral("ElementArt"));
    if (!fiche)
        return;
    fiche->CodeAGerer(l.code, 1);
    AttendRetourFeuille(this, fiche->fenetre());
    // This form may have been closed during the wait, in which case its editor and grid are left
    // alone.
    if (!loaded_)
        return;
    // The line and prices are redrawn when the editor reports that the component's record changed
    // them.
    if (editor_->actualiseLigne(ligne)) {
        afficheLigne(ligne);
        affichePrix();
        grid_.AffLigne(ligne + 1);
    }
    grid_.SetFocus();
}

// Records whether the grid has the focus, which ownKey and saveBeforeNext consult, and enables
// buttons 2 to 5 to match, since they act on the grid's current line.
void frmElemOuv::grilleAFocus(bool focus)
{
    grilleFocus_ = focus;
    setProperty("HelpContext", focus ? 832 : 595);
    for (int i = 2; i <= 5; ++i)
        Bouton[size_t(i)]->setEnabled(focus);
}
