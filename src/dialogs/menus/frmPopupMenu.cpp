/*
 * Builds a set of pop-up menus in the constructor and turns a click in one of them into values
 * that the caller reads afterwards. An ordinary entry runs a small function that writes its number
 * to tag_, or to mnuIndex_ with or without a menu name in mnuTitre_. Affiche and
 * AfficheSurPremiere reset these three fields, then block in exec while a click fills them. The
 * menus share the fields, so a choice has to be read before the next menu is shown.
 */
#include "dialogs/menus/frmPopupMenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace {

// An empty caption stands for a separator.
const QString kSeparator;

} // namespace

frmPopupMenu::frmPopupMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPopupMenu"));
    hide();

    OptionsCol = buildMenu(QStringLiteral("OptionsCol"), QStringLiteral("Colonnage"));
    addEntries(OptionsCol, QStringLiteral("Col"), Col,
               {QStringLiteral("&Ajouter des colonnes"), QStringLiteral("&Déplacer la colonne"),
                QStringLiteral("&Supprimer la colonne")},
               [this](int i) { tag_ = QString::number(i); });

    OptionsGen = buildMenu(QStringLiteral("OptionsGen"), QStringLiteral("Options générales"));
    // Kept in a variable because the print entry, added by hand below, must report in the same way
    // as the entries made by addEntries.
    auto optChosen = [this](int i) { tag_ = QString::number(i); };
    // The general options are numbered from 1 on the form.
    addEntries(OptionsGen, QStringLiteral("Opt"), Opt,
               {QStringLiteral("Gestion des &vues      Ctrl"), kSeparator, QStringLiteral("&Tout sélectionner"),
                QStringLiteral("&Inverser la sélection"), QStringLiteral("&Supprimer la sélection"), kSeparator},
               optChosen, 1);

    // Entries 7 and 8 only open submenus and report nothing themselves. Offsets keep the numbers
    // apart in the one tag: up to 10 for this menu, 20 to 27 here, 40 to 45 for the export.
    // "&Police" has index 7 and so gives "27".
    auto* presentation = OptionsGen->addMenu(QStringLiteral("&Présentation"));
    presentation->setObjectName(QStringLiteral("Opt7"));
    Opt.insert(7, presentation->menuAction());
    addEntries(presentation, QStringLiteral("SousOpt"), SousOpt,
               {QStringLiteral("&Titre"), QStringLiteral("&Format"), QStringLiteral("Colonne fi&xe"),
                QStringLiteral("C&ouleurs"), QStringLiteral("&Hauteur ligne"), QStringLiteral("Tot&alisable"),
                kSeparator, QStringLiteral("&Police")},
               [this](int i) { tag_ = QString::number(20 + i); });
    SousOpt[2]->setCheckable(true); // toggled by the action itself before the tag is set

    auto* exportMenu = OptionsGen->addMenu(QStringLiteral("E&xport"));
    exportMenu->setObjectName(QStringLiteral("Opt8"));
    Opt.insert(8, exportMenu->menuAction());
    addEntries(exportMenu, QStringLiteral("mnuExp"), mnuExp,
               {QStringLiteral("Presse-papiers"), QStringLiteral("Ascii &standard"),
                QStringLiteral("Ascii &délimité"), QStringLiteral("&Access 97"), QStringLiteral("E&xcel 5"),
                QStringLiteral("&Excel 97")},
               [this](int i) { tag_ = QString::number(40 + i); });

    // addEntries stopped at index 6, so 7 to 10 are entered by hand, in menu order; the separator
    // takes 9.
    Opt.insert(9, OptionsGen->addSeparator());
    QAction* print = OptionsGen->addAction(QStringLiteral("Imprimer la &liste"));
    print->setObjectName(QStringLiteral("Opt10"));
    Opt.insert(10, print);
    connect(print, &QAction::triggered, this, [optChosen] { optChosen(10); });

    MnuGestCalendrier = buildMenu(QStringLiteral("MnuGestCalendrier"), QStringLiteral("Calendrier"));
    addEntries(MnuGestCalendrier, QStringLiteral("MnuCalendrier"), MnuCalendrier,
               {QStringLiteral("&Date du jour"), QStringLiteral("Jour férié &Légal"),
                QStringLiteral("Jour férié &Société"), QStringLiteral("&Informations"), QStringLiteral("&Alarme"),
                kSeparator, QStringLiteral("&Export"), kSeparator, QStringLiteral("&Quitter")},
               [this](int i) {
                   mnuTitre_ = QStringLiteral("MnuCalendrier");
                   mnuIndex_ = qint16(i);
               });

    PopupFond = buildMenu(QStringLiteral("PopupFond"), QStringLiteral("&Menu Fond"));
    // Only the index is written, so MnuTitre stays empty after a choice from this menu.
    addEntries(PopupFond, QStringLiteral("PFond"), PFond,
               {QStringLiteral("&Couleur"), QStringLiteral("&Image"), QStringLiteral("&Supprimer image")},
               [this](int i) { mnuIndex_ = qint16(i); });

    PopupSaisie = buildMenu(QStringLiteral("PopupSaisie"), QStringLiteral("&Menu Saisie"));
    addEntries(PopupSaisie, QStringLiteral("MnuSaisie"), MnuSaisie,
               {QStringLiteral("&Ajouter"), QStringLiteral("&Modifier"), QStringLiteral("&Supprimer"), kSeparator,
                QStringLiteral("Déplac. &Haut"), QStringLiteral("Déplac. &Bas")},
               [this](int i) {
                   mnuTitre_ = QStringLiteral("MnuSaisie");
                   mnuIndex_ = qint16(i);
               });

    MnuGestImg = buildMenu(QStringLiteral("MnuGestImg"), QStringLiteral("&Menu Image"));
    addEntries(MnuGestImg, QStringLiteral("MnuImg"), MnuImg, {QStringLiteral("&Modifier"), QStringLiteral("&Supprimer")},
               [this](int i) {
                   mnuTitre_ = QStringLiteral("MnuImg");
                   mnuIndex_ = qint16(i);
               });
    buildDocumentMenus();
}

frmPopupMenu& frmPopupMenu::instance()
{
    // Held by pointer and not deleted here, so the widget is not destroyed at static teardown,
    // when QApplication may already be gone.
    static frmPopupMenu* form = new frmPopupMenu;
    return *form;
}

QMenu* frmPopupMenu::buildMenu(const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    return menu;
}

// Numbers the captions from `first` on. A separator uses up an index but reports nothing: with
// first = 1, the third caption of the general options gets index 3 and the object name "Opt3",
// although the second is a separator.
void frmPopupMenu::addEntries(QMenu* menu, const QString& name, QMap<int, QAction*>& entries,
                              const QStringList& captions, const std::function<void(int)>& chosen, int first)
{
    for (int n = 0; n < captions.size(); ++n) {
        const int i = first + n;
        QAction* action = captions[n].isEmpty() ? menu->addSeparator() : menu->addAction(captions[n]);
        action->setObjectName(name + QString::number(i));
        entries.insert(i, action);
        // The connection keeps its own copies of chosen and i, which are out of scope by the time
        // of a click.
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [chosen, i] { chosen(i); });
    }
}

QString frmPopupMenu::MnuTitre()
{
    QString value = mnuTitre_;
    mnuTitre_.clear();
    return value;
}

// -1 means that nothing was chosen, since 0 is a real entry in several menus.
qint16 frmPopupMenu::Mnuindex()
{
    qint16 value = mnuIndex_;
    mnuIndex_ = -1;
    return value;
}

void frmPopupMenu::Affiche(QMenu* menu, const QPoint& at)
{
    tag_.clear();
    mnuTitre_.clear();
    mnuIndex_ = -1;
    menu->exec(at);
}

void frmPopupMenu::AfficheSurPremiere(QMenu* menu, const QPoint& at)
{
    tag_.clear();
    mnuTitre_.clear();
    mnuIndex_ = -1;
    QAction* first = nullptr;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            first = a;
            break;
        }
    // With no usable entry the menu opens without a highlight. The zero timer fires only once an
    // event loop runs, here the one inside exec; with sub as its context, the call is dropped if
    // the submenu is deleted first.
    if (first) {
        menu->setActiveAction(first);
        // Made active, a submenu entry also opens its submenu; the
        // keyboard's Down only highlights it.
        if (QMenu* sub = first->menu())
            QTimer::singleShot(0, sub, [sub] { sub->hide(); });
    }
    menu->exec(at);
}

void frmPopupMenu::Affiche(QMenu* menu) { Affiche(menu, QCursor::pos()); }
