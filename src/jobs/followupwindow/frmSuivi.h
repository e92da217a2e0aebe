#pragma once

#include "core/forms/ToolWindow.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class SuiviCaller;

// The follow-up record: its code, support type, customer, support document,
// label and the treatment that builds the follow-up from that document.
class frmSuivi : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    // Opened over `caller`'s window.
    explicit frmSuivi(QWidget* caller = nullptr);
    ~frmSuivi() override;

    // Op 0 creates, 1 modifies the follow-up `Code`; a blank code does
    // nothing (the form closes). `F` is told of the validated follow-up.
    bool CodeAGerer(int Op, const QString& Code, SuiviCaller* F = nullptr);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    bool modeModification() const { return modif_; }

    // 0 code, 1 support type, 2 customer, 3 support document, 4 label,
    // 5 treatment.
    std::array<ctl::StdSais*, 6> Saisie{};
    std::array<QLabel*, 6> Texte{};
    std::array<QLabel*, 4> Label{}; // 1 support list, 2 customer's name, 3 document's subject
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    void build();
    bool charge();
    void fill(int op, const QString& code);
    void showType();
    QString type() const;
    void fieldEntered(int index);
    void fieldLeft(int index);
    // The checks of leaving field `index`: false when its entry was refused.
    bool leaveChecks(int index);
    bool codeLeft();
    void typeChanged();
    bool customerChecked();
    bool documentChecked();
    bool treatmentChecked();
    void restore(int index);
    void search(int index);
    bool required();
    bool typeChangeConfirmed();
    void valide();
    bool cree(QString& code, const QString& typeSupport, const QString& support, const QString& libelle);

    std::unique_ptr<dao::Recordset> suivi_;
    std::unique_ptr<dao::Recordset> client_;
    QPointer<QWidget> over_;
    SuiviCaller* caller_ = nullptr;
    QPointer<QObject> callerObject_; // when the caller is one, to know it is still there
    bool callerIsObject_ = false;
    bool modif_ = false;
    // The code F11 proposed: left as it is, the site takes the next free
    // code when saved.
    QString codePropose_;
    QString storedType_;
    QString supports_;
    QString customerName_;
    std::array<QString, 6> onEntry_{};
};
