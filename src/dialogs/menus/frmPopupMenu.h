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

    // Entries by index; separators keep their index, as on the form.
    QMap<int, QAction*> Col, Opt, SousOpt, mnuExp, MnuCalendrier, PFond, MnuSaisie, MnuImg;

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

private:
    QMenu* buildMenu(const QString& name, const QString& caption);
    void addEntries(QMenu* menu, const QString& name, QMap<int, QAction*>& entries,
                    const QStringList& captions, const std::function<void(int)>& chosen, int first = 0);

    QString tag_;
    QString mnuTitre_;
    qint16 mnuIndex_ = -1;
};
