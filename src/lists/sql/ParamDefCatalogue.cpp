/*
 * Looks up parameter definitions in the ParamDef table of PARAMDEF.MDB, found in the data
 * directory. The constructor opens base and table once, and find and all share that recordset
 * until the destructor closes it. A null rs_ marks a catalogue that did not open; both methods
 * then return empty results.
 */
#include "lists/sql/ParamDefCatalogue.h"

#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace lists {

ParamDefCatalogue::ParamDefCatalogue()
{
    const QString path = files::nativePath(startup::dataDirectory() + QStringLiteral("PARAMDEF.MDB"));
    if (!QFileInfo::exists(path))
        return;
    try {
        // If the base opens but the table does not, the handler's close releases the base as well.
        db_ = OuvreBase({path});
        rs_ = openTableOnIndex(db_.get(), QStringLiteral("ParamDef"), QStringLiteral("Code"));
    } catch (const runtime::RuntimeError&) {
        // An unreadable file is a missing one: the parameters are asked by name.
        close();
    }
}

ParamDefCatalogue::~ParamDefCatalogue()
{
    close();
}

void ParamDefCatalogue::close()
{
    // The recordset goes first, as it depends on the base.
    FermeRecordset(rs_);
    FermeBase(db_);
}

ParamDefinition ParamDefCatalogue::find(const QString& code) const
{
    ParamDefinition d;
    if (!rs_ || code.isEmpty())
        return d;
    try {
        // Relies on the Code index chosen at opening. Although the method is const, it moves the
        // current record that all uses too.
        rs_->Seek(QStringLiteral("="), {code});
        if (rs_->NoMatch())
            return d;
        // Set before the fields are read, so the handler returns a fresh ParamDefinition and not
        // this partly filled one marked as found.
        d.found = true;
        d.id = LitValeurChamp(rs_.get(), QStringLiteral("ID")).toInt();
        d.nom = LitValeurChamp(rs_.get(), QStringLiteral("Nom")).toString();
        d.typeChamp = LitValeurChamp(rs_.get(), QStringLiteral("TypeChamp")).toInt();
        d.format = LitValeurChamp(rs_.get(), QStringLiteral("Format")).toString();
        d.systeme = LitValeurChamp(rs_.get(), QStringLiteral("Système")).toInt() != 0;
        d.listeType = LitValeurChamp(rs_.get(), QStringLiteral("ListeType")).toString().trimmed();
        d.listeTable = LitValeurChamp(rs_.get(), QStringLiteral("ListeTable")).toString().trimmed();
        d.listeSqlDef = LitValeurChamp(rs_.get(), QStringLiteral("ListeSqlDef")).toString().trimmed();
    } catch (const runtime::RuntimeError&) {
        // A definition that cannot be read leaves the parameter asked by name.
        return ParamDefinition();
    }
    return d;
}

QList<QPair<QString, QString>> ParamDefCatalogue::all() const
{
    QList<QPair<QString, QString>> out;
    if (!rs_)
        return out;
    try {
        // Starts from the first record each time, because an earlier find may have left the
        // recordset anywhere.
        for (rs_->MoveFirst(); !rs_->Eof(); rs_->MoveNext())
            out << qMakePair(LitValeurChamp(rs_.get(), QStringLiteral("Code")).toString(),
                             LitValeurChamp(rs_.get(), QStringLiteral("Nom")).toString());
    } catch (const runtime::RuntimeError&) {
        // The definitions read so far are offered.
    }
    return out;
}

} // namespace lists
