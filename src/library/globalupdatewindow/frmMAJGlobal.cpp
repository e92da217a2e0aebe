#include "library/globalupdatewindow/frmMAJGlobal.h"

#include "company/settings/FormatsDecimales.h"
#include "company/vat/ListeTva.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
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

frmMAJGlobal::~frmMAJGlobal() = default;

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
    connect(CodeSaisi, &ctl::StdSais::lostFocus, this, [this] { codeQuitte(); });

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
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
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
    const int rang = int(choisis_.size());
    grille_->addWidget(texte, rang, 0);
    grille_->addWidget(saisie, rang, 1);
    choisis_.append(n);
    Texte.append(texte);
    Saisie.append(saisie);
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

void frmMAJGlobal::codeQuitte()
{
    const QString code = CodeSaisi->Text().trimmed();
    if (code == CodeSaisi->ValeurGotFocus().trimmed())
        return;
    if (code.isEmpty()) {
        LabelCode->clear();
        return;
    }
    if (!ChercheCle(table_.get(), QStringLiteral("="), {code})) {
        AfficheMessage(QStringLiteral("!#Code inconnu !"), titre_);
        CodeSaisi->SetText(CodeSaisi->ValeurGotFocus());
        return;
    }
    LabelCode->setText(LitValeurChamp(table_.get(), QStringLiteral("LibelleStd")).toString());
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
    ParcoursMaj parcours(table_.get(), portee);
    const BilanMaj bilan = majAutomatique(table_.get(), parcours, valeurs(), typeListe_, titre_);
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
    if (e->key() == Qt::Key_F3)
        Bouton_Click(2);
    else if (e->key() == Qt::Key_Escape)
        e->accept();  // swallowed: "Quitter" closes
    else
        QWidget::keyPressEvent(e);
}
