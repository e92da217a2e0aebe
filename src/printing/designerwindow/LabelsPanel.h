#pragma once

#include "platform/ctl/Forward.h"
#include "printing/designer/LabelSheet.h"

#include <QDialog>

#include <array>

// The label-sheet settings of a layout, in millimetres: modal while shown.
class LabelsPanel : public QDialog {
    Q_OBJECT
public:
    explicit LabelsPanel(QWidget* parent = nullptr);

    void setFields(const printing::designer::LabelFields& fields);
    printing::designer::LabelFields fields() const;

    // Width, height, gap across, gap down, labels across.
    std::array<ctl::StdSais*, 5> txtEtiq{};
    ctl::StdBout* btnValider = nullptr;
    ctl::StdBout* btnAnnuler = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
