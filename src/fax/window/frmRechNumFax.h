#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QListWidget;

// "Paramètres d'envoi": the addressee, number and send time of a fax,
// with the fax address book.
class frmRechNumFax : public QWidget {
    Q_OBJECT
public:
    explicit frmRechNumFax(QWidget* parent = nullptr);

    // Modal over the window that printed, filled with the values; true when
    // validated, the fax being prepared then holding them. `code` is the
    // addressee's: the queued fax keeps it unless a line of the address
    // book replaced the addressee.
    bool AffRechercheFax(const QString& number, const QString& date, const QString& time, const QString& name,
                         const QString& title, const QString& code = QString());
    void Bouton_Click(int index);

    std::array<ctl::StdSais*, 4> SAISIE{}; // name, number, send date, time
    QListWidget* ListAnnu = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{}; // "&Quitter", "&Valider"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillAddressBook();
    void copyLine();

    QString title_;
    QString code_;
    bool validated_ = false;
};

// The window the fax output asks a single fax's addressee with.
void installFaxAddresseeWindow();
