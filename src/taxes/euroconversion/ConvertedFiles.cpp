/*
 * Builds the ordered work list that a conversion walks through and that the window shows row by
 * row. Each entry ties a label and its tables to the kind of conversion they need, with column
 * names parsed from one comma-separated text. The order carries meaning: supplier prices come
 * before the articles that read them, and articles before the works priced from them.
 */
#include "taxes/euroconversion/ConvertedFiles.h"

namespace euroconversion {

namespace {

// The literals join into one list of 18 names, so a piece followed by another must keep its
// closing comma.
const QString kForecasts = QStringLiteral(
    "PrevDebFour, PrevPrFour, PrevPvFour, PrevDebFourSsTrait, PrevPrFourSsTrait, PrevPvFourSsTrait, "
    "PrevDebMO, PrevPrMO, PrevPvMO, PrevDebMOSsTrait, PrevPrMOSsTrait, PrevPvMOSsTrait, "
    "PrevDebMat, PrevPrMat, PrevPvMat, PrevDebMatSsTrait, PrevPrMatSsTrait, PrevPvMatSsTrait");

ConvertedFile file(const QString& label, const QStringList& tables, FileKind kind, const QString& fields = QString(),
                   const QString& errorTag = QString())
{
    ConvertedFile f;
    f.label = label;
    f.tables = tables;
    f.kind = kind;
    f.fields = fieldList(fields);
    // Without a tag of its own, an entry is reported by its label: "Stocks" gives "Conversion
    // table : Stocks".
    f.errorTag = errorTag.isEmpty() ? QStringLiteral("Conversion table : ") + label : errorTag;
    return f;
}

} // namespace

QStringList fieldList(const QString& text)
{
    QStringList names;
    // SkipEmptyParts drops only parts with no character at all, so blank ones are tested again
    // after trimming: "CA, , Solde" gives two names, and an empty text an empty list.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    return names;
}

// A new list at each call, so a run starts with counts of its own. The window and the conversion
// both address a file by its position here, so their indexes agree.
QVector<ConvertedFile> convertedFiles()
{
    return {
        file(QStringLiteral("Tarifs des fournisseurs"), {QStringLiteral("ElementPrixAchat")}, FileKind::SupplierPrices,
             QString(), QStringLiteral("Conversion Tarifs fournisseurs")),
        file(QStringLiteral("Articles"), {QStringLiteral("ElementArt")}, FileKind::Articles, QString(),
             QStringLiteral("Conversion Articles")),
        file(QStringLiteral("Stocks"), {QStringLiteral("ElementStock")}, FileKind::Columns, QStringLiteral("PAMP")),
        file(QStringLiteral("Mouvements de stocks"), {QStringLiteral("ElementMvtStock")}, FileKind::Columns,
             QStringLiteral("PA")),
        file(QStringLiteral("Ouvrages"), {QStringLiteral("ElementOuv")}, FileKind::Works, QString(),
             QStringLiteral("Conversion Ouvrages")),
        file(QStringLiteral("Clients"), {QStringLiteral("Client")}, FileKind::Customers,
             QStringLiteral("PlafondEncours, CA, Solde")),
        file(QStringLiteral("Fournisseurs"), {QStringLiteral("Fournisseur")}, FileKind::Columns,
             QStringLiteral("CA, Solde")),
        file(QStringLiteral("Salariés"), {QStringLiteral("Salarie")}, FileKind::Columns,
             QStringLiteral("CoutTrav, CoutAbsence, CoutIntemp")),
        file(QStringLiteral("Suivi : définitions"), {QStringLiteral("SuiviTranche")}, FileKind::Columns, kForecasts),
        file(QStringLiteral("Suivi : prévision des consommations"), {QStringLiteral("SuiviConsoPrev")},
             FileKind::Columns, QStringLiteral("Prix")),
        file(QStringLiteral("Suivi des consommations"),
             {QStringLiteral("SuiviConsoHisto"), QStringLiteral("SuiviConsoLib")}, FileKind::Columns,
             QStringLiteral("Prix"), QStringLiteral("Conversion Suivi des consommations.")),
        file(QStringLiteral("Suivi de la main d'oeuvre"), {QStringLiteral("SuiviMOHisto")}, FileKind::Columns,
             QStringLiteral("Valeur")),
        file(QStringLiteral("Rubriques de paye"), {QStringLiteral("RubriquePaye")}, FileKind::Columns,
             QStringLiteral("Valeur")),
    };
}

} // namespace euroconversion
