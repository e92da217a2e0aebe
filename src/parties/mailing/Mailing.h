#pragma once

#include "parties/mailing/CriteresMailing.h"
#include "platform/dao/Forward.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace mailing {

// The customers a mailing goes to, one at a time, and what the mailing
// answers the print engine while its layout runs (FROMZUVIMPR).
class Mailing {
public:
    static constexpr int kPremier = 11;
    static constexpr int kSuivant = 14;

    explicit Mailing(dao::Database& base);
    ~Mailing();

    // Whom to write to: one customer when `code` is given, else the marked
    // `selection` when there is one, else every customer in code order.
    QString code;
    QStringList selection;
    CriteresMailing criteres;
    std::function<void(QChar sortie)> reimprime;

    bool noCustomers();
    // The first (kPremier) or next (kSuivant) customer meeting the criteria.
    bool ChercheClient(int mode, QString& trouve);

    QVariant FROMZUVIMPR(int msg, const QVariantList& arg);

    // The customers table on its code index, positioned on the customer
    // last found.
    dao::Recordset* clients() const { return clients_.get(); }

private:
    bool findFirst();
    bool findNext();
    bool nextSelected();

    dao::Database& base_;
    std::unique_ptr<dao::Recordset> clients_;
    int positionSelection_ = -1;
    bool firstCall_ = true;
};

} // namespace mailing
