#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

#include <array>
#include <functional>

class QListWidget;

// A pop-up list of texts to pick one from. "Valider" and a double click
// hand the chosen text to the caller once the list has closed, so that the
// caller may open it again from its answer; "Quitter" hands nothing.
class PickListWindow : public forms::ToolWindow {
    Q_OBJECT
public:
    using Choix = std::function<void(const QString&)>;

    Q_INVOKABLE void Bouton_Click(int Index);

    QListWidget* Liste = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    PickListWindow(const QString& name, const QString& title, QWidget* parent);

    // Shown over `caller` on line `row`; `choice` is told of the text chosen.
    bool showOver(QWidget* caller, int row, Choix choice);

private:
    Choix choix_;
};
