#pragma once

#include "platform/dao/Forward.h"
#include "printing/layoutchoice/LayoutLines.h"

#include <QChar>
#include <QString>

#include <optional>

namespace printing {

class ViewRecord;

// The default layout of a type: the view's ParamNum when a view is given,
// else the workstation's choice or the type's lowest layout.
int defaultLayout(dao::Database* db, const QString& type, const ViewRecord* view);

// What the print dialog holds without its window: the layouts of the type,
// the default layout and the answers. The answers outlive the window, as
// callers read them after it closed.
class PrintDialogState {
public:
    QChar Mode;
    int Numero = 0;
    int Exemplaires = 1;
    ViewRecord* RcsVue = nullptr;   // not owned; forgotten at unload

    void load();
    void unload();

    // Lists the layouts of the type and selects `numParam`; 0 or less
    // selects the default layout, as no layout has such a number.
    void InitListe(dao::Database* db, const QString& type, int numParam = 0);
    const QString& type() const { return type_; }
    const QList<LayoutLine>& lines() const { return lines_; }
    int selectedLine() const { return selected_; }
    int defaultNumber() const { return default_; }

    // A line chosen: the check box shows whether it is the default.
    void selectLine(int line);
    bool defaultTicked() const { return ticked_; }
    // The user's click on the check box: ticked makes the selected layout
    // the default, unticked forgets the default. Nothing without a line.
    void setDefaultTicked(bool ticked);

    bool canValidate() const { return !lines_.isEmpty(); }
    // `output` is given when the output panel is shown, `copies` when the
    // copies panel is (one copy otherwise); no line selected takes the
    // first one.
    void validate(const std::optional<QString>& output, const std::optional<double>& copies);
    void cancel() { validated_ = false; }
    bool validated() const { return validated_; }

private:
    void writeDefault(int number);

    dao::Database* db_ = nullptr;
    QString type_;
    QList<LayoutLine> lines_;
    int selected_ = -1;
    int default_ = 0;
    bool ticked_ = false;
    bool validated_ = false;
};

// The one dialog's state.
PrintDialogState& printDialogState();

} // namespace printing
