/*
 * Keeps the company's VAT codes and rates as one text in memory and answers rate questions by
 * searching that text. ListeCodesTva reads the table and publishes the text; TauxTva and the list
 * columns then work from it, so a change to the table shows only once the list is built again. The
 * default code lives in the company parameters and is checked against the same text when read.
 */
#include "company/vat/ListeTva.h"

#include "company/settings/FormatCodes.h"
#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

namespace {

const QString kNone = QStringLiteral("&0 - Aucun");
const QString kEnd = QStringLiteral(";#F");

QString& currentList()
{
    static QString list = kNone + kEnd;
    return list;
}

void publish(const QString& liste)
{
    currentList() = liste;
    // "{TVA}" of list columns reads the same list.
    company::setVatListProvider([] { return currentList(); });
}

// Brings a code to the form it has in the list: numeric text loses its fraction, so "2.0" becomes
// "2", and other text is only trimmed.
QString codeText(const QVariant& code)
{
    if (EstVide(code))
        return QString();
    const QString text = code.toString().trimmed();
    bool numeric = false;
    const double value = text.toDouble(&numeric);
    return numeric ? QString::number(static_cast<long long>(value)) : text;
}

QString buildList(dao::Recordset& rs)
{
    QString liste = kNone;
    if (rs.RecordCount() == 0) {
        rs.AddNew();
        rs["Code"].SetValue(0);
        rs["Taux"].SetValue(0.0);
        EnregistreModif(&rs, true);
    }
    rs.MoveFirst();
    // The index "Code" puts the lowest code first. That row is taken to be code 0, which kNone
    // already stands for, so it is passed over.
    if (!rs.Eof())
        rs.MoveNext();
    for (; !rs.Eof(); rs.MoveNext()) {
        liste += QStringLiteral(";&") + LitValeurChamp(&rs, QStringLiteral("Code")).toString() + QStringLiteral(" - ")
                 + runtime::Format(LitValeurChamp(&rs, QStringLiteral("Taux")).toDouble(), QStringLiteral("0.00"))
                 + QStringLiteral(" %");
    }
    return liste;
}

} // namespace

void ListeCodesTva()
{
    QString liste = kNone;
    try {
        auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("Tva"), dao::dbOpenTable});
        if (rs) {
            rs->SetLockEdits(false);
            rs->SetIndex(QStringLiteral("Code"));
            liste = buildList(*rs);
        }
    } catch (const runtime::RuntimeError&) {
        // The list keeps the codes read so far: a damaged table must not stop the opening.
    }
    publish(liste + kEnd);
}

QString ListeTva()
{
    return currentList();
}

void setListeTva(const QString& liste)
{
    publish(liste);
}

double TauxTva(const QVariant& code)
{
    return TauxTva(code, currentList());
}

double TauxTva(const QVariant& code, const QString& liste)
{
    const QString c = codeText(code);
    // Code 0 is followed by "Aucun" in the list, not by a rate, so it must not reach the parsing
    // below.
    if (c.isEmpty() || c == QLatin1String("0"))
        return 0;
    // The "&" before and the " - " after keep code 1 from matching code 11.
    const QString head = QLatin1Char('&') + c + QStringLiteral(" - ");
    const qsizetype at = liste.indexOf(head);
    if (at < 0)
        return 0;
    const qsizetype from = at + head.size();
    qsizetype end = liste.indexOf(QLatin1Char(';'), from);
    if (end < 0)
        end = liste.size();
    // Drops the closing " %": for code 1 in "&0 - Aucun;&1 - 5,50 %;#F", the part "5,50 %" leaves
    // "5,50".
    const QString rate = liste.mid(from, end - from - 2);
    return Arrondit(ConvertitNombre(rate), 2);
}

qint16 TauxTvaDefaut()
{
    const QString section = QStringLiteral("TVA");
    const QString key = QStringLiteral("Code par défaut");
    QString code = LitParametreDossier(section, key).trimmed();
    if (code.isEmpty()) {
        code = QStringLiteral("0");
        EcritParametreDossier(section, key, code);
    }
    // Needs the list to be published first: until then each code has rate 0 and the default reads
    // as 0, whatever is stored.
    if (TauxTva(code) == 0)
        return 0;
    return static_cast<qint16>(ConvertitNombre(code));
}

void EcritTvaDefaut(const QVariant& code)
{
    EcritParametreDossier(QStringLiteral("TVA"), QStringLiteral("Code par défaut"), code);
}
