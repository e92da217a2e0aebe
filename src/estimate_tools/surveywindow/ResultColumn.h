#pragma once

#include "estimate_tools/surveyentry/ResultCells.h"

#include <QList>
#include <QWidget>

// A result column beside the quantity zone: the cells of its visible lines,
// right-aligned, one per text line of the zone, from a given top.
class ResultColumn : public QWidget {
    Q_OBJECT
public:
    explicit ResultColumn(QWidget* parent = nullptr);

    void setCells(const QList<surveyentry::ResultCell>& cells, int top, int lineHeight);
    const QList<surveyentry::ResultCell>& cells() const { return cells_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QList<surveyentry::ResultCell> cells_;
    int top_ = 0;
    int lineHeight_ = 1;
};
