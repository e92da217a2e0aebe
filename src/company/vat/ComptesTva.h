#pragma once

#include "platform/dao/Forward.h"

#include <QHash>
#include <QString>

// Accounts of a VAT code for library elements. Errors are ignored: a table
// or field that cannot be read gives an empty account.

// The account of a VAT code for an element type ("F", "M", "A"): the one
// `Tva` holds for that type, else the company's default of the same kind
// when the code and its rate are not 0. Labour and equipment have no
// purchase account.
QString LitComptesTvaType(quint8 codeTva, const QString& type, bool achat = true);

// Every VAT code's accounts by element type, read in one pass: the answers
// of LitComptesTvaType for a run that asks them line after line. A change
// made after the reading is seen by the next reading only.
class VatTypeAccounts {
public:
    // Reads the VAT table of the open company; unreadable, it gives what
    // LitComptesTvaType gives then.
    VatTypeAccounts();
    QString account(quint8 codeTva, const QString& type, bool achat = true) const;

    struct Row {
        double taux = 0;
        QString venteF, achatF, mo, mat;
    };

private:
    QHash<quint8, Row> rows_;
};

// The account of an article for a VAT code: its own account for that code,
// then its account of its own VAT code, then the account of its type. True
// when one was found (then in `compte`). `articles` may be null: the table
// is opened and closed here.
bool LitComptesTva(dao::Recordset* articles, const QString& codeArticle, quint8 codeTva, QString& compte,
                   bool achat = true);
