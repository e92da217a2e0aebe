/*
 * Stands in for the status panel from construction to destruction: every caption is kept in order,
 * and colours, bold and repaints are dropped.
 */
#pragma once

#include "core/messages/StatusPanel.h"

#include <QString>
#include <QStringList>

// Records what the status panel was asked to show.
class RecordingPanel : public messages::StatusPanel {
public:
    RecordingPanel() { messages::installStatusPanel(this); }
    ~RecordingPanel() override { messages::installStatusPanel(nullptr); }
    QString caption() const override { return text; }
    void setCaption(const QString& t) override
    {
        text = t;
        // A caption set twice is listed twice, so the list also counts the calls.
        history << t;
    }
    int backColor() const override { return 0; }
    void setBackColor(int) override {}
    int foreColor() const override { return 0; }
    void setForeColor(int) override {}
    bool bold() const override { return false; }
    void setBold(bool) override {}
    void repaintNow() override {}

    QString text;
    QStringList history;
};
