/*
 * Builds the three document menus with their submenus and reports their choices through the title
 * and index fields. The constructor calls buildDocumentMenus once; setColumnEntries may then
 * refill the column insertion submenu as often as needed. The index passed for an entry is part of
 * the contract with callers, so adding or moving a caption shifts the numbers they receive.
 */
#include "dialogs/menus/frmPopupMenu.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kDocumentSeparator;

} // namespace

// Gives a handler that reports the array name with the index. The name is needed because indexes
// repeat: 2 is "&Couper" in MnuLigDevFac but "&Sous-tranche" in MnuLigDevFacIns.
std::function<void(int)> frmPopupMenu::choice(const QString& array)
{
    return [this, array](int i) {
        mnuTitre_ = array;
        mnuIndex_ = qint16(i);
    };
}

// The array receives the submenu's own action, so callers can hide or disable it like a plain
// entry. No handler is connected to it: only the entries inside report a choice.
QMenu* frmPopupMenu::addSubmenu(QMenu* parent, const QString& caption, const QString& name,
                                QMap<int, QAction*>& entries, int index)
{
    QMenu* sub = parent->addMenu(caption);
    sub->setObjectName(name + QString::number(index));
    sub->menuAction()->setObjectName(name + QString::number(index));
    entries.insert(index, sub->menuAction());
    return sub;
}

void frmPopupMenu::buildDocumentMenus()
{
    const QString col = QStringLiteral("MnuColDevFac");
    MnuGestColDevFac = buildMenu(QStringLiteral("MnuGestColDevFac"), QStringLiteral("Colonnes devis/facture"));
    QMenu* ajout = addSubmenu(MnuGestColDevFac, QStringLiteral("&Ajouter une colonne"), col, MnuColDevFac, 0);
    // Renames the menu only; its action keeps the name "MnuColDevFac0".
    ajout->setObjectName(QStringLiteral("MnuColDevFacIns"));
    QStringList captions{QStringLiteral("&Supprimer la colonne"), kDocumentSeparator};
    for (int n = 0; n < kLayoutEntries; ++n)
        captions << QStringLiteral("&%1").arg(n);
    captions << kDocumentSeparator << QStringLiteral("&Enregistrer") << QStringLiteral("Enregistrer sous ...")
             << QStringLiteral("&Supprimer");
    // Numbering starts at 1 because the submenu above holds 0. The layouts follow the delete entry
    // and a separator, so layout 0 lands on 3 and layout 9 on 12.
    addEntries(MnuGestColDevFac, col, MnuColDevFac, captions, choice(col), 1);
    for (int n = 0; n < kLayoutEntries; ++n) {
        // kFirstLayoutEntry has to match the caption order above: operator[] on a missing index
        // would insert a null action, and the call on it would crash.
        MnuColDevFac[kFirstLayoutEntry + n]->setCheckable(true);
        MnuColDevFac[kFirstLayoutEntry + n]->setVisible(false);
    }

    const QString lig = QStringLiteral("MnuLigDevFac");
    MnuGestLigDevFac = buildMenu(QStringLiteral("MnuGestLigDevFac"), QStringLiteral("Lignes devis/facture"));
    QMenu* insere = addSubmenu(MnuGestLigDevFac, QStringLiteral("&Insérer ..."), lig, MnuLigDevFac, 0);
    addEntries(insere, QStringLiteral("MnuLigDevFacIns"), MnuLigDevFacIns,
               {QStringLiteral("&Ligne"), QStringLiteral("&Tranche"), QStringLiteral("&Sous-tranche"),
                QStringLiteral("Sous-t&otal")},
               choice(QStringLiteral("MnuLigDevFacIns")));
    // These fourteen captions take 1 to 14, separators included, which leaves 15 and 16 for the
    // two submenus added after them.
    addEntries(MnuGestLigDevFac, lig, MnuLigDevFac,
               {kDocumentSeparator, QStringLiteral("&Couper"), QStringLiteral("Cop&ier"), QStringLiteral("C&oller"),
                QStringLiteral("&Supprimer"), kDocumentSeparator, QStringLiteral("&Rechercher"),
                QStringLiteral("&Orthographe"), kDocumentSeparator, QStringLiteral("&Imprimer"),
                QStringLiteral("Repagi&ner"), kDocumentSeparator, QStringLiteral("&Métré général"), kDocumentSeparator},
               choice(lig), 1);
    QMenu* affichage = addSubmenu(MnuGestLigDevFac, QStringLiteral("&Affichage"), lig, MnuLigDevFac, 15);
    addEntries(affichage, QStringLiteral("MnuLigDevFacAff"), MnuLigDevFacAff,
               {QStringLiteral("&Plein écran"), QStringLiteral("&Barre d'icônes")},
               choice(QStringLiteral("MnuLigDevFacAff")));
    QMenu* options = addSubmenu(MnuGestLigDevFac, QStringLiteral("O&ptions"), lig, MnuLigDevFac, 16);
    addEntries(options, QStringLiteral("MnuLigDevFacOpt"), MnuLigDevFacOpt,
               {QStringLiteral("Non &compris"), QStringLiteral("Non &éditée"), QStringLiteral("Saut de &page avant")},
               choice(QStringLiteral("MnuLigDevFacOpt")));
    // The check marks show the state; a click only reports the choice.
    for (QAction* a : MnuLigDevFacAff.values() + MnuLigDevFacOpt.values())
        a->setCheckable(true);

    const QString prm = QStringLiteral("MnuPrmDevFac");
    MnuGestPrmDevFac = buildMenu(QStringLiteral("MnuGestPrmDevFac"), QStringLiteral("Paramétrage devis/facture"));
    addEntries(MnuGestPrmDevFac, prm, MnuPrmDevFac,
               {QStringLiteral("&Liste"), QStringLiteral("&Enregistrer"), QStringLiteral("E&nregistrer sous ..."),
                QStringLiteral("&Supprimer")},
               choice(prm));
}

void frmPopupMenu::setColumnEntries(const QMap<int, QString>& titles)
{
    QMenu* sub = MnuColDevFac[0]->menu();
    // Deleting an action also takes it out of the submenu. The map must be cleared afterwards, as
    // it still holds the deleted pointers.
    for (QAction* a : MnuColDevFacIns.values())
        delete a;
    MnuColDevFacIns.clear();
    const auto chosen = choice(QStringLiteral("MnuColDevFacIns"));
    for (auto it = titles.constBegin(); it != titles.constEnd(); ++it) {
        QAction* a = sub->addAction(it.value());
        // The column number is reported, not the position in the menu: with columns 2 and 5, the
        // second entry gives 5.
        const int numero = it.key();
        a->setObjectName(QStringLiteral("MnuColDevFacIns%1").arg(numero));
        connect(a, &QAction::triggered, this, [chosen, numero] { chosen(numero); });
        MnuColDevFacIns.insert(numero, a);
    }
}
