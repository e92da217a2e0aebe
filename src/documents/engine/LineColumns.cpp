#include "documents/engine/LineColumns.h"

#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

#include <span>

namespace {

using Getter = QVariant (*)(const LigneDocument&);
using Setter = void (*)(LigneDocument&, const QVariant&);

struct LineField {
    const char* name;
    Getter get;
    Setter set;
};

QString trimRight(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

#define TEXT(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return trimRight(l.member); },                    \
     [](LigneDocument& l, const QVariant& v) { l.member = v.toString(); }}
#define REAL(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return l.member; },                               \
     [](LigneDocument& l, const QVariant& v) { l.member = v.toDouble(); }}
#define FLAG(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return l.member; },                               \
     [](LigneDocument& l, const QVariant& v) { l.member = v.toBool(); }}
#define BYTE(field, member)                                                                             \
    {field, [](const LigneDocument& l) -> QVariant { return int(l.member); },                          \
     [](LigneDocument& l, const QVariant& v) { l.member = static_cast<quint8>(v.toInt()); }}

const LineField lineFields[] = {
    {"NumBuf", [](const LigneDocument& l) -> QVariant { return l.NumBuf; },
     [](LigneDocument& l, const QVariant& v) { l.NumBuf = v.toInt(); }},
    TEXT("IdTranche", IdTranche),
    TEXT("IdSsTotal", IdSsTotal),
    {"Type", [](const LigneDocument& l) -> QVariant { return trimRight(QString(l.Type)); },
     [](LigneDocument& l, const QVariant& v) {
         const QString s = v.toString();
         l.Type = s.isEmpty() ? QLatin1Char(' ') : s.at(0);
     }},
    BYTE("NivTr", NivTr),
    BYTE("NivOuv", NivOuv),
    TEXT("Numerotation", Numerotation),
    TEXT("CodeElem", CodeElem),
    TEXT("Libelle", Libelle),
    REAL("Deb", Prix.Deb),
    REAL("FgF", Prix.FgF),
    REAL("FgMO", Prix.FgMO),
    REAL("FgMat", Prix.FgMat),
    REAL("Fg", Prix.Fg),
    REAL("Pr", Prix.Pr),
    REAL("Ben", Prix.Ben),
    REAL("coef", Prix.coef),
    REAL("Pv", Prix.Pv),
    REAL("PvEuro", Prix.PvEuro),
    REAL("PvNet", Prix.PvNet),
    REAL("PvNetEuro", Prix.PvNetEuro),
    REAL("Qte", Qte),
    TEXT("Unite", Unite),
    TEXT("Compte", Compte),
    TEXT("Info", Info),
    TEXT("FourSsTrait", FourSsTrait),
    BYTE("Tva", Tva),
    REAL("Temps", Temps),
    TEXT("FormuleMetre", FormuleMetre),
    TEXT("ResultatMetre", ResultatMetre),
    FLAG("NonEdit", Drapeaux.NonEdit),
    FLAG("SautLigne", Drapeaux.SautLigne),
    FLAG("SautPage", Drapeaux.SautPage),
    FLAG("Variante", Drapeaux.Variante),
    REAL("Avt", Avt),
    REAL("QteOrig", QteOrig),
    REAL("PvOrig", PvOrig),
};

#undef TEXT
#undef REAL
#undef FLAG
#undef BYTE

// Null reads as the field's empty value, by stored field of a line.
const std::vector<QVariant>& emptyValues()
{
    static const std::vector<QVariant> values = [] {
        LigneDocument vide;
        vide.IdTranche.clear();
        vide.NivTr = 0;
        std::vector<QVariant> v;
        for (const LineField& f : lineFields)
            v.push_back(f.get(vide));
        return v;
    }();
    return values;
}

} // namespace

LineColumns::LineColumns(dao::Recordset& rs) : rs_(rs)
{
    const dao::Fields fields = rs.Fields();
    const int count = fields.Count();
    // The names once: a line written alone builds its columns each time.
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << fields[i].Name();
    fields_.reserve(std::size(lineFields));
    for (const LineField& f : lineFields) {
        dao::Field found;
        int column = -1;
        const QLatin1StringView name(f.name);
        for (int i = 0; i < count; ++i) {
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                found = fields[i];
                column = i;
                break;
            }
        }
        if (column >= 0)
            present_.emplace_back(int(fields_.size()), column);
        fields_.push_back(found);
    }
}

void LineColumns::read(LigneDocument& ligne) const
{
    QVector<QVariant> row;
    try {
        row = rs_.Values();
    } catch (const runtime::RuntimeError&) {
        // No row to read: the line stays as it is.
        return;
    }
    read(row, ligne);
}

void LineColumns::read(const QVector<QVariant>& row, LigneDocument& ligne) const
{
    const std::vector<QVariant>& empty = emptyValues();
    const QVariant* values = row.constData();
    const int size = int(row.size());
    for (const auto& [field, column] : present_) {
        if (column >= size)
            continue;
        const QVariant& v = values[column];
        lineFields[field].set(ligne, v.isNull() ? empty[std::size_t(field)] : v);
    }
}

void LineColumns::write(const LigneDocument& ligne) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!fields_[i].IsValid())
            continue;
        try {
            dao::Field field = fields_[i];
            field.SetValue(lineFields[i].get(ligne));
        } catch (const runtime::RuntimeError&) {
            // An older company file may refuse one field; the line is still written.
        }
    }
}
