#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "jobs/followup/SiteHolds.h"
#include "jobs/followupwindow/SuiviCaller.h"
#include "jobs/labour/LabourSheet.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Suivi des salariés": the hours of one site, one line per employee, or
// of one employee, one line per site, over a day, a week or a month. The
// sheet keeps the lines and their rules; the window shows them in the grid
// and saves whenever the period or the code changes. Work 66 is held while
// it is open, and so is each site it shows, so that no purge takes a site
// whose hours are being typed.
class frmSuiviMO : public forms::ToolWindow, public grid::GridHost, public lists::ListOwner, public SuiviCaller {
    Q_OBJECT
public:
    enum : int { kQuitter = 0, kValider, kComplement, kRepartition, kSupport, kBoutons };
    static constexpr int kWork = 66;

    frmSuiviMO(labour::LabourView view, QWidget* parent = nullptr);
    ~frmSuiviMO() override;

    // TypeScroll "SUIVI" or "SALARI" (empty: the "TypeSaisie" setting);
    // Code the site or employee to show, possibly empty.
    static frmSuiviMO* ActiveScroll(QWidget* F, const QString& TypeScroll, const QString& Code = QString());

    void FromSuivi(const QString& CodeSuivi, const QString& CodeSupport, const QString& Libelle,
                   const QString& TypeSup) override;
    // The split window's answer: the hours of the category now split.
    void Retour(double QteRepartie, const QString& CodeRub);
    // F4 on the header's code: the one chosen is shown. F4 in the grid's
    // code column: the ones marked get lines.
    using GridHost::FromZUVListe;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    // Sites or employees chosen in the list: new lines, those already there
    // told.
    void integreCodes(const QStringList& codes);

    // Saves, then shows `code` (or the period holding `day`, of `type`).
    bool changeCode(const QString& code);
    void changePeriode(QChar type, const QDate& day);
    void periodeSuivante(int sens);
    void Bouton_Click(int index);

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;

    labour::LabourSheet& sheet() { return *sheet_; }
    grid::Scroll& grille() { return grid_; }
    QString periodeTexte() const;
    QString totalTexte(int column) const;

    ctl::StdSais* Code = nullptr;
    QLabel* Libelle = nullptr;
    std::array<QRadioButton*, 3> TypePeriode{};
    ctl::StdSais* Periode = nullptr;
    QLabel* PeriodeTexte = nullptr;
    std::array<ctl::StdBout*, kBoutons> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdSais* Saisie1 = nullptr;
    grid::GridPicture* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void release() override;

private:
    bool load(const QString& code);
    // False (told) when the site of the view by site is being purged.
    bool holdHeaderSite(const QString& code);
    // Holds the sites now shown and lets go of the others; the first one
    // being purged is told.
    void holdSitesShown();
    QStringList sitesShown() const;
    void showSheet();
    void prepareGrid(bool keepLayout);
    void showLines();
    void showTotals();
    // The header's code comes before the lines.
    void sayCodeFirst();
    void showHeader();
    void periodeSaisie();
    bool save();
    void deleteLine();
    // "&Support": the follow-up record form on the site shown.
    void openSupport();
    // An unknown site typed in the header: the record form creates it.
    void createSite(const QString& code);
    void showPeriodFormat();
    QString headerList() const;
    QString lineList() const;
    int currentLine() const;
    QString columnId(int column) const;
    int columnOf(const QString& ident) const;

    labour::LabourView view_;
    std::unique_ptr<labour::LabourSheet> sheet_;
    QChar periodType_;
    QDate periodDay_;
    QString cellOnEntry_;
    QGroupBox* totalsFrame_ = nullptr;
    QList<QLabel*> totals_;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    bool workRegistered_ = false;
    followup::SiteHolds sitesHeld_{kWork};
};
