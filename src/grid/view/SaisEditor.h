#pragma once

#include "grid/model/GridEditor.h"
#include "platform/ctl/Forward.h"

#include <QPointer>

namespace grid {

// The control library's edit field as the one field of a grid: it is
// placed in the grid's surface and asks for moves with its navigation keys.
class SaisEditor : public GridEditor {
public:
    explicit SaisEditor(ctl::StdSais* field);

    int typeSaisie() const override;
    void setTypeSaisie(int type) override;
    QString format() const override;
    void setFormat(const QString& format) override;
    QString param() const override;
    void setParam(const QString& param) override;
    void setHelpId(qint32 id) override;
    QString text() const override;
    void setText(const QString& text) override;
    double valeur() const override;
    void setValeur(double value) override;
    double taux() const override;
    void setReadOnly(bool readOnly) override;
    bool date(int& day, int& month, int& year) const override;
    void place(int left, int top, int width) override;
    void park() override;
    QRect geometry() const override;
    bool visibleAndEnabled() const override;
    void giveFocus() override;
    bool isActive() const override;
    void beforeMove() override;
    void afterPlace() override;

private:
    QPointer<ctl::StdSais> field_;
};

} // namespace grid
