#pragma once

#include <QWidget>
#include <functional>

namespace lists {

class ListEngine;

// The drawing surface of the list: header, lines of the page, marks,
// totals line and the current-line frame.
class ListPage : public QWidget {
    Q_OBJECT
public:
    ListPage(ListEngine& engine, QWidget* parent = nullptr);
    int lineHeight() const;
    int headerHeight() const;
    int linesFitting() const;
    int searchColumn = 0;
    bool showTotals = false;
    int scrollX = 0;

signals:
    void lineClicked(int line, Qt::KeyboardModifiers modifiers);
    void lineDoubleClicked(int line);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int lineAt(int y) const;
    ListEngine& engine_;
};

} // namespace lists
