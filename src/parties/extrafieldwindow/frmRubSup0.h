#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QListWidget;

// "Suppléments des fiches": the extra fields of one record file at a time,
// added, modified, deleted and reordered.
class frmRubSup0 : public QWidget {
    Q_OBJECT
public:
    explicit frmRubSup0(QWidget* parent = nullptr);
    ~frmRubSup0() override;

    // Checks the right and shows the window over the caller; false when refused.
    bool Charge(QWidget* caller);

    // What the editor reports back.
    void AddLigne(const QString& nom, const QString& type, const QString& format, int index);
    void ModifLigne(const QString& nom, const QString& type, const QString& format);
    void ActiveBoutonsRubriques();

    void Bouton_Click(int index);
    void PrecSuiv_Click(int index);

    QString table() const { return table_; }

    ctl::StdSais* Saisie = nullptr;
    QListWidget* ListRub = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void ChargeListeRubriques();
    void ajoute();
    void modifie();
    void supprime();
    void refuse(const QString& action, bool feminin = false);
    void unload();

    QString table_;
    QString lettre_;
    bool loaded_ = false;
};
