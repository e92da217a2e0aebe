#pragma once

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

} // namespace forms
