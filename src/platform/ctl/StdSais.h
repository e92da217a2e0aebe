#pragma once

#include <QDate>
#include <QLineEdit>

#include "platform/entry/EntryCheck.h"
#include "platform/entry/EntryFormat.h"

class QAction;

namespace ctl {

// The edit field of the control library. A form gives it a long format
// (`setEntryFormat`) or a short one (`setFormat` with `setTypeChamp`); the
// field filters what is typed, checks the entry when the focus leaves it and
// reports the outcome through `ErreurSaisie` and `KeyLostFocus`.
class StdSais : public QLineEdit {
    Q_OBJECT
public:
    explicit StdSais(QWidget* parent = nullptr);

    void setEntryFormat(const QString& longFormat);
    const entry::EntryFormat& entryFormat() const { return m_format; }

    QString Format() const;
    // Keeps the long-only options (filter, padding, mandatory, text pattern).
    void setFormat(const QString& shortFormat);
    int TypeChamp() const { return m_format.type; }
    void setTypeChamp(int type);

    // The value: for a choice, the letter of the chosen caption.
    QString Text() const;
    void SetText(const QString& value);
    double valeur() const;

    QString ValeurGotFocus() const { return m_valueOnFocus; }
    // The text of the entry error the field holds (empty when none).
    void GetMessageErreur(QString& texte) const;
    // The focus comes back after a message: the value on entry is kept.
    void GardeFocus() { m_holdFocus = true; }
    void SetFocus();

    // Runs the entry check now, as leaving the field does; true when valid.
    bool validateEntry();

    // What a grid asks of the field it moves over its cells.
    QString Param() const { return m_param; }
    void setParam(const QString& param) { m_param = param; }
    void setValeur(double value);
    // Rate an amount is shown under (0 none), and dividing instead.
    double Taux() const { return m_taux; }
    void setTaux(double taux) { m_taux = taux; }
    bool TauxInverse() const { return m_tauxInverse; }
    void setTauxInverse(bool inverse) { m_tauxInverse = inverse; }
    // The value of the last entry that passed its check.
    QString DerniereValeurValide() const { return m_lastValid; }
    // The date entered, its year whole; false when the field holds none.
    bool Date(int& jour, int& mois, int& annee) const;
    // The date the field holds, with the century it was typed with though
    // the text shows two digits of the year; null when it holds none.
    QDate dateValue() const;
    // The same as the engine's value: Null when the field holds no date.
    QVariant dateVariant() const;
    // Shows a date as the field's format shows it and keeps it whole, so
    // that reading it back gives the same century.
    void setDateValue(const QDate& date);
    // Navigation keys become movement requests (Tab and Enter -1,
    // Shift+Tab -2, arrows up and down -3 and -4, pages -5 and -6).
    void setMovementRequests(bool on) { m_moves = on; }
    bool movementRequests() const { return m_moves; }
    // Around a grid's move: before its value is taken back or entry ends,
    // and once it stands on a cell again.
    void avantDeplacement();
    void apresPlacement();

signals:
    void gotFocus();
    void lostFocus();
    void searchRequested();
    void movementRequested(int code);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void configure();
    void showChoice();
    bool choiceKey(QKeyEvent* e);
    bool moveKey(QKeyEvent* e);
    bool gridKey(QKeyEvent* e);

    entry::EntryFormat m_format;
    QString m_rawShort; // last short format given, null after a long one
    QString m_choiceValue;
    QString m_valueOnFocus;
    QString m_error;
    QAction* m_searchAction = nullptr;
    int m_leavingKey = 0;
    bool m_holdFocus = false;
    // Given the focus while its window was not the active one: it is
    // entered when the window becomes active, not when next tabbed to.
    bool m_enterOnActivation = false;
    // Entered and not left since: a window coming back keeps its entry.
    bool m_entered = false;
    // Keys pressed in the field, so that a selection made late on entry never
    // takes in what was typed since.
    quint64 m_keysPressed = 0;
    QString m_param;
    double m_taux = 0;
    bool m_tauxInverse = false;
    QString m_lastValid;
    // The date as typed when the check shortened its year, and that text.
    QDate m_typedDate;
    QString m_typedDateText;
    bool m_moves = false;
};

} // namespace ctl
