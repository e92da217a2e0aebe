#include "library/globalupdatewindow/frmMAJGlobal.h"

#include "company/settings/FormatsDecimales.h"
#include "company/vat/ListeTva.h"
#include "core/format/Libelles.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/errors/GereErreur.h"
#include "core/forms/Feuilles.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "library/families/CodesFamille.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

struct Reglage {
    int genre;
    QString format;
    QString initiale;
};

Reglage reglage(const ChampMaj& c)
{
    if (c.type == 1)
        return {entry::TypeChoice, QStringLiteral("&Oui;&Non;#F"), QStringLiteral("N")};
    if (c.type >= 2 && c.type <= 7)
        return {entry::TypeNumber, TraduitDecimalesFormat(c.format), QStringLiteral("0")};
    if (c.type == 8)
        return {entry::TypeDate, c.format, QString()};
    if (c.type == kTypeChoix) {
        const qsizetype at = c.format.indexOf(QLatin1Char('&'));
        return {entry::TypeChoice, c.format + QStringLiteral(";#F"), at >= 0 ? c.format.mid(at + 1, 1) : QString()};
    }
    if (c.type == kTypeCompte)
        return {entry::TypeAccount, c.format + QStringLiteral(";F"), QString()};
    if (c.taille > 0)
        return {entry::TypeText, QStringLiteral("%1;%2").arg(c.taille).arg(c.format), QString()};
    return {entry::TypeText, c.format, QString()};
}

} // namespace

frmMAJGlobal::frmMAJGlobal(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMAJGlobal"));
    setAttribute(Qt::WA_DeleteOnClose);
}

frmMAJGlobal::~frmMAJGlobal()
{
    if (selection_) {
        selection_->setNoUnload(false);
        selection_->close();
    }
}

bool frmMAJGlobal::ActiveForm(const QString& typeListe)
{
    typeListe_ = typeListe;
    const bool ouvrages = typeListe == QLatin1String("ELEMOUV");
    titre_ = QStringLiteral("Modifications globales des ") + motMaj(typeListe);
    setWindowTitle(titre_);
    dao::Database* base = companyDatabase().get();
    if (!base)
        return false;
    const QString table = tableMaj(typeListe);
    table_ = openTableOnIndex(base, table, QStringLiteral("Code"));
    QString description = descriptionMaj(typeListe);
    LitRubSup(*base, table, description);
    catalogue_ = construitCatalogue(*base, table, description);

    auto* haut = new QHBoxLayout;
    haut->addWidget(new QLabel(ouvrages ? QStringLiteral("Ouvrages:") : QStringLiteral("Articles:"), this));
    CodeSaisi = new ctl::StdSais(this);
    CodeSaisi->setObjectName(QStringLiteral("CodeSaisi"));
    CodeSaisi->setFormat(QStringLiteral("20;M;R;S"));
    haut->addWidget(CodeSaisi);
    LabelCode = new QLabel(this);
    LabelCode->setObjectName(QStringLiteral("LabelCode"));
    haut->addWidget(LabelCode, 1);
    CodeSaisi->setStatusTip(QStringLiteral("F4 : Sélection des ") + motMaj(typeListe));
    connect(CodeSaisi, &ctl::StdSais::lostFocus, this, [this] { codeQuitte(); });
    connect(CodeSaisi, &ctl::StdSais::searchRequested, this, [this] { choisitElements(); });

    ListeChmp = new QListWidget(this);
    ListeChmp->setObjectName(QStringLiteral("ListeChmp"));
    for (int i = 0; i < catalogue_.size(); ++i) {
        if (catalogue_.at(i).nom.isEmpty())
            continue;
        ListeChmp->addItem(catalogue_.at(i).nom);
        listes_.append(i);
    }
    connect(ListeChmp, &QListWidget::itemDoubleClicked, this, [this] { ajouteChamp(); });
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(new QLabel(QStringLiteral("Liste des champs :"), this));
    gauche->addWidget(ListeChmp);

    const char* const legendes[] = {"&Quitter; Ech", "&Manuelle; F2", "&Automatique; F3", "Aj&outer >>",
                                    "<< &Enlever"};
    for (int i = 0; i < 5; ++i) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(legendes[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton"));
        Bouton[size_t(i)]->setProperty("Index", i);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    // The item-by-item update is not offered yet.
    Bouton[1]->setEnabled(false);
    auto* milieu = new QVBoxLayout;
    milieu->addStretch();
    milieu->addWidget(Bouton[3]);
    milieu->addWidget(Bouton[4]);
    milieu->addStretch();

    FrameSaisie = new QGroupBox(QStringLiteral("Valeur des champs :"), this);
    grille_ = new QGridLayout(FrameSaisie);
    grille_->setRowStretch(kChampsMaj, 1);

    auto* centre = new QHBoxLayout;
    centre->addLayout(gauche);
    centre->addLayout(milieu);
    centre->addWidget(FrameSaisie, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (int i : {1, 2, 0})
        bas->addWidget(Bouton[size_t(i)]);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addLayout(centre, 1);
    tout->addLayout(bas);
    if (ListeChmp->count() > 0)
        ListeChmp->setCurrentRow(0);
    show();
    return true;
}

void frmMAJGlobal::ajouteChamp()
{
    const int ligne = ListeChmp->currentRow();
    if (ligne < 0)
        return;
    const int n = listes_.at(ligne);
    if (const qsizetype deja = choisis_.indexOf(n); deja >= 0) {
        Saisie.at(deja)->setFocus();
        return;
    }
    const ChampMaj& c = catalogue_.at(n);
    const Reglage r = reglage(c);
    auto* texte = new QLabel(c.nom + QStringLiteral(" :"), FrameSaisie);
    auto* saisie = new ctl::StdSais(FrameSaisie);
    saisie->setObjectName(QStringLiteral("Saisie"));
    saisie->setProperty("Index", n);
    saisie->setTypeChamp(r.genre);
    saisie->setFormat(r.format);
    const bool tva = c.colonne.compare(QLatin1String("CodeTVA"), Qt::CaseInsensitive) == 0;
    saisie->SetText(tva ? QString::number(TauxTvaDefaut()) : r.initiale);
    // Tab from an entry goes to the next one, then to "Automatique", never
    // to "Quitter", whose focus would skip the field's check.
    QWidget::setTabOrder(Saisie.isEmpty() ? static_cast<QWidget*>(ListeChmp) : Saisie.last(), saisie);
    QWidget::setTabOrder(saisie, Bouton[2]);
    const int rang = int(choisis_.size());
    grille_->addWidget(texte, rang, 0);
    grille_->addWidget(saisie, rang, 1);
    // The layout would show them only later: too late for the focus.
    texte->show();
    saisie->show();
    choisis_.append(n);
    Texte.append(texte);
    Saisie.append(saisie);
    if (!c.tableLiee.isEmpty() && !liees_.count(c.tableLiee)) {
        try {
            liees_[c.tableLiee] = openTableOnIndex(companyDatabase().get(), c.tableLiee, QStringLiteral("Code"));
        } catch (...) {
            GereErreur(titre_ + QStringLiteral(" (CGE)"));
            close();
            return;
        }
    }
    if (c.colonne == QLatin1String("Famille"))
        saisie->setStatusTip(QStringLiteral("F4 : Liste des familles"));
    else if (!c.tableLiee.isEmpty())
        saisie->setStatusTip(QStringLiteral("F4 : Liste des ") + c.nom + QStringLiteral("s"));
    connect(saisie, &ctl::StdSais::lostFocus, this, [this, saisie] { saisieQuittee(saisie); });
    saisie->setFocus();
}

void frmMAJGlobal::enleveChamp()
{
    const int ligne = ListeChmp->currentRow();
    if (ligne < 0)
        return;
    const int n = listes_.at(ligne);
    const qsizetype place = choisis_.indexOf(n);
    if (place < 0) {
        AfficheMessage(QStringLiteral("i#Le champs '") + catalogue_.at(n).nom + QStringLiteral("' n'est pas présent."),
                       QStringLiteral("Information"));
        return;
    }
    delete Texte.takeAt(place);
    delete Saisie.takeAt(place);
    choisis_.removeAt(place);
    // The pairs below move up one place.
    for (qsizetype i = place; i < choisis_.size(); ++i) {
        grille_->addWidget(Texte.at(i), int(i), 0);
        grille_->addWidget(Saisie.at(i), int(i), 1);
    }
}

void frmMAJGlobal::saisieQuittee(ctl::StdSais* saisie)
{
    const qsizetype place = Saisie.indexOf(saisie);
    if (place < 0 || Bouton[0]->hasFocus() || saisie->Text().trimmed().isEmpty())
        return;
    const ChampMaj& c = catalogue_.at(choisis_.at(place));
    const auto lie = liees_.find(c.tableLiee);
    if (lie == liees_.end() || !lie->second)
        return;
    QString code = saisie->Text().trimmed();
    if (c.colonne == QLatin1String("Famille")) {
        code = NettoieCode(code);
        saisie->SetText(code);
    }
    if (ChercheCle(lie->second.get(), QStringLiteral("="), {code}))
        return;
    saisie->SetText(saisie->ValeurGotFocus());
    AfficheErreurSaisie(saisie, QStringLiteral("!#Code inconnu !@@Appuyez sur la touche 'F4', ou@cliquez sur "
                                               "l'icône de recherche@pour consulter la liste."));
}

void frmMAJGlobal::codeQuitte()
{
    const QString code = CodeSaisi->Text().trimmed();
    if (code == CodeSaisi->ValeurGotFocus().trimmed())
        return;
    if (code.isEmpty()) {
        LabelCode->clear();
        marques_.clear();
        return;
    }
    if (!ChercheCle(table_.get(), QStringLiteral("="), {code})) {
        AfficheMessage(QStringLiteral("!#Code inconnu !"), titre_);
        CodeSaisi->SetText(CodeSaisi->ValeurGotFocus());
        return;
    }
    LabelCode->setText(LitValeurChamp(table_.get(), QStringLiteral("LibelleStd")).toString());
}

void frmMAJGlobal::choisitElements()
{
    if (selection_) {
        OuvreFeuille(this, selection_);
        return;
    }
    lists::ListOptions options;
    options.titre = QStringLiteral("Sélection des ") + motMaj(typeListe_);
    lists::OuvreListe(this, typeListe_, this, QStringLiteral("Selection"), options);
}

void frmMAJGlobal::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0 || TypeListe != typeListe_)
        return;
    if (indexBouton >= 10 && indexBouton <= 13) {
        FiltreListeFamille(FListe, indexBouton, filtreFamille_,
                           indexBouton == 13 && typeListe_ == QLatin1String("ELEMOUV") ? QStringLiteral("FAMOUV")
                                                                                        : QStringLiteral("FAMART"));
        return;
    }
    if (indexBouton == 0) {
        CodeSaisi->SetText(QString());
        LabelCode->clear();
        marques_.clear();
        FListe->setNoUnload(false);
        selection_ = nullptr;
        return;
    }
    if (indexBouton != 1 || FListe->NbrTotal() == 0)
        return;
    marques_.clear();
    const long long marquees = FListe->NbrSelect();
    if (marquees <= 1) {
        if (marquees == 1)
            FListe->MoveFirst();
        const QString code = FListe->GetID().toString();
        if (!code.isEmpty() && ChercheCle(table_.get(), QStringLiteral("="), {code})) {
            CodeSaisi->SetText(code);
            LabelCode->setText(LitValeurChamp(table_.get(), QStringLiteral("LibelleStd")).toString());
        }
    } else {
        FListe->MoveFirst();
        QStringList codes;
        for (long long i = 0; i < marquees; ++i) {
            const QVariant id = FListe->GetID();
            marques_.append(id);
            codes << id.toString();
            FListe->MoveNext();
        }
        CodeSaisi->SetText(QString());
        LabelCode->setText(LibelleMarques(codes));
        FListe->MoveFirst();
    }
    FListe->setNoUnload(true);
    LibereFeuille(FListe);
    FListe->hide();
    selection_ = FListe;
}

bool frmMAJGlobal::VerifieChoix()
{
    if (choisis_.isEmpty()) {
        AfficheMessage(
            QStringLiteral("!#Vous devez sélectionner au moins un champ@pour effectuer une mise à jour globale !"),
            titre_);
        ListeChmp->setCurrentRow(0);
        ListeChmp->setFocus();
        return false;
    }
    portee_ = genrePortee(CodeSaisi->Text().trimmed(), LabelCode->text());
    return true;
}

QList<ValeurMaj> frmMAJGlobal::valeurs() const
{
    QList<ValeurMaj> v;
    for (qsizetype i = 0; i < choisis_.size(); ++i)
        v.append({catalogue_.at(choisis_.at(i)), Saisie.at(i)->Text()});
    return v;
}

void frmMAJGlobal::majAuto()
{
    if (!VerifieChoix())
        return;
    const QString mot = motMaj(typeListe_);
    const QString code = CodeSaisi->Text().trimmed();
    QString question = QStringLiteral("?#Confirmez-vous la mise à jour automatique");
    if (portee_ == PorteeMaj::Code)
        question += QStringLiteral("@du code '") + code + QStringLiteral("' ?");
    else if (portee_ == PorteeMaj::Tous)
        question += QStringLiteral("@de tous les ") + mot + QStringLiteral(" ?");
    else
        question += QStringLiteral("@des ") + mot + QStringLiteral(" sélectionnés ?");
    if (AfficheMessage(question, titre_, QStringLiteral("&Oui;+-&Non"), 758) != 1)
        return;
    PorteeMaj portee;
    portee.genre = portee_;
    portee.code = code;
    portee.cles = marques_;
    ParcoursMaj parcours(table_.get(), portee);
    const BilanMaj bilan = majAutomatique(*companyDatabase(), table_.get(), parcours, valeurs(), typeListe_, titre_);
    if (!bilan.arrete)
        close();
}

void frmMAJGlobal::Bouton_Click(int index)
{
    switch (index) {
    case 0: close(); break;
    case 2: majAuto(); break;
    case 3: ajouteChamp(); break;
    case 4: enleveChamp(); break;
    default: break;
    }
}

void frmMAJGlobal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        if (CodeSaisi->hasFocus())
            choisitElements();
    } else {
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, 0);
    }
    // Esc included: it goes no further than the buttons.
    e->accept();
}
