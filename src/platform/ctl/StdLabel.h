/*
 * Gives QLabel's text the names Caption and setCaption; no copy is kept, so text set through
 * setText shows there too.
 */
#pragma once

#include <QLabel>

namespace ctl {

// Label of the control library.
class StdLabel : public QLabel {
    Q_OBJECT
public:
    explicit StdLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    explicit StdLabel(const QString& caption, QWidget* parent = nullptr) : QLabel(caption, parent) {}

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
};

} // namespace ctl
