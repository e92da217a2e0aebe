#include "jobs/consumptionwindow/frmSuiviConso.h"

#include "jobs/followup/ConsumptionRecap.h"
#include "jobs/followup/ConsumptionValidation.h"
#include "jobs/followup/SiteOrders.h"

#include "core/format/Dates.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "security/rights/Works.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Suivi des consommations");

QString nombre(double v)
{
    return v == 0 ? QString() : QString::number(v, 'g', 12);
}

// A number typed in a cell: comma or point, spaces ignored; empty is 0.
double lisNombre(QString texte)
{
    texte.remove(QLatin1Char(' '));
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    return texte.toDouble();
}

} // namespace

frmSuiviConso::frmSuiviConso(QWidget* parent) : forms::ToolWindow(QStringLiteral("frmSuiviConso"), kTitre, parent)
{
    base_ = companyDatabase();
    build();
}

frmSuiviConso::~frmSuiviConso() = default;

frmSuiviConso* frmSuiviConso::CodeAGerer(QWidget* FParent, int Op, const QString& Code)
{
    if (!security::VerifieDroitAcces(kDroit))
        return nullptr;
    if (Op != 0 && Code.trimmed().isEmpty())
        return nullptr;
    auto* form = new frmSuiviConso(FParent);
    bool charge = bool(form->base_);
    if (charge && Op != 0)
        charge = form->chargeSuivi(Code.trimmed());
    return openedOver(FParent, form, charge, form->Saisie[kCode]);
}

void frmSuiviConso::FromSuivi(const QString& CodeSuivi, const QString&, const QString&, const QString&)
{
    if (base_ && chargeSuivi(CodeSuivi))
        show();
}

void frmSuiviConso::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* entete = new QGridLayout;
    const char* textes[kChamps] = {"Suivi:", "Client:", "Support:", "&Libellé:", "Date de saisie :", "Information:"};
    const int longueurs[kChamps] = {8, 0, 0, 50, 8, 50};
    for (int i = 0; i < kChamps; ++i) {
        Saisie[i] = new QLineEdit(this);
        Saisie[i]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        if (longueurs[i])
            Saisie[i]->setMaxLength(longueurs[i]);
        else
            Saisie[i]->setReadOnly(true);
        auto* texte = new QLabel(QString::fromUtf8(textes[i]), this);
        texte->setBuddy(Saisie[i]);
        entete->addWidget(texte, i / 2, (i % 2) * 2);
        entete->addWidget(Saisie[i], i / 2, (i % 2) * 2 + 1);
    }
    connect(Saisie[kCode], &QLineEdit::editingFinished, this, [this] { guard(" (SLF)", [this] { codeQuitte(); }); });
    connect(Saisie[kLibelle], &QLineEdit::textEdited, this, [this] { modifie_ = !suivi_.isEmpty(); });
    layout->addLayout(entete);

    Grille = new QTableWidget(0, kColonnes, this);
    Grille->setObjectName(QStringLiteral("Scroll"));
    Grille->setHorizontalHeaderLabels({QStringLiteral("Référence"), QStringLiteral("Désignation"),
                                       QStringLiteral("Qté prévue"), QStringLiteral("Qté consommée"),
                                       QStringLiteral("Quantité"), QStringLiteral("Unité"),
                                       QStringLiteral("Prix unitaire")});
    const int largeurs[kColonnes] = {80, 240, 60, 60, 60, 30, 60};
    for (int c = 0; c < kColonnes; ++c)
        Grille->setColumnWidth(c, largeurs[c]);
    // F2 validates the window, so it does not open a cell.
    Grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::SelectedClicked);
    connect(Grille, &QTableWidget::cellChanged, this,
            [this](int l, int c) { guard(" (CellLF)", [&] { celluleChangee(l, c); }); });
    layout->addWidget(Grille, 1);

    recap_ = new QLabel(this);
    recap_->setObjectName(QStringLiteral("Recap"));
    recap_->hide();
    layout->addWidget(recap_);

    auto* boutons = new QHBoxLayout;
    const char* titres[kBoutons] = {"&Quitter", "&Valider", "&Chercher", "C&ommandes", "&Récapitulatif",
                                    "&Historique", "&Tranches", "&Support"};
    for (int i = 0; i < kBoutons; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(titres[i]), this);
        b->setObjectName(QStringLiteral("Bouton%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { guard(" (BC)", [&] { Bouton_Click(i); }); });
        boutons->addWidget(b);
        Bouton[i] = b;
    }
    // The history and tranche windows are not there yet.
    Bouton[kHistorique]->setEnabled(false);
    Bouton[kTranches]->setEnabled(false);
    Bouton[kChercher]->setEnabled(false);
    Bouton[kBoutonSupport]->setEnabled(false);
    layout->addLayout(boutons);
    vide();
}

void frmSuiviConso::vide()
{
    suivi_.clear();
    tranche_ = 0;
    attente_.clear();
    lignes_.clear();
    modifie_ = false;
    for (QLineEdit* s : Saisie)
        s->clear();
    Saisie[kDate]->setText(FormateDateCourte(QDate::currentDate()));
    setWindowTitle(kTitre);
    recap_->hide();
    rafraichitGrille();
}

bool frmSuiviConso::chargeSuivi(const QString& code)
{
    if (!proposeSauvegarde())
        return false;
    AfficheEtat(QStringLiteral("Initialisation en cours ..."));
    QString libelle;
    QString client;
    bool existe = false;
    dao::ReadRows(*base_,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT Suivi.Libelle, Client.Nom FROM Suivi"
                                 " LEFT JOIN Client ON Suivi.CodeClient = Client.Code WHERE Suivi.Code = [pCode]"),
                  [&](const dao::RowReader& row) {
                      existe = true;
                      libelle = row.Text(0);
                      client = row.Text(1);
                  },
                  {code});
    if (!existe) {
        AfficheEtat(QString());
        return false;
    }
    vide();
    suivi_ = code;
    Saisie[kCode]->setText(code);
    Saisie[kLibelle]->setText(libelle);
    Saisie[kClient]->setText(client);
    AfficheEtat(QStringLiteral("Lecture des données en cours ..."));
    arbre_ = followup::TrancheTree::load(*base_, suivi_);
    Bouton[kCommandes]->setEnabled(tranche_ == 0);
    lignes_ = followup::loadConsumption(*base_, suivi_, arbre_, tranche_, attente_);
    rafraichitGrille();
    AfficheEtat(QString());
    return true;
}

void frmSuiviConso::codeQuitte()
{
    const QString code = Saisie[kCode]->text().trimmed().toUpper();
    if (code == suivi_ || code.isEmpty())
        return;
    if (!chargeSuivi(code))
        Saisie[kCode]->setText(suivi_);
}

void frmSuiviConso::rafraichitGrille()
{
    remplit_ = true;
    Grille->setRowCount(int(lignes_.size()) + 1); // one empty line to type a new article
    for (int l = 0; l < Grille->rowCount(); ++l) {
        const followup::ConsumptionLine line = l < lignes_.size() ? lignes_[l] : followup::ConsumptionLine{};
        const QString textes[kColonnes] = {line.ref, line.lib, nombre(line.qtePrev), nombre(line.qteCons),
                                           nombre(line.qteSais), line.unite, nombre(line.prix)};
        for (int c = 0; c < kColonnes; ++c) {
            auto* item = new QTableWidgetItem(textes[c]);
            if (c == kQtePrev || c == kQteCons)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Grille->setItem(l, c, item);
        }
    }
    remplit_ = false;
}

void frmSuiviConso::celluleChangee(int ligne, int col)
{
    if (remplit_)
        return;
    const QString texte = Grille->item(ligne, col)->text().trimmed();
    if (ligne >= lignes_.size()) {
        if (texte.isEmpty() || (col != kRef && col != kLib))
            return rafraichitGrille();
        if (lignes_.size() >= kMaxLignes)
            return rafraichitGrille();
        lignes_.append(followup::ConsumptionLine{});
    }
    switch (col) {
    case kRef:
        referenceSaisie(ligne, texte.toUpper());
        break;
    case kLib:
        libelleSaisi(ligne, texte);
        break;
    case kQteSais:
        quantiteSaisie(ligne, lisNombre(texte));
        break;
    case kPrix:
        prixSaisi(ligne, lisNombre(texte));
        break;
    case kUnite: {
        followup::ConsumptionLine& l = lignes_[ligne];
        l.unite = texte.left(3);
        if (l.ref.startsWith(QLatin1Char('(')))
            followup::writeUnreferencedSupply(*base_, suivi_, l.ref, l.lib, l.unite, l.prix);
        break;
    }
    default:
        break;
    }
    // A line left without reference nor label is no line.
    if (ligne < lignes_.size() && lignes_[ligne].ref.isEmpty() && lignes_[ligne].lib.isEmpty())
        lignes_.removeAt(ligne);
    rafraichitGrille();
}

void frmSuiviConso::referenceSaisie(int ligne, const QString& code)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (code == l.ref)
        return;
    if (!l.ref.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas modifier un code existant !"), QStringLiteral("Attention"));
        return;
    }
    if (code.isEmpty())
        return;
    for (int i = 0; i < lignes_.size(); ++i) {
        if (i != ligne && lignes_[i].ref == code) {
            AfficheMessage(QStringLiteral("!#Ce code est déjà présent !"), QStringLiteral("Attention"));
            return;
        }
    }
    const followup::ReferenceChoice choix = followup::chooseReference(*base_, suivi_, code);
    if (!choix.error.isEmpty()) {
        AfficheMessage(choix.error, QStringLiteral("Attention"));
        return;
    }
    l.ref = code;
    l.lib = choix.lib;
    l.unite = choix.unite;
    l.prix = choix.prix;
    l.fg = choix.fg;
}

void frmSuiviConso::libelleSaisi(int ligne, const QString& libelle)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (libelle == l.lib)
        return;
    if (l.ref.isEmpty()) {
        if (libelle.isEmpty())
            return;
        l.lib = libelle;
        l.ref = followup::newUnreferencedSupply(*base_, suivi_, libelle, l.unite, l.prix);
        return;
    }
    if (!l.ref.startsWith(QLatin1Char('(')))
        return; // an article's label is the article's
    l.lib = libelle;
    followup::writeUnreferencedSupply(*base_, suivi_, l.ref, l.lib, l.unite, l.prix);
}

void frmSuiviConso::quantiteSaisie(int ligne, double quantite)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (l.ref.isEmpty() && l.lib.isEmpty())
        return;
    if (quantite == l.qteSais)
        return;
    const QString refus = followup::enterQuantity(attente_, arbre_, tranche_, l, quantite);
    if (!refus.isEmpty()) {
        AfficheMessage(refus, QStringLiteral("Attention"));
        return;
    }
    modifie_ = true;
}

void frmSuiviConso::prixSaisi(int ligne, double prix)
{
    followup::ConsumptionLine& l = lignes_[ligne];
    if (l.ref.isEmpty() && l.lib.isEmpty())
        return;
    followup::enterPrice(attente_, l, prix);
    if (l.ref.startsWith(QLatin1Char('(')))
        followup::writeUnreferencedSupply(*base_, suivi_, l.ref, l.lib, l.unite, l.prix);
    modifie_ = true;
}

void frmSuiviConso::insereLigne()
{
    const int ligne = std::max(0, Grille->currentRow());
    if (lignes_.size() >= kMaxLignes || ligne > lignes_.size())
        return;
    lignes_.insert(ligne, followup::ConsumptionLine{});
    rafraichitGrille();
}

void frmSuiviConso::supprimeLigne()
{
    const int ligne = Grille->currentRow();
    if (ligne < 0 || ligne >= lignes_.size())
        return;
    const followup::ConsumptionLine l = lignes_[ligne];
    if (!l.ref.isEmpty()) {
        if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de cette ligne ?"),
                           QStringLiteral("Suppression"), QStringLiteral("-&Oui;+&Non"))
            != 1)
            return;
        AfficheEtat(QStringLiteral("Suppression en cours ..."));
        const bool fait = followup::supprimeArticle(*base_, suivi_, arbre_, tranche_, l.ref, attente_, windowTitle());
        AfficheEtat(QString());
        if (!fait)
            return;
    }
    lignes_.removeAt(ligne);
    rafraichitGrille();
}

bool frmSuiviConso::proposeSauvegarde()
{
    if (!modifie_ || suivi_.isEmpty())
        return true;
    const int reponse = AfficheMessage(QStringLiteral("?#Désirez-vous sauvegarder les modifications")
                                           + QStringLiteral("@apportées au suivi [") + suivi_ + QStringLiteral("] ?"),
                                       QStringLiteral("Confirmation"), QStringLiteral("+&Oui;-&Non"));
    if (reponse == 1)
        return valide();
    modifie_ = false;
    return true;
}

bool frmSuiviConso::valide()
{
    if (suivi_.isEmpty())
        return true;
    AfficheEtat(QStringLiteral("Validation en cours ..."));
    const QVariant saisie = ValideDate(Saisie[kDate]->text());
    const QDate date = saisie.isNull() ? QDate::currentDate() : saisie.toDate();
    const bool fait = followup::valideConsommation(
        *base_, {suivi_, Saisie[kLibelle]->text(), Saisie[kInfo]->text(), date}, attente_, windowTitle());
    AfficheEtat(QString());
    if (fait) {
        attente_.clear();
        modifie_ = false;
    }
    return fait;
}

void frmSuiviConso::commandes()
{
    if (suivi_.isEmpty() || tranche_ != 0)
        return;
    QVector<followup::SiteOrderLine> lignes = followup::siteOrderLines(*base_, suivi_);
    if (lignes.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Aucune commande ne concerne ce suivi."), QStringLiteral("Commandes"));
        return;
    }
    // Every remaining share taken in; the choosing list is still to come.
    if (followup::integreCommandes(*base_, suivi_, lignes, lignes_, attente_, tranche_) > 0)
        modifie_ = true;
    rafraichitGrille();
}

void frmSuiviConso::afficheRecap()
{
    if (recap_->isVisible()) {
        recap_->hide();
        return;
    }
    const int ligne = Grille->currentRow();
    if (ligne < 0 || ligne >= lignes_.size())
        return;
    const followup::ConsumptionLine& l = lignes_[ligne];
    const double ecart = l.qtePrev - l.qteCons;
    recap_->setText(QStringLiteral("Prévu %1  Réalisé %2  Ecart %3  Ecart % %4")
                        .arg(nombre(l.qtePrev), nombre(l.qteCons), nombre(ecart),
                             QString::number(followup::gapPercent(l.qtePrev, l.qteCons), 'f', 2)));
    recap_->show();
}

void frmSuiviConso::Bouton_Click(int Index)
{
    switch (Index) {
    case kQuitter:
        if (recap_->isVisible())
            recap_->hide();
        else
            close();
        break;
    case kValider:
        if (recap_->isVisible()) {
            recap_->hide();
            break;
        }
        if (valide())
            vide();
        break;
    case kCommandes:
        commandes();
        break;
    case kRecap:
        afficheRecap();
        break;
    default:
        break;
    }
}

void frmSuiviConso::keyPressEvent(QKeyEvent* e)
{
    const int boutonDe = e->key() == Qt::Key_F2   ? kValider
                         : e->key() == Qt::Key_F6 ? kCommandes
                         : e->key() == Qt::Key_F7 ? kRecap
                         : e->key() == Qt::Key_Escape ? kQuitter
                                                      : -1;
    if (boutonDe >= 0) {
        e->accept();
        if (Bouton[boutonDe]->isEnabled())
            guard(" (FKD)", [&] { Bouton_Click(boutonDe); });
        return;
    }
    if (e->key() == Qt::Key_F9 || e->key() == Qt::Key_F10) {
        e->accept();
        guard(" (FKD)", [&] { e->key() == Qt::Key_F9 ? insereLigne() : supprimeLigne(); });
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}

void frmSuiviConso::closeEvent(QCloseEvent* e)
{
    if (!closing() && !proposeSauvegarde()) {
        e->ignore();
        return;
    }
    forms::ToolWindow::closeEvent(e);
}
