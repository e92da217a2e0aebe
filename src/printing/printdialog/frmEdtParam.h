#pragma once

#include "core/forms/KeyedWindow.h"
#include "platform/ctl/Forward.h"

#include <QElapsedTimer>

#include <array>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;

namespace printing {
class PrintDialogState;
class ViewRecord;
} // namespace printing

// The print dialog: the layout of the edition type, the output and the
// copies. While an edition runs, the same window is its progress face with
// the interruption. The answers live in the dialog's state and outlive the
// window, which is made for one use.
class frmEdtParam : public forms::KeyedWindow {
    Q_OBJECT
public:
    explicit frmEdtParam(QWidget* parent = nullptr);
    explicit frmEdtParam(printing::PrintDialogState& state, QWidget* parent = nullptr);
    ~frmEdtParam() override;

    void Bouton_Click(int index);
    // Fills any list box with the layouts of the type, the layout number
    // as item data, and selects `NumParam` (0: the default layout).
    void InitListe(QListWidget* Lstparam, const QString& TypParam, int NumParam = 0);
    // Modal over `FParent`; each argument given shows its panel (an empty
    // type, a null output and no copies are not given). True when validated.
    bool Saisie(QWidget* FParent, const QString& TypParam = QString(), int NumParam = 0, QChar TypeSortie = QChar(),
                std::optional<int> NbrExempl = std::nullopt);

    int Exemplaires() const;
    QChar Mode() const;
    int Numero() const;
    void setRcsVue(printing::ViewRecord* vue);
    void setHelpTopic(int topic) { helpTopic_ = topic; }

    // The progress face, driven by the print engine.
    void showProgress(const QString& text, bool gauge);
    void setProgress(int percent);
    // Pending clicks and keys: a click on the face or Esc asks to interrupt.
    void pollInterruption();
    // The program's own unload (not the close box).
    void unload();

    QWidget* panParam = nullptr;
    QListWidget* lstParam = nullptr;
    ctl::StdCoche* chkDefaut = nullptr;
    QWidget* panSortie = nullptr;
    ctl::StdSais* saisSortie = nullptr;
    QWidget* panExempl = nullptr;
    ctl::StdSais* saisExempl = nullptr;
    QWidget* panBoutons = nullptr;
    QWidget* panEditEnCours = nullptr;
    QLabel* lbl = nullptr;
    QProgressBar* panProgress = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{}; // 0 "&Interrompre", 1 "&Annuler", 2 "&Valider", 3 "&Imprimante"

protected:
    bool handleKey(QKeyEvent* event, QObject* watched) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void load();
    void lineChosen(int row);
    void defaultClicked(bool ticked);
    void validate();
    bool progressShown() const;

    printing::PrintDialogState& state_;
    QElapsedTimer lastPoll_;
    int helpTopic_ = 0;
    bool outputShown_ = false;
    bool copiesShown_ = false;
    bool userClicks_ = false;
    bool unloading_ = false;
    bool opened_ = false;
    bool loaded_ = false;
};
