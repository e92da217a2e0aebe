#pragma once

#include "documents/editor/SectionRecap.h"
#include "documents/recapwindow/WindowPlace.h"
#include "documents/sidefigures/RecapColumns.h"
#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QTableWidget;
class frmDFCorps;

// "Récapitulatif": the sections of the body, one row each, with two value
// columns chosen among the body's; goes to a section or shows its
// information. One per body, hidden between uses.
class frmDFRecap : public QWidget, public body::RecapReceiver {
    Q_OBJECT
public:
    static constexpr int kRowsDrawn = 11;

    explicit frmDFRecap(frmDFCorps* corps);
    ~frmDFRecap() override;

    // The body's own, made on first use; `existing` makes none.
    static frmDFRecap* of(frmDFCorps* corps);
    static frmDFRecap* existing(const frmDFCorps* corps);
    // What "&Infos" opens on a section (kWholeDocument: the lines before
    // the first section, as the row shows them); unset, the button beeps.
    using InfosHook = std::function<void(frmDFCorps*, int ligne, const body::RecapEntry&)>;
    static InfosHook& infosHook();

    // The column titles and the settings of the body.
    void InitForm();
    void PutTabTr(int Indtr, const body::RecapEntry& entry) override;
    void ActiveForm(int NbTr, int RowSelect) override;
    // Fills grid column `Col` with body column `Mode`.
    void InitCol(int Col, int Mode);
    Q_INVOKABLE void Bouton_Click(int Index);

    const body::RecapChoice& choice() const { return choix_; }
    int selectedRow() const;

    QTableWidget* Grille = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Row {
        int indtr = 0;
        body::RecapEntry entry;
    };
    bool gridKey(QKeyEvent* e);
    void selectRow(int row);
    void setActive(int col);
    void stepMode(bool forward);
    void showTitles();
    void leave(int NumLig);
    void writeSettings();
    body::RecapFormats formats() const;
    bool facture() const;

    frmDFCorps* corps_;
    std::vector<Row> rows_;
    int nbTr_ = 0;
    body::RecapChoice choix_;
    std::vector<QString> titres_; // long titles by body column, index 0 unused
    QString section_;
    QString prefix_;
    body::WindowPlace place_;
    bool placed_ = false;
};

namespace body {
// F6 in the body fills and shows its recap.
void installRecapWindow();
} // namespace body
