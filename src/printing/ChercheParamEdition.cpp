/*
 * Looks up a print layout's name by type and number in the company's layout database and shows it
 * in a control.
 */
#include "printing/ChercheParamEdition.h"

#include "company/lifecycle/BasesSociete.h"
#include "core/records/ChampsFiche.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QLabel>

bool ChercheParamEdition(const QString& type, const QVariant& numero, QWidget* controle)
{
    try {
        auto rs = OuvreTable(baseEditions().get(), {QStringLiteral("Param"), dao::dbOpenTable});
        if (!rs)
            return false;
        // Seek works on the current index, so it is chosen first; the key values follow its order,
        // type then number.
        rs->SetIndex(QStringLiteral("TypNum"));
        if (!ChercheCle(rs.get(), QStringLiteral("="), {type, numero}))
            return false;
        const QString nom = rs->Fields(QStringLiteral("NomParam")).Value().toString();
        // Labels take the text directly, other controls go through setControlValue. A null control
        // still gives true.
        if (auto* label = qobject_cast<QLabel*>(controle))
            label->setText(nom);
        else if (controle)
            setControlValue(controle, nom);
        return true;
    } catch (const runtime::RuntimeError&) {
        // A layout file that cannot be read holds no layout to name.
        return false;
    }
}
