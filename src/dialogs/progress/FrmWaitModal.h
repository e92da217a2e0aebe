#pragma once

#include <QWidget>

class QLabel;

// A plain waiting window with one line of text.
class FrmWaitModal : public QWidget {
    Q_OBJECT
public:
    explicit FrmWaitModal(QWidget* parent = nullptr);

    // Shows the text, non-modal, over the parent.
    void ActiveForm(QWidget* parent, const QString& text);
    // Clears the text and closes the window.
    void FinForm();

    QLabel* Label = nullptr;
};
