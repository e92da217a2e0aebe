#pragma once

#include <QMap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

// The hidden form that carries the shared pop-up menus. A caller shows one of
// them and then reads the choice from the tag (list menus) or from MnuTitre
// and Mnuindex (calendar, background and entry menus).
class frmPopupMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmPopupMenu(QWidget* parent = nullptr);

    // The one instance of the program, created on first use.
    static frmPopupMenu& instance();

    QMenu* OptionsCol = nullptr;
    QMenu* OptionsGen = nullptr;
    QMenu* MnuGestCalendrier = nullptr;
    QMenu* PopupFond = nullptr;
    QMenu* PopupSaisie = nullptr;
    QMenu* MnuGestImg = nullptr;
    // The document body's menus: columns, lines and column layouts.
    QMenu* MnuGestColDevFac = nullptr;
    QMenu* MnuGestLigDevFac = nullptr;
    QMenu* MnuGestPrmDevFac = nullptr;

    // Entries by index; separators keep their index, as on the form.
    QMap<int, QAction*> Col, Opt, SousOpt, mnuExp, MnuCalendrier, PFond, MnuSaisie, MnuImg;
    // The column menu: 0 "&Ajouter une colonne" (its submenu holds one entry
    // per column, indexed by column number), 1 "&Supprimer la colonne",
    // 3 to 12 the saved layouts 0 to 9 (hidden until filled), 14
    // "&Enregistrer", 15 "Enregistrer sous ...", 16 "&Supprimer".
    QMap<int, QAction*> MnuColDevFac, MnuColDevFacIns;
    static constexpr int kFirstLayoutEntry = 3;
    static constexpr int kLayoutEntries = 10;
    QMap<int, QAction*> MnuLigDevFac, MnuLigDevFacIns, MnuLigDevFacAff, MnuLigDevFacOpt, MnuPrmDevFac;

    // The column insertion submenu: one entry per column, the caption its
    // long title; any entries of before go.
    void setColumnEntries(const QMap<int, QString>& titles);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Reading gives the last value and clears it.
    QString MnuTitre();
    void setMnuTitre(const QString& value) { mnuTitre_ = value; }
    qint16 Mnuindex();
    void setMnuindex(qint16 value) { mnuIndex_ = value; }

    // Shows the menu at the given point (the mouse by default) and returns
    // once it has closed, chosen or not. The tag is cleared first, so a menu
    // left without a choice does not report the previous one.
    void Affiche(QMenu* menu, const QPoint& at);
    void Affiche(QMenu* menu);
    // The same with the first enabled entry highlighted, as the keyboard's
    // first Down would.
    void AfficheSurPremiere(QMenu* menu, const QPoint& at);

private:
    void buildDocumentMenus();
    // A submenu entry of `parent` at `index` of its array.
    QMenu* addSubmenu(QMenu* parent, const QString& caption, const QString& name, QMap<int, QAction*>& entries,
                      int index);
    std::function<void(int)> choice(const QString& array);
    QMenu* buildMenu(const QString& name, const QString& caption);
    void addEntries(QMenu* menu, const QString& name, QMap<int, QAction*>& entries,
                    const QStringList& captions, const std::function<void(int)>& chosen, int first = 0);

    QString tag_;
    QString mnuTitre_;
    qint16 mnuIndex_ = -1;
};
