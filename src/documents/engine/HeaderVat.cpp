#include "documents/engine/HeaderVat.h"

#include "documents/engine/StoredDocument.h"
#include "platform/runtime/Format.h"

QString documentVatList(dao::Recordset& header)
{
    QString liste = QStringLiteral("&0 - Aucun");
    for (int i = 1; i <= 5; ++i) {
        const double taux = readColumn(header, QStringLiteral("Taux%1").arg(i), 0.0).toDouble();
        if (taux != 0)
            liste += QStringLiteral(";&%1 - ").arg(i) + runtime::Format(taux, QStringLiteral("0.00"))
                     + QStringLiteral(" %");
    }
    return liste + QStringLiteral(";#F");
}
