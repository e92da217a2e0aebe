#pragma once

#include <QRect>
#include <QString>

namespace grid {

// The one edit field a grid moves over the cell being edited. The window
// layer gives the control library's field; tests give a plain object.
class GridEditor {
public:
    virtual ~GridEditor() = default;

    virtual int typeSaisie() const = 0;
    virtual void setTypeSaisie(int type) = 0;
    virtual QString format() const = 0;
    virtual void setFormat(const QString& format) = 0;
    virtual QString param() const = 0;
    virtual void setParam(const QString& param) = 0;
    virtual void setHelpId(qint32 id) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual double valeur() const = 0;
    virtual void setValeur(double value) = 0;
    // Rate an amount field is shown under; 0 when none.
    virtual double taux() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // The date entered; false when the field holds none (day or month 0).
    virtual bool date(int& day, int& month, int& year) const = 0;
    // A choice field closes its list (false) or opens it.
    virtual void showList(bool) {}

    // Placed on a cell's edit rectangle, or parked out of sight.
    virtual void place(int left, int top, int width) = 0;
    virtual void park() = 0;
    virtual QRect geometry() const = 0;
    virtual bool visibleAndEnabled() const { return true; }
    virtual void giveFocus() = 0;
    // The field is the control that has the focus.
    virtual bool isActive() const = 0;

    // Around a move: the value is about to be taken back or entry ends;
    // the field has been placed on a cell (or put back there).
    virtual void beforeMove() {}
    virtual void afterPlace() {}
};

// Parked fields stand far left of any surface.
inline constexpr int kParkedLeft = 1000000;

} // namespace grid
