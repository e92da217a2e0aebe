#include "security/rights/RightsCodec.h"

#include "platform/dao/Recordset.h"
#include "platform/files/TextCodec.h"

namespace security {

namespace {

// Fixed for the life of the stored files: changing it loses every password.
constexpr char kKey[] = "Vx3#mQ7p";
constexpr int kKeyLength = 8;

int keyAt(int position)
{
    return static_cast<unsigned char>(kKey[position % kKeyLength]);
}

} // namespace

QString CodeDroits(const QString& texte)
{
    // Typed text is read in the Windows code page; the result is bytes.
    const QByteArray bytes = files::toWindows1252(texte);
    QString out;
    out.reserve(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        int code = static_cast<unsigned char>(bytes.at(i)) + 32 + keyAt(i);
        if (code > 255)
            code -= 223;
        out.append(QChar(code));
    }
    return out;
}

QString DecodeDroits(const QString& texte)
{
    QByteArray bytes;
    bytes.reserve(texte.size());
    for (int i = 0; i < texte.size(); ++i) {
        int code = (texte.at(i).unicode() & 0xFF) - 32 - keyAt(i);
        if (code < 32)
            code += 223;
        bytes.append(static_cast<char>(code));
    }
    return files::fromWindows1252(bytes);
}

void EcritChampCode(dao::Recordset& rs, const QString& champ, const QString& valeur)
{
    rs.Fields(champ).SetValue(valeur.isEmpty() ? QString() : CodeDroits(valeur));
}

QString LitChampCode(dao::Recordset& rs, const QString& champ)
{
    const QVariant v = rs.Fields(champ).Value();
    return v.isNull() ? QString() : DecodeDroits(v.toString());
}

} // namespace security
