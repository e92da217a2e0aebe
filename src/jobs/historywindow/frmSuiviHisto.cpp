/*
 * Shows an article's consumption entries in a grid and lets the user correct or delete them. Row n
 * of the grid stands for lignes_[n], and the two must stay aligned. Editing goes through one
 * field, Saisie, laid over the cell: commenceSaisie opens it and termineSaisie puts the value into
 * lignes_, in memory only. Validation then writes all corrections together, while a deletion is
 * written at once. The caller supplies the stock update and is told on closing if anything was
 * written.
 */
#include "jobs/historywindow/frmSuiviHisto.h"

#include "jobs/historywindow/HistoryCaller.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/Format.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Historique");
const QString kNombre = QStringLiteral("### ### ##0.00;;#");

// Builds the window title from the article's label, without its trailing spaces and limited to 40
// characters: a label of 45 keeps its first 37, followed by three dots.
QString caption(const QString& libelle)
{
    QString texte = libelle;
    while (!texte.isEmpty() && texte.back().isSpace())
        texte.chop(1);
    if (texte.size() > frmSuiviHisto::kLongueurTitre)
        texte = texte.left(frmSuiviHisto::kLongueurTitre - 3) + QStringLiteral("...");
    return kTitre + QStringLiteral(" [") + texte + QLatin1Char(']');
}

bool editable(int colonne)
{
    return colonne == frmSuiviHisto::kQuantite || colonne == frmSuiviHisto::kPrix;
}

} // namespace

// The close box validates, as Esc does.
frmSuiviHisto::frmSuiviHisto(QWidget* parent)
    : ReusedWindow(QStringLiteral("frmSuiviHisto"), kTitre, kValider, parent)
{
    base_ = companyDatabase();
    build();
}

frmSuiviHisto::~frmSuiviHisto() = default;

void frmSuiviHisto::build()
{
    auto* layout = new QVBoxLayout(this);
    Grille = new QTableWidget(0, kColonnes, this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Information"), QStringLiteral("Quantité"), QStringLiteral("Prix Un."),
         QString()});
    Grille->setColumnHidden(kTranche, true);
    // The grid's own editors stay off, as values are typed in Saisie, which knows the number
    // format and whose result termineSaisie checks.
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->setSelectionMode(QAbstractItemView::SingleSelection);
    Grille->verticalHeader()->hide();
    Grille->horizontalHeader()->setSectionResizeMode(kInfo, QHeaderView::Stretch);
    Grille->setColumnWidth(kDate, 80);
    Grille->setColumnWidth(kInfo, 220);
    Grille->setMinimumWidth(520);
    Grille->installEventFilter(this);
    connect(Grille, &QTableWidget::cellDoubleClicked, this,
            [this](int ligne, int colonne) { guard(" (GDC)", [&] { commenceSaisie(ligne, colonne); }); });
    layout->addWidget(Grille, 1);

    // Child of the viewport, not of the grid, so that the rectangle given by visualItemRect can be
    // used as its geometry unchanged.
    Saisie = new ctl::StdSais(Grille->viewport());
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("N8.2 AFF=0: Mil=N"));
    Saisie->hide();
    Saisie->installEventFilter(this);
    connect(Saisie, &ctl::StdSais::lostFocus, this, [this] {
        // A click elsewhere takes the value as typed, or gives the cell back.
        if (ligneSaisie_ >= 0 && !refus_)
            guard(" (SLF)", [&] {
                // The row is noted first because termineSaisie resets it when the value is
                // accepted. On a refusal the edit is dropped and the cell shows its previous value
                // again, instead of holding the user in the field.
                const int ligne = ligneSaisie_;
                if (!termineSaisie() && ligneSaisie_ == ligne) {
                    ligneSaisie_ = -1;
                    Saisie->hide();
                    afficheLigne(ligne);
                }
            });
    });

    addButtons(layout, {"&Valider;F2", "&Supprimer;F10"});
}

bool frmSuiviHisto::ActiveHisto(HistoryCaller* F, const QString& CodeSuivi, const QString& CodeElem,
                                const QString& Libelle)
{
    bool ouvert = false;
    guard(" (AH)", [&] {
        // Without a database or a caller the dialog stays closed and the answer is false, with no
        // message.
        if (!base_ || !F)
            return;
        appelant_ = F;
        suivi_ = CodeSuivi;
        code_ = CodeElem;
        // The window is reused, so what the previous opening left behind is reset: the mark of a
        // deletion and any cell still being edited.
        supprime_ = false;
        ligneSaisie_ = -1;
        Saisie->hide();
        lignes_ = followup::loadHistory(*base_, suivi_, code_);
        if (lignes_.isEmpty()) {
            AfficheMessage(QStringLiteral("i#Aucun historique ne concerne cet article."), QStringLiteral("Information"));
            return;
        }
        setWindowTitle(caption(Libelle));
        afficheLignes();
        Grille->setCurrentCell(0, kQuantite);
        CentreFeuille(this);
        // The caller is expected to be a widget as well as a HistoryCaller; the cast finds that
        // side of it for the window to open over.
        ouvert = OuvreFeuille(dynamic_cast<QWidget*>(F), this, Grille);
        if (ouvert)
            AfficheEtat(QStringLiteral("ENTREE : modifier la ligne"));
    });
    return ouvert;
}

void frmSuiviHisto::afficheLignes()
{
    Grille->setRowCount(int(lignes_.size()));
    for (int ligne = 0; ligne < lignes_.size(); ++ligne)
        afficheLigne(ligne);
}

// Redraws one row from the current values, corrections not yet saved included. setItem deletes the
// item it replaces, so a row can be redrawn any number of times.
void frmSuiviHisto::afficheLigne(int ligne)
{
    const followup::HistoryEntry& e = lignes_.at(ligne);
    const QString textes[kColonnes] = {e.date.toString(QStringLiteral("dd/MM/yy")), e.info,
                                       runtime::Format(e.quantite, kNombre).trimmed(),
                                       runtime::Format(e.prix, kNombre).trimmed(),
                                       QString::number(e.tranche)};
    for (int colonne = 0; colonne < kColonnes; ++colonne) {
        auto* item = new QTableWidgetItem(textes[colonne]);
        if (colonne == kQuantite || colonne == kPrix)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grille->setItem(ligne, colonne, item);
    }
}

// Opens the edit field over a quantity or price cell. Any other column is ignored, and so is row
// -1, which the grid gives when it has no current cell.
void frmSuiviHisto::commenceSaisie(int ligne, int colonne)
{
    if (ligne < 0 || ligne >= lignes_.size() || !editable(colonne))
        return;
    const followup::HistoryEntry& e = lignes_.at(ligne);
    ligneSaisie_ = ligne;
    colonneSaisie_ = colonne;
    Grille->setCurrentCell(ligne, colonne);
    // Scrolling comes before the geometry is read, since it moves the cell's rectangle within the
    // viewport.
    Grille->scrollToItem(Grille->item(ligne, colonne));
    Saisie->setGeometry(Grille->visualItemRect(Grille->item(ligne, colonne)));
    Saisie->setValeur(colonne == kQuantite ? e.quantite : e.prix);
    Saisie->show();
    Saisie->setFocus(Qt::OtherFocusReason);
    Saisie->selectAll();
}

bool frmSuiviHisto::termineSaisie()
{
    // With no cell being edited there is nothing to refuse, so callers can call this first without
    // checking.
    if (ligneSaisie_ < 0)
        return true;
    const int ligne = ligneSaisie_;
    const double valeur = Saisie->valeur();
    followup::HistoryEntry& e = lignes_[ligne];
    // Only a zero quantity is refused; a zero price is accepted.
    if (colonneSaisie_ == kQuantite && valeur == 0) {
        // The message takes the focus from the field, which fires lostFocus. The flag keeps that
        // handler from calling back in here and telling the refusal twice.
        refus_ = true;
        AfficheMessage(QStringLiteral("!#L'historique ne peut contenir de quantités nulles.@@Utilisez la touche F10"
                                      " pour supprimer la ligne."),
                       kTitre);
        refus_ = false;
        // Back to the last accepted value, which may be an earlier correction rather than the
        // stored quantity.
        Saisie->setValeur(e.quantite);
        Saisie->setFocus(Qt::OtherFocusReason);
        Saisie->selectAll();
        return false;
    }
    (colonneSaisie_ == kQuantite ? e.quantite : e.prix) = valeur;
    // Reset before hiding: hiding the field makes it lose the focus, and the lostFocus handler
    // must find no edit left to finish.
    ligneSaisie_ = -1;
    Saisie->hide();
    afficheLigne(ligne);
    Grille->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmSuiviHisto::Bouton_Click(int Index)
{
    // A value still in the field is taken first, so that F2 saves it too. If it is refused,
    // neither validation nor deletion goes on.
    guard(" (BC)", [&] {
        if (!termineSaisie())
            return;
        if (Index == kValider)
            valide();
        else if (Index == kSupprimer)
            supprime();
    });
}

// Saves the corrections in one go and closes the dialog. If the save fails the dialog stays open
// on the stored entries, and the corrections typed are lost.
void frmSuiviHisto::valide()
{
    bool corrige = false;
    for (const followup::HistoryEntry& e : std::as_const(lignes_))
        corrige = corrige || e.changed();
    if (corrige) {
        const auto majStock = [this](const QString& code, const QDate& date, double oldQte, double newQte,
                                     double oldPrix, double newPrix, int mode) {
            return appelant_->MajStock(code, date, oldQte, newQte, oldPrix, newPrix, mode);
        };
        if (!followup::correctHistory(*base_, suivi_, code_, lignes_, majStock, windowTitle() + QStringLiteral(" (BC)"))) {
            // Nothing was written: what is stored now is shown again.
            lignes_ = followup::loadHistory(*base_, suivi_, code_);
            afficheLignes();
            return;
        }
    }
    // The dialog is hidden before the caller hears of the change and reloads. supprime_ counts as
    // well, because deletions were already written even when no correction is left to save.
    masque();
    if (corrige || supprime_)
        appelant_->Retour(QStringLiteral("3"), 1, true);
}

void frmSuiviHisto::supprime()
{
    const int ligne = Grille->currentRow();
    if (ligne < 0 || ligne >= lignes_.size())
        return;
    // Any answer but the first button leaves the entry alone.
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de cette ligne ?"), kTitre,
                       QStringLiteral("+&Oui;-&Non"))
        != 1)
        return;
    AfficheEtat(QStringLiteral("Suppression en cours ..."));
    const auto majStock = [this](const QString& code, const QDate& date, double oldQte, double newQte, double oldPrix,
                                 double newPrix, int mode) {
        return appelant_->MajStock(code, date, oldQte, newQte, oldPrix, newPrix, mode);
    };
    const bool fait = followup::deleteHistory(*base_, suivi_, code_, lignes_.at(ligne), majStock,
                                              windowTitle() + QStringLiteral(" (BC)"));
    AfficheEtat(QStringLiteral("ENTREE : modifier la ligne"));
    if (!fait)
        return;
    supprime_ = true;
    // The line is taken out of both lists at the same index, without reloading, so that unsaved
    // corrections on the other lines survive.
    lignes_.removeAt(ligne);
    Grille->removeRow(ligne);
}

void frmSuiviHisto::masque()
{
    // As in termineSaisie, the edit is ended before the field is hidden, so that its loss of focus
    // does nothing.
    ligneSaisie_ = -1;
    Saisie->hide();
    ReusedWindow::masque();
    AfficheEtat(QString());
}

// Keys while a cell is edited; true when used.
bool frmSuiviHisto::toucheSaisie(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Enter and Tab, in either direction, swap between the quantity and the price of the same
        // row. The row is noted now because termineSaisie resets it to -1; a refused value keeps
        // the field where it is.
        const int ligne = ligneSaisie_;
        const int autre = colonneSaisie_ == kQuantite ? kPrix : kQuantite;
        guard(" (SKD)", [&] {
            if (termineSaisie())
                commenceSaisie(ligne, autre);
        });
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int ligne = ligneSaisie_ + (key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0);
        // The column is held between the date and the price: Right from the price stays there,
        // Left from the quantity goes to the information. Up from row 0 gives row -1, so the value
        // is taken but the current cell does not move.
        const int colonne = qBound(int(kDate), colonneSaisie_ + (key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0),
                                   int(kPrix));
        guard(" (SKD)", [&] {
            if (termineSaisie() && ligne >= 0 && ligne < lignes_.size())
                Grille->setCurrentCell(ligne, colonne);
        });
        return true;
    }
    default:
        return touche(key);
    }
}

// The dialog's keys; true when used. Esc validates, as F2 does.
bool frmSuiviHisto::touche(int key)
{
    if (key == Qt::Key_F2 || key == Qt::Key_Escape) {
        Bouton_Click(kValider);
        return true;
    }
    if (key == Qt::Key_F10) {
        Bouton_Click(kSupprimer);
        return true;
    }
    return false;
}

bool frmSuiviHisto::eventFilter(QObject* watched, QEvent* e)
{
    // Keys the edit field or the grid uses stop here by returning true; others go on to the widget
    // as usual.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == Saisie && ligneSaisie_ >= 0 && toucheSaisie(key))
            return true;
        if (watched == Grille) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter on the date or the information opens the quantity, the first column that
                // can be edited.
                const int colonne = editable(Grille->currentColumn()) ? Grille->currentColumn() : int(kQuantite);
                guard(" (GKD)", [&] { commenceSaisie(Grille->currentRow(), colonne); });
                return true;
            }
            if (touche(key))
                return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
