#include "library/priceupdatewindow/frmMAJTarifs.h"

#include "core/format/Nombres.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "library/priceupdatewindow/frmMAJTarifs1.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kDefaut = QStringLiteral("Fournisseur par défaut");

struct Reglage {
    char code;
    const char* format;
    bool coche;   // the "%" check box, else the "%" label when `unite`
    bool unite;
    bool pvFixe;  // "P.V reste fixe" enabled
    bool fournisseur;
};

const Reglage kReglages[] = {
    {'P', "3.4;B", true, false, true, true},   {'R', "2.2;B;>0", false, true, true, true},
    {'F', "3.4;B;>0", false, true, true, false}, {'B', "3.4;B", false, true, false, false},
    {'C', "1.6;G;B;>0", false, false, false, false}, {'V', "3.4;B", true, false, false, false},
};

void colour(QLabel* l, bool on)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, on ? QColor(0, 0, 128) : QColor(128, 128, 128));
    l->setPalette(pal);
}

} // namespace

frmMAJTarifs::frmMAJTarifs(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMAJTarifs"));
    setAttribute(Qt::WA_DeleteOnClose);
    titre_ = QStringLiteral("Mise à jour des tarifs des articles");
    setWindowTitle(titre_);
}

frmMAJTarifs::~frmMAJTarifs() = default;

bool frmMAJTarifs::ActiveForm()
{
    auto base = companyDatabase();
    if (!base)
        return false;
    articles_ = openTableOnIndex(base.get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
    if (LitPremier(articles_.get()) != 0 || articles_->Eof()) {
        AfficheMessage(QStringLiteral("!#Mise à jour impossible : aucun article n'a été défini."),
                       QStringLiteral("Tarifs des articles"));
        return false;
    }
    suppliers_ = openTableOnIndex(base.get(), QStringLiteral("Fournisseur"), QStringLiteral("Code"));

    auto* grille = new QGridLayout;
    const char* const libelles[] = {"Articles:", "Modification:", "Fournisseur:", "Valeur :", "P.V reste fixe:"};
    for (int i = 0; i < 5; ++i) {
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(libelles[i]), this);
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        grille->addWidget(Texte[size_t(i)], i, 0);
        grille->addWidget(Saisie[size_t(i)], i, 1);
        ctl::StdSais* s = Saisie[size_t(i)];
        connect(s, &ctl::StdSais::gotFocus, this, [this, s] { dernier_ = s; });
    }
    Saisie[0]->setFormat(QStringLiteral("20;M;R;S"));
    Saisie[1]->setTypeChamp(entry::TypeChoice);
    Saisie[1]->setFormat(
        QStringLiteral("&Prix d'achat;&Remise P.A;&Frais Gén.;&Bénéfice;&Coef. mult.;Prix de &vente;#F"));
    Saisie[1]->SetText(QStringLiteral("P"));
    Saisie[2]->setFormat(QStringLiteral("8;M;R;S"));
    Saisie[3]->setTypeChamp(entry::TypeNumber);
    Saisie[3]->setFormat(QStringLiteral("3.4;B;G"));
    Saisie[4]->setTypeChamp(entry::TypeChoice);
    Saisie[4]->setFormat(QStringLiteral("&Oui;&Non;#F"));
    Saisie[4]->SetText(QStringLiteral("O"));
    Label[0] = new QLabel(this);
    Label[2] = new QLabel(kDefaut, this);
    grille->addWidget(Label[0], 0, 2);
    grille->addWidget(Label[2], 2, 2);
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    grille->addWidget(TxtTous, 0, 3);
    Coche = new QCheckBox(this);
    Coche->setChecked(true);  // a percentage, the usual change
    Texte[6] = new QLabel(QStringLiteral("%"), this);
    Texte[5] = new QLabel(QStringLiteral("%"), this);
    Texte[5]->hide();
    auto* unite = new QHBoxLayout;
    unite->addWidget(Coche);
    unite->addWidget(Texte[6]);
    unite->addWidget(Texte[5]);
    unite->addStretch();
    grille->addLayout(unite, 3, 2);
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] { codeLeft(); });
    connect(Saisie[1], &ctl::StdSais::lostFocus, this, [this] { changeCodeLeft(); });
    connect(Saisie[2], &ctl::StdSais::lostFocus, this, [this] { supplierLeft(); });

    const char* const legendes[] = {"&Quitter; Ech", "&Manuelle; F2", "&Automatique; F3"};
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (int i : {1, 2, 0}) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(legendes[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        bas->addWidget(Bouton[size_t(i)]);
    }
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(grille);
    tout->addLayout(bas);
    show();
    return true;
}

void frmMAJTarifs::setSelection(const QVariantList& cles)
{
    selection_ = cles;
    QStringList premiers;
    for (qsizetype i = 0; i < cles.size() && i < 3; ++i)
        premiers << cles.at(i).toString();
    Saisie[0]->SetText(QString());
    Label[0]->setText(premiers.join(QStringLiteral(", ")) + (cles.size() > 3 ? QStringLiteral(" ...") : QString()));
    TxtTous->setText(cles.isEmpty() ? QStringLiteral("Tous") : QStringLiteral("Sélection"));
}

void frmMAJTarifs::codeLeft()
{
    ctl::StdSais* s = Saisie[0];
    const QString code = s->Text().trimmed();
    if (code == s->ValeurGotFocus().trimmed())
        return;
    if (code.isEmpty()) {
        Label[0]->clear();
        selection_.clear();
        TxtTous->setText(QStringLiteral("Tous"));
        return;
    }
    if (!ChercheCle(articles_.get(), QStringLiteral("="), {code})) {
        AfficheMessage(QStringLiteral("!#Cet article n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône "
                                      "de recherche pour consulter la liste."),
                       QStringLiteral("Article"));
        s->SetText(s->ValeurGotFocus());
        s->GardeFocus();
        s->setFocus();
        return;
    }
    selection_.clear();
    Label[0]->setText(LitValeurChamp(articles_.get(), QStringLiteral("libellestd")).toString());
}

void frmMAJTarifs::supplierLeft()
{
    ctl::StdSais* s = Saisie[2];
    const QString code = s->Text().trimmed();
    if (code.isEmpty()) {
        Label[2]->setText(kDefaut);
        return;
    }
    if (code == s->ValeurGotFocus().trimmed())
        return;
    ContexteExistence c;
    c.feuille = this;
    c.champCode = s;
    c.libelle = Label[2];
    c.table = suppliers_.get();
    c.code = code;
    c.codePrecedent = s->ValeurGotFocus();
    c.champNom = QStringLiteral("Nom");
    VerifieExistence(c, false, false);
}

void frmMAJTarifs::changeCodeLeft()
{
    ctl::StdSais* s = Saisie[1];
    if (s->Text() == s->ValeurGotFocus())
        return;
    const QChar code = s->Text().isEmpty() ? QLatin1Char('P') : s->Text().at(0).toUpper();
    for (const Reglage& r : kReglages) {
        if (QLatin1Char(r.code) != code)
            continue;
        Saisie[3]->setFormat(QString::fromLatin1(r.format));
        Coche->setVisible(r.coche);
        Texte[6]->setVisible(r.coche);
        Texte[5]->setVisible(r.unite);
        Saisie[4]->setEnabled(r.pvFixe);
        if (!r.pvFixe)
            Saisie[4]->SetText(QStringLiteral("N"));
        colour(Texte[4], r.pvFixe);
        // A hidden supplier field keeps its content.
        for (QWidget* w : {static_cast<QWidget*>(Texte[2]), static_cast<QWidget*>(Saisie[2]),
                           static_cast<QWidget*>(Label[2])})
            w->setVisible(r.fournisseur);
        if (r.fournisseur)
            Saisie[2]->setFocus();
    }
}

ChangeTarif frmMAJTarifs::change() const
{
    ChangeTarif c;
    const QString code = Saisie[1]->Text();
    c.code = code.isEmpty() ? QLatin1Char('P') : code.at(0).toUpper();
    c.valeur = ConvertitNombre(Saisie[3]->Text());
    c.pourcentage = Coche->isChecked();
    c.pvFixe = Saisie[4]->Text() == QLatin1String("O");
    return c;
}

PorteeTarifs frmMAJTarifs::portee() const
{
    PorteeTarifs p;
    p.code = Saisie[0]->Text().trimmed();
    if (p.code.isEmpty() && !selection_.isEmpty()) {
        p.selection = true;
        p.cles = selection_;
    }
    return p;
}

bool frmMAJTarifs::valueChecked(bool manuelle)
{
    if (ConvertitNombre(Saisie[3]->Text()) != 0)
        return true;
    if (manuelle) {
        AfficheMessage(QStringLiteral("!#La valeur de modification doit être renseignée !"), titre_);
        Saisie[3]->setFocus();
        return false;
    }
    if (AfficheMessage(QStringLiteral("?#La valeur de modification n'a pas été renseignée !@@Confirmez-vous le "
                                      "recalcul des tarifs ?"),
                       titre_, QStringLiteral("&Oui;+-&Non"))
        != 1) {
        Saisie[3]->setFocus();
        return false;
    }
    return true;
}

void frmMAJTarifs::Bouton_Click(int index)
{
    switch (index) {
    case 0: close(); break;
    case 1: {
        if (!valueChecked(true))
            return;
        const ChangeTarif c = change();
        // The supplier field counts only where it is shown.
        const QString four = !Saisie[2]->isHidden() ? Saisie[2]->Text().trimmed() : QString();
        auto* manuelle = new frmMAJTarifs1(this);
        manuelle->MAJ_Tarifs_Manuelle(portee(), QString(c.code), four, c.valeur, c.pourcentage, c.pvFixe);
        break;
    }
    case 2: {
        if (!valueChecked(false))
            return;
        const PorteeTarifs p = portee();
        QString question = QStringLiteral("?#Confirmez-vous la mise à jour");
        if (p.selection)
            question += QStringLiteral("@des articles sélectionnés ?");
        else if (p.code.isEmpty())
            question += QStringLiteral("@de tous les articles ?");
        else
            question += QStringLiteral("@de l'article '") + p.code + QStringLiteral("' ?");
        if (AfficheMessage(question, titre_, QStringLiteral("&Oui;+-&Non"), 759) != 1) {
            if (dernier_)
                dernier_->setFocus();
            return;
        }
        auto base = companyDatabase();
        const QString four = !Saisie[2]->isHidden() ? Saisie[2]->Text().trimmed() : QString();
        if (base)
            MAJAutomatique(*base, change(), four, p, QVariant(), titre_);
        close();
        break;
    }
    default: break;
    }
}

void frmMAJTarifs::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: Bouton_Click(1); break;
    case Qt::Key_F3: Bouton_Click(2); break;
    case Qt::Key_Escape: e->accept(); break;  // swallowed: "Quitter" closes
    default: QWidget::keyPressEvent(e);
    }
}
