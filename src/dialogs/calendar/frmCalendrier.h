#pragma once

#include "dialogs/calendar/MonthGrid.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// The one calendar window: date picker of date fields, company calendar
// (holidays, rest days), alarms and the export to other companies.
class frmCalendrier : public QWidget {
    Q_OBJECT
public:
    enum Mode { Calendrier = 0, Export = 1, Alarme = 2 };

    // The single instance, created on first use; null when not loaded.
    static frmCalendrier* instance(bool creer = true);

    // Opens the calendar beside `feuille` (the main window when none) on the
    // fields' dates; every move of the selection is written into them.
    static void PopupCalendrier(QWidget* feuille, ctl::StdSais* champ1 = nullptr, ctl::StdSais* champ2 = nullptr,
                                const QDate& debut = QDate(), const QDate& fin = QDate());

    // The menu actions (0 today, 1 legal holiday, 2 company holiday,
    // 3 information, 4 alarm, 6 export, 8 leave).
    void ActionCalendrier(int index);
    void Bouton_Click(int index);

    QDate jourCourant() const { return jourCourant_; }
    Mode mode() const { return mode_; }
    const MonthGrid& grille() const { return grille_; }

    QComboBox* ChMois = nullptr;
    QComboBox* ChAnnee = nullptr;
    QLabel* Mois = nullptr;
    QLabel* Annee = nullptr;
    QToolButton* Deplacement[4] = {};
    QWidget* Cloche = nullptr;
    QFrame* LstPanel = nullptr;
    QPlainTextEdit* LstMemo = nullptr;
    QListWidget* LstSoc = nullptr;
    ctl::StdBout* Bouton[2] = {};

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmCalendrier(QWidget* parent = nullptr);
    void build();
    void prepare(ctl::StdSais* champ1, ctl::StdSais* champ2, const QDate& debut, const QDate& fin);
    void litPosition();
    void dessineMois();
    void ecritChamps(bool seulementChamp2 = false);
    void allerA(const QDate& jour, bool etendre);
    bool toucheCalendrier(QKeyEvent* e);
    void ouvreMenu(const QPoint& global);
    void choisitMois(int mois);
    void choisitAnnee(int annee);
    void deplace(int index, bool shift);
    void afficheVolet(bool panneau);
    void retourCalendrier();
    void ordonnePeriode();

    MonthGrid grille_;
    QDate jourCourant_;
    QDate ancre_;
    Mode mode_ = Calendrier;
    QString formatSortie_ = QStringLiteral("dd/mm/yy");
    QPointer<ctl::StdSais> champ1_;
    QPointer<ctl::StdSais> champ2_;
    QSize tailleNormale_;
    bool occupe_ = false;
    bool menuOuvert_ = false;
    bool majCombos_ = false;
};
