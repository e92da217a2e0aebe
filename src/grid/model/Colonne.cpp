/*
 * Keeps a column's checked settings, its value-to-picture pairs and the revision that tells caches
 * when its text may differ. Changes to the entry type, formats or field go through touch(), which
 * takes a new number from one counter shared by all columns.
 */
#include "grid/model/Colonne.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <atomic>

namespace grid {

namespace {

constexpr int kMaxRessources = 20;

void plainBox(const QString& text)
{
    messages::PlainBoxRequest box;
    box.text = text;
    modal::Seam<messages::PlainBoxRequest>::ask(box);
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Colonne::signature() const
{
    const QString sep = QStringLiteral("//");
    return titreLong_ + sep + titreCourt_ + sep + QString::number(typeSaisie_) + sep + QString::number(largeurDansCompl_)
           + sep + format_ + sep + QString::number(style_);
}

// Numbers are tried first, and booleans count as such, so true equals 1. Otherwise a null differs
// from an empty text, while the number 1 equals the text "1".
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    if (a.isNull() != b.isNull())
        return false;
    return a.toString() == b.toString();
}

void Colonne::AddRessource(const QVariant& valeur, int nRessource)
{
    if (ressources_.size() >= kMaxRessources) {
        plainBox(QStringLiteral("Nombre de ressource définissable dépassé !"));
        return;
    }
    ressources_.append({valeur, nRessource});
}

void Colonne::setTypeSaisie(int v)
{
    if (v > 6 || v < 0) {
        plainBox(QStringLiteral("Type Saisie incorrect"));
        return;
    }
    typeSaisie_ = qint16(v);
    // This replaces any earlier alignment, so setCadrage has to come after setTypeSaisie to last.
    cadrage_ = v == 1 ? kCadrageDroite : kCadrageGauche;
    touch();
}

// As the counter is shared, a new column built at a destroyed one's address does not match the
// revision ColumnMemo kept for that address.
quint64 Colonne::nextRevision()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

void Colonne::touch()
{
    revision_ = nextRevision();
}

int Colonne::Ressource(const QVariant& valeur) const
{
    int found = 0;
    // No early exit: after pairs (1, 5) and (1, 8), the value 1 gives 8.
    for (const auto& [value, picture] : ressources_)
        if (sameValue(value, valeur))
            found = picture;
    return found;
}

} // namespace grid
