#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QString>

namespace transfer {

enum Sens { Export = 1, Import = 2 };

struct Options {
    int sens = Export;
    bool suppression = false;
    bool client = false;
    bool elements = false;
    QChar renumerotation = QLatin1Char('S'); // "S" when needed, "T" always
    QChar mode = QLatin1Char('A');           // "A" automatic, "M" manual
};

// What the transfer asks of the user besides its messages: the window
// answers with its own windows, tests with what they choose.
class Dialogue {
public:
    virtual ~Dialogue() = default;
    // A code free in the receiving table (estimates, or customers), empty
    // when the user gives up.
    virtual QString nouveauCode(dao::Database& receveur, const QString& titre, const QString& codeDefaut,
                                bool client) = 0;
    // The customer list of the receiving side: 1 with the chosen code, 2 to
    // create one, 0 to leave the estimate without customer.
    struct Choix {
        int bouton = 0;
        QString code;
    };
    virtual Choix listeClients(dao::Database& receveur, const QString& titre) = 0;
    // Import: the customer form on a new code; the code saved, empty when
    // the user saved none.
    virtual QString creeClient(const QString& code) = 0;
    // The progress of one estimate; false when the user stopped.
    virtual bool progression(const QString& texte, int fait, int total) = 0;
};

// The two databases of a transfer and what their difference of currency
// asks for.
struct Cotes {
    dao::Database& donneur;
    dao::Database& receveur;
    int sens = Export;
    bool euroDonneur = true;
    bool euroReceveur = true;
    double taux = 6.55957; // francs for one euro
    int decimalesPU = 2;

    bool conversion() const { return euroDonneur != euroReceveur; }
    // An amount of the giving side in the receiving side's currency.
    double convertit(double montant) const;
};

} // namespace transfer
