#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

// The titles of a list whose entries are columns split by tabs: each title
// stands above its column, at the list's own tab stops, wherever the list's
// frame and item margins put the text. A label holding the titles with
// tabs used its font's stops, not the list's.
class ListTitles : public QWidget {
public:
    ListTitles(QListWidget* list, const QStringList& titles, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the list draws the text of column `column`, in this widget.
    int columnLeft(int column) const;

    QListWidget* list_;
    QStringList titles_;
};
