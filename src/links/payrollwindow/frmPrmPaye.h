#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "links/payroll/Correspondences.h"
#include "links/payroll/PayrollDossier.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QPointer>

#include <array>

namespace lists {
class frmZUVListe;
}

// "Paramétrage Paye": which payroll folder and dossier receive the hours of
// the labour follow-up, and the payroll rubric that receives each hour
// category and employee rubric. One instance; work 22 is registered while
// it is open.
class frmPrmPaye : public forms::ToolWindow, public grid::GridHost, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmPrmPaye(QWidget* parent = nullptr);
    ~frmPrmPaye() override;

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    // The payroll rubric list's answer: button 0 puts the chosen code in
    // the cell being edited; the list is kept for the next F4.
    void FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    grid::Scroll& grille() { return grid_; }

    // Checks the right, shows the window over `parent` and opens the dossier
    // of the saved settings; none when refused or failed.
    static frmPrmPaye* ActiveForm(QWidget* parent);
    static frmPrmPaye* current();

    void Bouton_Click(int index);

    const PayrollDossier& dossier() const { return dossier_; }
    QString baseName() const { return baseName_; }
    QString dossierNumber() const { return number_; }

    // 0 the folder, 1 the dossier.
    std::array<ctl::StdSais*, 2> Saisie{};
    // 0 "&Quitter", 1 "&Valider", 2 "&Parcourir".
    std::array<ctl::StdBout*, 3> Bouton{};
    ctl::StdSais* Saisie1 = nullptr;
    grid::GridPicture* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool load();
    void prepareGrid();
    void fillGrid();
    void enableGrid(bool enabled);
    QList<CorrespondenceLine> gridLines();
    void fieldEntered(int index);
    void fieldLeft(int index);
    void checkFolder(ctl::StdSais* field, bool leftForward);
    void checkDossier(ctl::StdSais* field);
    void refuse(ctl::StdSais* field, const QString& message, bool restore);
    void openDossier(bool messages);
    void browse();
    void listDossiers();
    void save();
    void searchInCell(bool shift);
    void listRubrics();
    void listVariables();
    void putInCell(const QString& code);
    void dropRubricList();

    PayrollDossier dossier_;
    QString cellOnEntry_;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    QString baseName_;
    QString number_;
    // The value each field had on entry; the window's first focus gives none.
    std::array<QString, 2> former_{};
    bool browsed_ = false;
    QPointer<lists::frmZUVListe> rubricList_;
    bool droppingList_ = false;
    bool workRegistered_ = false;
};
