#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>

#include "dialogs/spelling/DicoChecker.h"
#include "platform/ctl/Forward.h"

class QLabel;
class QLineEdit;
class QListWidget;

// "Vérification de l'orthographe": one window, over a form's field or for
// a host window that owns its text (then hidden and kept between runs).
class frmDico : public QDialog, public spelling::DicoView {
    Q_OBJECT
public:
    explicit frmDico(QWidget* parent = nullptr);
    ~frmDico() override;
    // The loaded dialog, or nullptr.
    static frmDico* instance();

    // The main window's spelling command: the next click picks the field.
    static void SelectionTexte(QWidget* window);
    static void PrSelectionTexte(bool on);
    static bool selectionMode();
    // A mouse-down while selection mode is on, at a point of the screen.
    static void VerifieSelection(const QPoint& globalPos);

    // The field of a form to check; false for another kind of control or
    // an empty text.
    static bool SetDicoControl(QWidget* form, QWidget* control);
    static bool SetDicoText(const QString& text);
    static bool VerifOrthoSurForm(QWidget* hostWindow, spelling::SpellingHost* host, const QString& text);
    static void CO_InitTabIgnoreRemplace(bool ignore, bool replace);

    // Opens the dialog modal over the form of the field given to
    // SetDicoControl (it may end at once, when nothing is to be reported).
    static void Ouvre(QWidget* form);

    QLabel* Texte1[3] = {};
    QLineEdit* TextMot = nullptr;
    QLineEdit* TextRemplace = nullptr;
    QListWidget* ListSuggest = nullptr;
    QMap<int, ctl::StdBout*> Bouton;

    // DicoView
    QString motText() const override;
    void setMotText(const QString& text) override;
    QString remplaceText() const override;
    void setRemplaceText(const QString& text) override;
    void setSuggestions(const QStringList& items) override;
    void setMotLabel(const QString& text) override;
    void focusRemplace() override;
    bool isShown() const override;
    void showOverHost() override;
    void hideKeepingLoaded() override;
    void requestUnload() override;

    bool unloaded() const { return unloaded_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static frmDico* loaded();
    void Bouton_Click(int index);
    void Charge(QWidget* form);
    void place(QWidget* form);
    void applyRights();

    QPointer<QWidget> hostWindow_;
    bool unloaded_ = false;
};
