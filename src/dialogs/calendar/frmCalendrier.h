#pragma once

#include "dialogs/calendar/MonthGrid.h"
#include "platform/ctl/Forward.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

// The one calendar window: date picker of date fields, company calendar
// (holidays, rest days), alarms and the export to other companies.
class frmCalendrier : public QWidget {
    Q_OBJECT
public:
    enum Mode { CalendarMode = 0, ExportMode = 1, AlarmMode = 2 };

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

    QDate currentDay() const { return currentDay_; }
    Mode mode() const { return mode_; }
    const MonthGrid& grid() const { return grid_; }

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
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmCalendrier(QWidget* parent = nullptr);
    void build();
    int neededWidth() const;
    static constexpr int kArrowWidth = 18;
    void prepare(ctl::StdSais* champ1, ctl::StdSais* champ2, const QDate& debut, const QDate& fin);
    void readPosition();
    void dessineMois();
    void writeFields(bool seulementChamp2 = false);
    void showDay(ctl::StdSais* champ, const QDate& jour) const;
    void goTo(const QDate& jour, bool etendre);
    bool handleCalendarKey(QKeyEvent* e);
    void openContextMenu(const QPoint& global);
    void chooseMonth(int mois);
    void chooseYear(int annee);
    void moveCurrent(int index, bool shift);
    void showPanel(bool panneau);
    void backToCalendar();
    void orderPeriod();

    MonthGrid grid_;
    QDate currentDay_;
    QDate anchor_;
    Mode mode_ = CalendarMode;
    QString outputFormat_ = QStringLiteral("dd/mm/yy");
    QPointer<ctl::StdSais> champ1_;
    QPointer<ctl::StdSais> champ2_;
    QSize normalSize_;
    int gridLeft_ = MonthGrid::kLeft;
    bool busy_ = false;
    bool menuOpen_ = false;
    bool majCombos_ = false;
};
