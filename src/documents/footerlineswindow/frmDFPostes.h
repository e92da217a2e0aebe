#pragma once

#include "documents/footerlines/FooterLinesEdit.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class FooterLinesParent;
class QLabel;

// "Postes complémentaires": the five footer lines of a document, each a
// percentage of its net total or an amount, edited on a copy of the
// document's figures and handed back to the footer on validation.
class frmDFPostes : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = FooterLinesEdit::kRows;

    // A window of its own over `owner`, which it follows when deleted.
    explicit frmDFPostes(QWidget* owner = nullptr);

    // The footer opens it through its Alt+P and "Postes compl.".
    static void install();

    void InitForm(FooterLinesParent* FormPied, const QString& Code, bool FlagCalcEuro, bool FlagDisabled);
    // "DEVCLI" or "FACCLI": the help of the window.
    void TypeDevFac(const QString& TypeDF);
    void GetInfosPied();
    void ActiveForm(bool FlagAffEuro);
    // 0 "&Valider;F2", 1 "&Quitter;Esc".
    Q_INVOKABLE void Bouton_Click(int Index);

    const FooterLinesEdit& lines() const { return edit_; }

    std::array<ctl::StdSais*, kRows> Libelle{};
    std::array<ctl::StdSais*, kRows> PourCent{};
    std::array<ctl::StdSais*, kRows> Montant{};
    ctl::StdSais* Total = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum Column { LabelColumn, PercentageColumn, AmountColumn };
    struct Place {
        int row = -1;
        Column column = LabelColumn;
    };

    ctl::StdSais* field(int row, Column column) const;
    Place placeOf(const QObject* w) const;
    // One event handler's boundary: an error closes the window.
    bool guard(const char* tag, const std::function<void()>& body);
    // True when the window took the key.
    bool key(QKeyEvent* e, const Place& p);
    void fill();
    void fillRow(int row);
    void entered(const Place& p);
    // Takes a field's value when it changed since it got the focus.
    void left(const Place& p);
    void leaveFocused();
    void move(const Place& p, int step);
    void insertRow();
    void deleteRow();
    void valider();
    void quitter();

    QPointer<QWidget> owner_;
    FooterLinesParent* parent_ = nullptr;
    FooterLinesEdit edit_;
    TotauxDocument infos_;
    QString code_;
    bool calculEuro_ = false;
    bool readOnly_ = false;
    QString entered_;
    Place current_;
    bool closing_ = false;
};
