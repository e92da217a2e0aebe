#include "library/familywindow/frmFamilleRech.h"

#include "library/families/FicheFamille.h"
#include "library/listfilters/FiltresListe.h"

#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/RuntimeError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Familles");

QString joinConditions(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() ? b : a;
    return a + QStringLiteral(" AND ") + b;
}

bool isListWindow(const QWidget* w)
{
    return w && w->objectName().toUpper() == QLatin1String("FRMZUVLISTE");
}

} // namespace

template <class Body>
bool frmFamilleRech::guard(const char* tag, Body&& body)
{
    if (handleErrors(kTitle + QLatin1String(tag), std::forward<Body>(body)))
        return true;
    unload();
    return false;
}

frmFamilleRech::frmFamilleRech(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFamilleRech"));
    setWindowTitle(kTitle);
    genre_ = genreFamille(QStringLiteral("FAMART"));
    build();
}

frmFamilleRech::~frmFamilleRech()
{
    unloading_ = true;
    unload();
}

void frmFamilleRech::build()
{
    Carre1 = new QFrame(this);
    Carre1->setObjectName(QStringLiteral("Carre1"));
    Carre1->setFrameShape(QFrame::StyledPanel);
    OutLine = new QTreeWidget(Carre1);
    OutLine->setObjectName(QStringLiteral("OutLine"));
    OutLine->setHeaderHidden(true);
    OutLine->setColumnCount(1);
    OutLine->setExpandsOnDoubleClick(false);
    OutLine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OutLine->setMinimumSize(OutLine->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 28,
                            OutLine->fontMetrics().height() * 16);
    OutLine->installEventFilter(this);
    OutLine->viewport()->installEventFilter(this);
    // The expand and collapse of an item's box are drill-down requests; they
    // rebuild the tree, so after the view has finished with the item.
    connect(OutLine, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!remplissage_)
            QMetaObject::invokeMethod(
                this, [this, i = item->data(0, kIndexRole).toInt()] { demande(&FamilyDrillDown::plus, i); },
                Qt::QueuedConnection);
    });
    connect(OutLine, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!remplissage_)
            QMetaObject::invokeMethod(
                this, [this, i = item->data(0, kIndexRole).toInt()] { demande(&FamilyDrillDown::moins, i); },
                Qt::QueuedConnection);
    });
    auto* inner = new QVBoxLayout(Carre1);
    inner->addWidget(OutLine);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const captions[] = {"&Annuler;Ech", "&Valider;F2", "A&ppliquer;Ent", "&Fam. Ouvr.;F3"};
    for (int i : {3, 2, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Carre1, 1);
    layout->addLayout(bar);
}

dao::Recordset* frmFamilleRech::familles() const
{
    return genre_.type == QLatin1String("FAMOUV") ? famillesOuvrage_.get() : famillesArticle_.get();
}

void frmFamilleRech::setGenre(const QString& type)
{
    genre_ = genreFamille(type);
    setProperty("HelpContext", genre_.aideRecherche);
    setWindowTitle(genre_.titreRecherche);
    Bouton[3]->setCaption(genre_.boutonAutre);
    arbre_ = std::make_unique<FamilyDrillDown>(familles());
}

bool frmFamilleRech::charge(const QString& type)
{
    if (charge_)
        return true;
    const auto db = companyDatabase();
    if (!db)
        throw runtime::RuntimeError(3420, QStringLiteral("FamilleArticle"));
    famillesArticle_ = OuvreTable(db.get(), {QStringLiteral("FamilleArticle")});
    famillesOuvrage_ = OuvreTable(db.get(), {QStringLiteral("FamilleOuvrage")});
    charge_ = true;
    arbrePret_ = false;
    setGenre(type);
    return true;
}

void frmFamilleRech::unload()
{
    if (isVisible() || EstFeuilleInscrite(this))
        masque();
    arbre_.reset();
    FermeRecordset(famillesArticle_);
    FermeRecordset(famillesOuvrage_);
    charge_ = arbrePret_ = false;
    if (!unloading_ && OutLine)
        OutLine->clear();
}

QString frmFamilleRech::Go(QWidget* FListe, const QString& TypFam, bool flAddWhere, bool flNoUnload)
{
    QString result;
    QPointer<frmFamilleRech> self(this);
    guard(" (RF)", [&] {
        code_.clear();
        libelle_.clear();
        appelant_ = FListe;
        ajouteWhere_ = flAddWhere;
        charge(TypFam);
        if (!companyParameters().VisuFamArbo) {
            result = goListe(FListe);
            unload();
            return;
        }
        if (!arbrePret_ && !premierAffichage(FListe)) {
            unload();
            return;
        }
        if (!OuvreFeuille(FListe, this, OutLine))
            return;
        OutLine->setFocus();
        if (isVisible())
            AttendFermetureFeuille(this);
        if (!self)
            return;
        result = MakeFiltre();
        if (!flNoUnload)
            unload();
    });
    return result;
}

bool frmFamilleRech::premierAffichage(QWidget* appelant)
{
    // Off a list there is nothing to apply a filter to.
    Bouton[2]->setVisible(isListWindow(appelant));
    setGenre(genre_.type);
    if (!arbre_->remplitPremierNiveau()) {
        AfficheMessage(QStringLiteral("!#Recherche impossible : aucune famille n'a été définie."),
                       QStringLiteral("Recherche"));
        return false;
    }
    arbrePret_ = true;
    afficheArbre(0);
    return true;
}

QString frmFamilleRech::goListe(QWidget* appelant)
{
    ouvreListeFamilles(appelant);
    while (listeFamilles_ && !listeFamilles_->isUnloaded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    return MakeFiltre();
}

void frmFamilleRech::ouvreListeFamilles(QWidget* parent)
{
    listeFamilles_ = nullptr;
    lists::OuvreListe(parent, genre_.type, this, genre_.type + genre_.autreType);
}

void frmFamilleRech::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    guard(" (RF)", [&] {
        switch (indexBouton) {
        case -2:
            listeFamilles_ = FListe;
            break;
        case -3:
            FListe->setProperty("HelpContext", genre_.aideRecherche);
            break;
        case 0:
            prendFamille(FListe);
            break;
        case 3:
            prendFamille(FListe);
            appliqueFiltre();
            break;
        case 2:
            if (!autreTypeExiste())
                break;
            FListe->close();
            setGenre(genre_.autreType);
            code_.clear();
            libelle_.clear();
            ouvreListeFamilles(appelant_);
            break;
        default:
            break;
        }
    });
}

void frmFamilleRech::prendFamille(lists::frmZUVListe* liste)
{
    code_.clear();
    libelle_.clear();
    if (!liste || !liste->EnregValide())
        return;
    const QString code = liste->GetID().toString().trimmed();
    if (FamilleExiste(familles(), code)) {
        code_ = code;
        libelle_ = LitValeurChamp(familles(), QStringLiteral("Libelle")).toString();
    }
}

bool frmFamilleRech::autreTypeExiste()
{
    dao::Recordset* autre =
        genre_.type == QLatin1String("FAMOUV") ? famillesArticle_.get() : famillesOuvrage_.get();
    if (LitPremier(autre) == 0 && !autre->Eof())
        return true;
    AfficheMessage(genre_.aucuneAutre, QStringLiteral("Recherche"));
    return false;
}

QString frmFamilleRech::MakeFiltre() const
{
    if (!ajouteWhere_)
        return code_;
    return code_.isEmpty() ? QString() : ConditionFamille(code_);
}

void frmFamilleRech::afficheArbre(int courant)
{
    remplissage_ = true;
    OutLine->clear();
    const QIcon pictures[] = {style()->standardIcon(QStyle::SP_DirClosedIcon),
                              style()->standardIcon(QStyle::SP_DirOpenIcon),
                              style()->standardIcon(QStyle::SP_FileIcon)};
    QList<QTreeWidgetItem*> items;
    QList<QTreeWidgetItem*> lastAt; // the last item shown at each indent
    const QList<FamilyDrillDown::Element>& elements = arbre_->elements();
    for (int i = 0; i < elements.size(); ++i) {
        const FamilyDrillDown::Element& e = elements.at(i);
        QTreeWidgetItem* parent = e.retrait > 1 && lastAt.size() >= e.retrait - 1 ? lastAt.at(e.retrait - 2) : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(OutLine);
        item->setText(0, e.texte);
        item->setIcon(0, pictures[e.image]);
        item->setData(0, kIndexRole, i);
        item->setData(0, kImageRole, int(e.image));
        if (e.image == FamilyDrillDown::Fermee)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        lastAt.resize(e.retrait);
        lastAt[e.retrait - 1] = item;
        items << item;
    }
    for (int i = 0; i < elements.size(); ++i)
        if (elements.at(i).image == FamilyDrillDown::Ouverte)
            items.at(i)->setExpanded(true);
    QTreeWidgetItem* current = items.value(courant);
    if (current)
        OutLine->setCurrentItem(current);
    remplissage_ = false;
}

int frmFamilleRech::indexCourant() const
{
    const QTreeWidgetItem* item = OutLine->currentItem();
    return item ? item->data(0, kIndexRole).toInt() : -1;
}

void frmFamilleRech::demande(int (FamilyDrillDown::*action)(int), int index)
{
    if (!arbre_ || index < 0)
        return;
    guard(" (IR)", [&] { afficheArbre(((*arbre_).*action)(index)); });
}

bool frmFamilleRech::valide()
{
    code_.clear();
    libelle_.clear();
    const int index = indexCourant();
    if (!arbre_ || index < 0)
        return false;
    QString libelle;
    const QString code = arbre_->codeExistant(index, &libelle);
    if (code.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Cette famille a été supprimée@par un autre poste."), QStringLiteral("Réseau"));
        OutLine->setFocus();
        return false;
    }
    code_ = code;
    libelle_ = libelle;
    return true;
}

void frmFamilleRech::appliqueFiltre()
{
    // The type box ticked on the list keeps filtering with the family.
    if (auto* liste = qobject_cast<lists::frmZUVListe*>(appelant_.data()))
        liste->AddWhere(joinConditions(FiltreTypesCoches(liste), MakeFiltre()));
}

void frmFamilleRech::basculeType()
{
    if (!autreTypeExiste())
        return;
    setGenre(genre_.autreType);
    code_.clear();
    libelle_.clear();
    arbre_->remplitPremierNiveau();
    afficheArbre(0);
    OutLine->setFocus();
}

void frmFamilleRech::masque()
{
    hide();
    LibereFeuille(this);
}

void frmFamilleRech::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        switch (Index) {
        case 0:
            code_.clear();
            libelle_.clear();
            masque();
            break;
        case 1:
            if (valide())
                masque();
            break;
        case 2:
            if (valide()) {
                appliqueFiltre();
                OutLine->setFocus();
            }
            break;
        case 3:
            basculeType();
            break;
        default:
            break;
        }
    });
}

void frmFamilleRech::touche(int key, int shift)
{
    guard(" (FKP)", [&] {
        if (key == ctl::VkReturn && shift == 0 && Bouton[2]->isHidden())
            key = ctl::VkF2;
        GereToucheFeuille(this, key, shift);
    });
}

void frmFamilleRech::keyPressEvent(QKeyEvent* e)
{
    const int shift = ctl::shiftState(e->modifiers());
    e->accept();
    touche(ctl::virtualKey(e), shift);
}

bool frmFamilleRech::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == OutLine->viewport()) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton) {
            if (QTreeWidgetItem* item = OutLine->itemAt(m->position().toPoint()))
                demande(&FamilyDrillDown::choisit, item->data(0, kIndexRole).toInt());
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::RightButton) {
            if (QTreeWidgetItem* item = OutLine->itemAt(m->position().toPoint()))
                OutLine->setCurrentItem(item);
            touche(ctl::VkReturn, 0);
            return true;
        }
    }
    if (watched == OutLine && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (plain ? k->key() : 0) {
        case Qt::Key_Space:
            demande(&FamilyDrillDown::choisit, indexCourant());
            return true;
        case Qt::Key_Plus:
            demande(&FamilyDrillDown::plus, indexCourant());
            return true;
        case Qt::Key_Minus:
            demande(&FamilyDrillDown::moins, indexCourant());
            return true;
        default:
            break;
        }
        const int key = ctl::virtualKey(k);
        if (key == ctl::VkReturn || key == ctl::VkEscape || (key >= 112 && key <= 123)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmFamilleRech::closeEvent(QCloseEvent* e)
{
    if (unloading_ || !isVisible()) {
        e->accept();
        return;
    }
    // The system box acts as Esc: the form stays loaded for the next search.
    e->ignore();
    Bouton_Click(0);
}
