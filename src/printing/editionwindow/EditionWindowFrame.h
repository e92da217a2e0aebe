#pragma once

#include "core/forms/ToolWindow.h"
#include "core/messages/WindowHooks.h"
#include "platform/ctl/Forward.h"

#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QVBoxLayout;

// The frame of the edition windows: criteria rows over the "Paramétrage:"
// layout field and the "Sortie:" output, a bar of buttons, the busy pointer
// and status line while the edition runs. A window gives its criteria and
// the edition it runs.
namespace printing {

class EditionWindowFrame : public forms::ToolWindow {
    Q_OBJECT
public:
    // One criterion: entry field "Saisie<index>" after its caption
    // "Texte<index>", and its name "Label<index>" when `nameWidth` is not
    // negative; on the next row unless given one. A date's format, or any
    // when `entryFormat`, is a whole entry format.
    struct Criterion {
        int index = 0;
        QString caption;
        int type = 0;
        QString format;
        int nameWidth = -1;
        int row = -1;
        bool entryFormat = false;
    };
    // The layout and output rows of a window whose criteria are its own.
    struct LayoutRows {
        ctl::StdSais* parametrage = nullptr;
        QLabel* nom = nullptr;
        ctl::StdSais* sortie = nullptr;
    };

    EditionWindowFrame(const QString& name, const QString& title, QWidget* parent);

protected:
    QVBoxLayout* frameLayout();
    // The grid of the criteria rows, placed in the frame when first asked.
    QGridLayout* criteriaGrid();
    ctl::StdSais* addCriterion(const Criterion& row, QLabel** name = nullptr, QLabel** caption = nullptr);
    virtual void criterionEntered(int /*index*/) {}
    virtual void criterionLeft(int /*index*/) {}
    virtual void criterionSearched(int /*index*/) {}

    // "Paramétrage:" and "Sortie:" at `row` of `grid`, the layout field of
    // edition type `type` checked on leaving and chosen with F4.
    LayoutRows addLayoutRows(QGridLayout* grid, int row, const QString& type);
    void showLayout(int numero);
    // A window printing two editions switches the layout field between them.
    void setLayoutType(const QString& type) { layoutType_ = type; }
    void chooseLayout();
    int copies() const { return copies_; }
    int layoutNumber() const;
    // The output letter: `again` when the engine prints again, else the
    // field's first letter, else `whenEmpty`.
    static QChar outputOf(const ctl::StdSais* field, QChar again = QChar(), QChar whenEmpty = QChar());

    // The buttons at the foot, right-aligned, the last index first.
    void addButtonBar(std::initializer_list<const char*> captions, ctl::StdBout** buttons,
                      const std::function<void(int)>& click);

private:
    void layoutEntered();
    void layoutLeft();

    QVBoxLayout* layout_ = nullptr;
    QGridLayout* criteria_ = nullptr;
    QString layoutType_;
    LayoutRows layoutRows_;
    QString formerLayout_;
    int copies_ = 1;
};

// While an edition runs: the busy pointer, and the status line cleared
// after.
class EditionBusy : public windowhooks::BusyPointer {
public:
    EditionBusy() = default;
    ~EditionBusy();
};

} // namespace printing
