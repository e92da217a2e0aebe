#pragma once

#include "platform/dao/Forward.h"

#include <QSet>
#include <QString>

#include <memory>

namespace wholesalers {

// "ABC DE" gives "ABC0DE": each group of three characters from positions
// 1, 4, 7 and 10 that is not blank has its blanks made "0"; the result is
// trimmed and padded with blanks to a multiple of three.
QString FormateCodeFamille(const QString& code);

// The article families a tariff creates, each written once when missing.
class FamillesTarif {
public:
    explicit FamillesTarif(dao::Database& base);
    ~FamillesTarif();

    // Creates the family when missing (code cut to 16 characters, label to
    // 50) and returns its code; a blank code gives "".
    QString assure(const QString& code, int niveau, const QString& libelle);
    // The family added, or its level and label changed when present.
    QString ecrit(const QString& code, int niveau, const QString& libelle);
    bool existe(const QString& code);

private:
    std::unique_ptr<dao::Recordset> familles_;
    QSet<QString> known_;
};

} // namespace wholesalers
