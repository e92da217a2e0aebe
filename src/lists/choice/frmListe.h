#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace lists {

// What the simple choice list asks: its title and lines; the answer is the
// position chosen from 1, 0 when nothing was chosen.
struct ChoiceListRequest {
    using Answer = int;
    QString title;
    QStringList lines;
};

// The simple choice list: lines added one by one, then one chosen.
class frmListe : public QDialog {
    Q_OBJECT
public:
    explicit frmListe(QWidget* parent = nullptr);

    void AddListe(const QString& ligne);
    // Shows the list modally; returns the position chosen (from 1), 0 when
    // nothing was, at once for an empty list. `choix` receives its text.
    int GetChoix(const QString& titre, QString& choix, int& position);

    QListWidget* Liste = nullptr;

private:
    QStringList lines_;
};

} // namespace lists
