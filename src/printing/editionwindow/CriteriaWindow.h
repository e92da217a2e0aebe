#pragma once

#include "printing/editionwindow/EditionWindowFrame.h"

#include <span>

namespace printing {

// Leaving `field` with an entry its format refuses: its `former` text put
// back and the error shown; true then.
bool refuseEntry(ctl::StdSais* field, const QString& former);

// An edition window that follows its criteria by index: the one last
// entered and its text then, the focus given back to it when the window is
// activated, F4 on the focused field.
class CriteriaWindow : public EditionWindowFrame {
    Q_OBJECT
public:
    using EditionWindowFrame::EditionWindowFrame;

protected:
    // The window's fields by index, null where it has none.
    void followFields(std::span<ctl::StdSais* const> fields) { fields_ = fields; }
    virtual void fieldEntered(int index) = 0;
    virtual void fieldLeft(int index) = 0;
    virtual void search(int index) = 0;
    // Field `index` entered: its text kept, unless it was the last entered.
    void noteEntered(int index);
    bool refusesEntry(ctl::StdSais* field) const { return refuseEntry(field, former_); }
    void forgetEntered();

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void criterionEntered(int index) override { fieldEntered(index); }
    void criterionLeft(int index) override { fieldLeft(index); }
    void criterionSearched(int index) override;
    void searchFocused(QWidget* focus, bool shift) override;

    int focused_ = -1;
    QString former_;

private:
    std::span<ctl::StdSais* const> fields_;
};

} // namespace printing
