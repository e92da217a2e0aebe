/*
 * Lets code that knows only messages::StatusPanel drive a QLabel; text and bold are read from the
 * widget, colours from the stored numbers.
 */
#pragma once

#include <QLabel>

#include "core/messages/StatusPanel.h"

// The main window's status panel `PanMes` as a label.
class StatusPanelLabel : public QLabel, public messages::StatusPanel {
    Q_OBJECT
public:
    explicit StatusPanelLabel(QWidget* parent = nullptr);

    QString caption() const override { return text(); }
    void setCaption(const QString& text) override { setText(text); }
    int backColor() const override { return m_back; }
    void setBackColor(int color) override;
    int foreColor() const override { return m_fore; }
    void setForeColor(int color) override;
    bool bold() const override { return font().bold(); }
    void setBold(bool on) override;
    // repaint() draws at once, without waiting for the event loop, so a caption shows even while
    // the caller stays busy.
    void repaintNow() override { repaint(); }

private:
    int m_back = messages::kPanelGrey;
    int m_fore = messages::kBlack;
};
