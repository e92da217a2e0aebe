/*
 * Serves query parameters by their number: it fills a default, opens a search list or checks the
 * typed code. Numbers 1 to 3 are dates, 18 to 20 families, 21 a payment method, and from 22 on
 * kGroups ties each group of three to the list to open and the table to look in. A number outside
 * these has no default and no list, and its check passes.
 */
#include "library/listfilters/ParametresRecherche.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/tables/Tables.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/StdSais.h"

#include <QDate>

namespace {

// A group of three numbers: one code, then the start and end of a range.
struct Group {
    int first;
    const char* list;
    const char* table;
};

// Each entry covers first to first + 2: 26 is a single work, 27 and 28 the bounds of a range.
// Number 25 belongs to no group.
const Group kGroups[] = {
    {22, "ELEMART", "ElementArt"}, {26, "ELEMOUV", "ElementOuv"}, {29, "CLIENT", "Client"},
    {32, "FOURNI", "Fournisseur"}, {35, "SALARI", "Salarie"},     {38, "DEVIS", "Devis"},
    {41, "FACCLI", "Facture"},     {44, "CMDFOU", "CmdFou"},      {47, "FACFOU", "FactureFour"},
};

const Group* groupOf(int numero)
{
    for (const Group& g : kGroups)
        if (numero >= g.first && numero <= g.first + 2)
            return &g;
    return nullptr;
}

const QString kPaymentMethods = QStringLiteral("FinancModeReg");

QString rangeDefault(const Group& g, bool last)
{
    // Gives the first or last code in index order, or an empty text when the table is empty or
    // cannot be opened; the field is then left as it was.
    auto rs = openTableOnIndex(companyDatabase().get(), QString::fromLatin1(g.table), QStringLiteral("Code"));
    QString code;
    if (rs && (last ? LitDernier(rs.get()) : LitPremier(rs.get())) == 0)
        code = LitValeurChamp(rs.get(), QStringLiteral("Code")).toString();
    FermeRecordset(rs);
    return code;
}

// Absent: false. An empty table accepts any value unless `emptyMeansAbsent`.
bool lookUp(const QString& table, const QString& code, bool emptyMeansAbsent = false)
{
    auto rs = openTableOnIndex(companyDatabase().get(), table, QStringLiteral("Code"));
    bool found = false;
    // A table that cannot be opened must not block the entry, so the code counts as found.
    if (!rs)
        found = true;
    else if (LitPremier(rs.get()) != 0)
        found = !emptyMeansAbsent;
    else
        found = ChercheCle(rs.get(), QStringLiteral("="), {code});
    FermeRecordset(rs);
    return found;
}

void setDefault(int numero, ctl::StdSais* champ)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    if (numero == 1 || numero == 3) {
        champ->SetText(today);
    } else if (numero == 2) {
        champ->SetText(QStringLiteral("01/01/80"));
    } else if (const Group* g = groupOf(numero); g && numero != g->first) {
        // Number 23 takes the first article code and 24 the last, so the default range spans the
        // whole table; 22 gets no default.
        const QString code = rangeDefault(*g, numero == g->first + 2);
        if (!code.isEmpty())
            champ->SetText(code);
    }
}

void search(int numero, ctl::StdSais* champ)
{
    QWidget* feuille = champ->window();
    if (numero >= 18 && numero <= 20) {
        const QString code = ChoisitFamille(feuille, QStringLiteral("FAMART"));
        if (!code.isEmpty())
            champ->SetText(code);
        return;
    }
    QString list;
    if (numero == 21)
        list = QStringLiteral("MODREG");
    else if (const Group* g = groupOf(numero))
        list = QString::fromLatin1(g->list);
    // The cast gives null when the field's window is not a ListOwner.
    if (!list.isEmpty())
        lists::OuvreListe(feuille, list, dynamic_cast<lists::ListOwner*>(feuille), QStringLiteral("Recherche"));
}

bool check(int numero, ctl::StdSais* champ)
{
    QString code = champ->Text();
    // A field of blanks holds no code.
    if (EstVide(code.trimmed()))
        return true;
    bool found = true;
    if (numero == 18) {
        // Families are looked up with a closing period, so "12" is searched as "12."; the field
        // keeps the text as typed.
        if (!code.endsWith(QLatin1Char('.')))
            code += QLatin1Char('.');
        // An empty article family table counts as absent here, so that the work families decide;
        // if those are empty too, the code is accepted.
        found = lookUp(QStringLiteral("FamilleArticle"), code, true) || lookUp(QStringLiteral("FamilleOuvrage"), code);
    } else if (numero == 21) {
        found = lookUp(kPaymentMethods, code);
    } else if (const Group* g = groupOf(numero); g && numero == g->first) {
        // Only the single code must exist. The bounds of a range may name no record.
        found = lookUp(QString::fromLatin1(g->table), code);
    }
    if (found)
        return true;
    AfficheErreurSaisie(champ, QStringLiteral("!#Ce code n'existe pas !@@Appuyez sur la touche F4, ou cliquez sur@l'icône "
                                              "de recherche pour consulter la liste."));
    return false;
}

} // namespace

bool ParametresRecherche(int numero, ctl::StdSais* champ, int action)
{
    if (!champ)
        return true;
    if (action == -1)
        setDefault(numero, champ);
    else if (action == 1)
        search(numero, champ);
    else
        return check(numero, champ);
    return true;
}
