#pragma once

#include <QString>

namespace messages {

// The main window's status panel `PanMes`, as `AfficheEtat` sees it. Colours
// are the platform's numbers (blue * 65536 + green * 256 + red).
class StatusPanel {
public:
    virtual ~StatusPanel() = default;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& text) = 0;
    virtual int backColor() const = 0;
    virtual void setBackColor(int color) = 0;
    virtual int foreColor() const = 0;
    virtual void setForeColor(int color) = 0;
    virtual bool bold() const = 0;
    virtual void setBold(bool on) = 0;
    virtual void repaintNow() = 0;
};

// The shell installs its panel; nullptr removes it (no panel: nothing shown).
void installStatusPanel(StatusPanel* panel);
StatusPanel* statusPanel();

constexpr int kPanelGrey = 12632256;
constexpr int kBlack = 0;

} // namespace messages
