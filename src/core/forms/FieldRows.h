#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QWidget;

namespace forms {

// The caption of entry field `index`, named "Texte<index>" as the forms'
// tests and saved layouts know it; its access key goes to `buddy`.
QLabel* fieldCaption(QWidget* form, const QString& text, int index, QWidget* buddy);
// A caption in the first column and its widgets side by side in the second,
// pushed to the left.
void addFieldRow(QGridLayout* grid, int row, QLabel* caption, std::initializer_list<QWidget*> widgets);
// Entry fields "Saisie0", "Saisie1", ... under `texts`, one a row: the
// caption in column 0 of `grid`, the field in column 1; each kept in
// `captions` and `fields` at its index.
void addCaptionedFields(QWidget* form, QGridLayout* grid, std::initializer_list<const char*> texts, QLabel** captions,
                        ctl::StdSais** fields);

} // namespace forms
