#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QTreeWidget;

// "Préférences": the sections of the preference catalogue as a tree; a
// leaf opens the preference editor on its section.
class frmPrefvisu : public QWidget {
    Q_OBJECT
public:
    explicit frmPrefvisu(QWidget* parent = nullptr);

    // Shows the window not modal over the caller, for the sections under
    // that one (all when empty).
    void Affiche(QWidget* FParent, const QString& Section = QString());
    void setSection(const QString& section) { section_ = section.toUpper(); }
    void Bouton_Click(int index);

    QTreeWidget* Outline = nullptr;
    // 0 "&Quitter", 1 "&Saisir".
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fill();
    void enter();
    template <class Body>
    void guard(const char* tag, Body&& body);

    QString section_;
    bool closing_ = false;
};
