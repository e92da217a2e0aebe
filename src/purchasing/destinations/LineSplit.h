#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVector>

namespace purchasing {

// One row of a line's split: a job follow-up ("" for the company stock),
// its label and its share of the line's quantity.
struct PartRepartition {
    QString codeSuivi;
    QString libelle;
    double quantite = 0;
};

// The split of one supplier order line between the company stock and job
// follow-ups, as the destinations window edits it. Row 0 is always
// "<Stock Entreprise>" and holds what no follow-up takes, so it follows any
// change of the line's quantity. Only the working quantities (`QteTemp`)
// are written: the order's save commits them.
class RepartitionLigne {
public:
    RepartitionLigne(dao::Database& base, QString commande, qint32 id, double quantiteLigne);

    // The rows of the line whose working quantity is not 0.
    void Charge();
    const QVector<PartRepartition>& parts() const { return parts_; }
    double quantiteLigne() const { return quantiteLigne_; }

    // Follow-up codes go on rows 1 and beyond; a row past the last adds one.
    // An empty code gives the row's share back to the stock and removes the
    // row. An unknown follow-up or one already present is refused with its
    // message; the row stays as it was.
    bool ChangeSuivi(int ligne, const QString& code);
    void ChangeQuantite(int ligne, double quantite);
    void SupprimePart(int ligne);

    // Refused, with its message, when more is split than ordered; otherwise
    // writes the working quantities. True when the split may close.
    bool Valide();
    bool modifie() const { return modifie_; }

private:
    bool write();

    dao::Database& base_;
    QString commande_;
    qint32 id_;
    double quantiteLigne_;
    QVector<PartRepartition> parts_;
    bool modifie_ = false;
};

} // namespace purchasing
