#pragma once

#include "documents/engine/LigneEcheance.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "platform/ctl/Forward.h"

#include <QDate>
#include <QString>

class QScrollBar;
class QWidget;

namespace grid {
class GridPicture;
}

namespace documents {

// What a footer tells its schedule panel of the document shown.
class ScheduleOwner {
public:
    virtual ~ScheduleOwner() = default;
    // The lines the grid edits; null while no document is shown.
    virtual DueDates* scheduleLines() = 0;
    // The net the lines share, and the decimals of its amounts.
    virtual double scheduleNet() const = 0;
    virtual int scheduleDecimals() const = 0;
    virtual QDate scheduleDocumentDate() const = 0;
    // A stored amount as the grid shows it, and a shown one as stored.
    virtual double shownDueAmount(double stored) const { return stored; }
    virtual double storedDueAmount(double shown) const { return shown; }
    // A cell entered; the lines changed by the user; Up from the first line.
    virtual void scheduleCellEntered() {}
    virtual void scheduleEdited() {}
    virtual void scheduleLeftUp() = 0;
};

// What tells one footer's schedule from the other's.
struct ScheduleSetup {
    QString type;         // key of the layouts the user saves
    int amountDigits = 0; // digits of an amount before the point
    int rowsInView = 0;   // lines the picture shows at least
    QString pictureName;
    QString barName;
    QString cellName;
};

// The due-date schedule of a footer: its grid (date, amount, mode), the
// checks of a date typed, the completion of a line left, "Complément",
// insertion and deletion, and the total of its lines.
class SchedulePanel : public grid::GridHost {
public:
    SchedulePanel(ScheduleOwner& owner, QWidget* form, ScheduleSetup setup);
    ~SchedulePanel() override;
    SchedulePanel(const SchedulePanel&) = delete;
    SchedulePanel& operator=(const SchedulePanel&) = delete;

    // The picture box with its scroll bar and entry field, in `parent`; the
    // footer lays it out.
    grid::GridPicture* build(QWidget* parent);
    grid::GridPicture* picture() const { return picture_; }
    ctl::StdSais* cell() const { return cell_; }
    QScrollBar* bar() const { return bar_; }
    grid::Scroll& grille() { return grid_; }

    void Ech_InitScroll();
    double Ech_CalculTotalEcheance() const;
    void Ech_Complement();
    bool Ech_Is_DateEcheanceOk(const QDate& DateEch, const QDate& DateDoc) const;
    bool Ech_Is_ScrollEchOk(double MontantTotal) const;

    // The lines shown again from the owner's.
    void fill();
    // True when a line was inserted or deleted.
    bool insertDueDate();
    bool deleteDueDate();
    // The amount of the current line, the first when none.
    void focus();
    bool hasFocus() const;

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& Ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;

private:
    void readRow(int ligne);
    void writeRow(int ligne);
    QDate defaultDate() const;

    ScheduleOwner& owner_;
    QWidget* form_;
    ScheduleSetup setup_;
    grid::GridPicture* picture_ = nullptr;
    ctl::StdSais* cell_ = nullptr;
    QScrollBar* bar_ = nullptr;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    bool filling_ = false;
};

} // namespace documents
