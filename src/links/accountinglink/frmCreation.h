#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

#include <array>

class QLabel;

// What a creation dialog asks when a test answers in place of the window:
// the answer is the name validated, or none when the user quit.
struct CreationRequest {
    struct Answer {
        bool valide = false;
        QString nom;
    };
    QString titre;
    QString code;
    QString nom;
};

// The small dialogs offering to create a missing account, journal or
// analytic post in the accounting program: the code shown, a name field,
// "&Valider;F2" and "&Quitter;Ech".
class frmCreation : public QDialog {
    Q_OBJECT
public:
    frmCreation(const QString& titre, const QString& libelleCode, const QString& objet, QWidget* parent);

    void InitLocales(const QString& code, const QString& nom, const QString& complement = QString());
    bool GetResultat() const { return valide_; }
    void GetLocales(QString& code, QString& nom) const;
    // Shows the dialog modally (or asks the test); true when validated.
    bool execute();
    void Bouton_Click(int index);

    ctl::StdSais* Code = nullptr;
    ctl::StdSais* Libelle = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{}; // 0 "&Valider", 1 "&Quitter"

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString objet_; // "du compte.", "du journal."
    QString complement_;
    bool valide_ = false;
};

class frmCreatCpt : public frmCreation {
    Q_OBJECT
public:
    explicit frmCreatCpt(QWidget* parent = nullptr);
};

class frmCreatJou : public frmCreation {
    Q_OBJECT
public:
    explicit frmCreatJou(QWidget* parent = nullptr);
};

// The analytic post: the same name field and validation as its two
// siblings, so that a post offered for creation can be created.
class frmCreatAnalytique : public frmCreation {
    Q_OBJECT
public:
    explicit frmCreatAnalytique(QWidget* parent = nullptr);
};
