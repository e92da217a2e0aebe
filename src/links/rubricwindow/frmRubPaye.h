#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "platform/ctl/Forward.h"

#include <array>

// "Rubriques salariés": the company's own employee rubrics, 20 lines, with
// the note of the list. Saving also brings the labour analysis columns in
// line. Work 24 is registered while it is open.
class frmRubPaye : public forms::ToolWindow, public grid::GridHost {
    Q_OBJECT
public:
    explicit frmRubPaye(QWidget* parent = nullptr);
    ~frmRubPaye() override;

    // Checks the right and shows the window over `parent`; none when refused.
    static frmRubPaye* Ouvre(QWidget* parent);

    // True when the list may be saved; otherwise the refusal was shown and
    // the grid stands on its line.
    bool TestOk();
    void Bouton_Click(int index);

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    bool CelluleLostFocus(const QString& nomScroll) override;

    grid::Scroll& grille() { return grid_; }
    QString note() const { return note_; }
    void setNote(const QString& note) { note_ = note; }

    ctl::StdSais* Saisie1 = nullptr;
    grid::GridPicture* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    // 0 "&Quitter", 1 "&Valider", 2 "&Suppr.".
    std::array<ctl::StdBout*, 3> Bouton{};
    ctl::StdBout* Note = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void release() override;

private:
    bool load();
    void prepareGrid();
    void save();
    void deleteLine();
    void openNote();

    QString note_;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    bool workRegistered_ = false;
};
