/*
 * Checks that a typed code exists and shows the name that goes with it. VerifieExistence seeks the
 * code in a recordset, LitCodeLie asks a record class; in both, the mode decides whether a missing
 * code is dealt with silently, reported, or leads to the record form. After a form has been opened
 * the code is always looked up again, since the user may have left without saving. Both release
 * the context's form at the end, so a context has to be given a new one before another check that
 * needs it.
 */
#include "core/records/VerifieExistence.h"

#include "core/errors/GereErreur.h"
#include "core/format/Libelles.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/RetourFeuille.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/records/ChampsFiche.h"
#include "core/records/RecordForms.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QHash>
#include <QLabel>

namespace {

// Raised by LitCodeLie when it has no usable record class, and recognised in its own handler,
// which then stays silent.
constexpr int kObjectInvalid = 3420;

// The record form is released however the check ends.
struct ReleaseForm {
    ContexteExistence& contexte;
    ~ReleaseForm() { contexte.fiche.reset(); }
};

// The destructor puts the pointer back even when the form fails to open with an exception.
struct BusyPointer {
    BusyPointer() { windowhooks::busyPointer(true); }
    ~BusyPointer() { windowhooks::busyPointer(false); }
};

void setLabel(QWidget* libelle, const QString& texte)
{
    if (auto* label = qobject_cast<QLabel*>(libelle))
        label->setText(texte);
    else if (libelle)
        setControlValue(libelle, texte);
}

void setCodeField(const ContexteExistence& c, const QVariant& valeur)
{
    if (c.champCode)
        setControlValue(c.champCode, valeur.toString());
}

// The parts of the code for a key of `count` fields.
QVariantList keyParts(const QVariant& code, int count)
{
    // A single value is the whole key. From a list, a one-field key takes the second part, as the
    // first is then the family kind: {"FAMART", "A1"} gives "A1" for one field and both parts for
    // two. A list of one part gives that part.
    if (code.typeId() != QMetaType::QVariantList && code.typeId() != QMetaType::QStringList)
        return {code};
    const QVariantList parts = code.toList();
    if (count <= 1)
        return {parts.size() > 1 ? parts.at(1) : parts.value(0)};
    return parts.mid(0, count);
}

// The fields of the table's current index, from its definition in the
// company database; a table of another database is taken to be keyed by
// the parts given.
int keyCount(const dao::Recordset* table, const QVariant& code)
{
    try {
        const auto db = companyDatabase();
        const QString name = table->Name();
        if (db && db->TableDefs().Contains(name)) {
            const dao::Indexes indexes = db->TableDefs()[name].Indexes();
            // The index definition wins over the number of parts given, and the count is held
            // between 1 and 4.
            if (indexes.Contains(table->Index()))
                return qBound(1, indexes[table->Index()].Fields().Count(), 4);
        }
    } catch (const runtime::RuntimeError&) {
        // An unreadable definition: the parts given decide.
    }
    const bool isList = code.typeId() == QMetaType::QVariantList || code.typeId() == QMetaType::QStringList;
    return isList ? qBound(1, static_cast<int>(code.toList().size()), 4) : 1;
}

// A list counts as empty only when all the parts looked at, four at most, are empty; one filled
// part is enough for a search.
bool codeIsEmpty(const QVariant& code)
{
    if (code.typeId() != QMetaType::QVariantList && code.typeId() != QMetaType::QStringList)
        return EstVide(code);
    for (const QVariant& part : keyParts(code, code.toList().size() > 1 ? 4 : 1))
        if (!EstVide(part))
            return false;
    return true;
}

bool seek(const ContexteExistence& c)
{
    // A successful search also places the recordset on the record, which is where showName reads
    // the name.
    return ChercheCle(c.table, QStringLiteral("="), keyParts(c.code, keyCount(c.table, c.code)));
}

void showName(const ContexteExistence& c)
{
    if (c.champNom.isEmpty() || !c.libelle)
        return;
    const dao::Field field = c.table->Fields(c.champNom);
    const QString text = field.Value().toString();
    // A memo can hold several lines, so it goes through SupprimeRetourLigne before being shown in
    // the label.
    setLabel(c.libelle, field.Type() == dao::dbMemo ? SupprimeRetourLigne(text) : text);
}

QVariant formArgument(const ContexteExistence& c)
{
    // The forms of the two family tables expect {kind, code}. With a one-field key the code alone
    // is left here, "A1" for example, and the kind is put in front again: {"FAMART", "A1"}. Other
    // tables pass the code on untouched.
    const QVariant code = keyParts(c.code, keyCount(c.table, c.code)).value(0);
    const QString table = c.table->Name();
    if (table.compare(QLatin1String("FamilleArticle"), Qt::CaseInsensitive) == 0)
        return QVariantList{QStringLiteral("FAMART"), code};
    if (table.compare(QLatin1String("FamilleOuvrage"), Qt::CaseInsensitive) == 0)
        return QVariantList{QStringLiteral("FAMOUV"), code};
    return c.code;
}

// Opens the record form (0 creation, 1 consultation), waits for the user to
// leave it, then looks the code up again.
bool openRecordForm(ContexteExistence& c, int operation)
{
    {
        // Confined to its own block so that the pointer is back to normal before the wait below,
        // during which the user works in the form.
        BusyPointer busy;
        c.fiche->CodeAGerer(formArgument(c), operation);
    }
    AttendRetourFeuille(c.feuille, c.fiche->fenetre());
    if (!seek(c)) {
        // A creation given up brings back the previous code; a record that can no longer be found
        // after consultation leaves the field empty.
        setCodeField(c, operation == 0 ? c.codePrecedent : QVariant(QString()));
        return false;
    }
    showName(c);
    return true;
}

bool handleMissing(ContexteExistence& c, bool proposer, bool creer)
{
    // This changes the caller's context: after a missing code it no longer holds the mode that was
    // asked.
    c.mode = 0;
    if (c.champCode && c.champCode->isVisible() && c.champCode->isEnabled())
        DonneFocus(c.champCode);
    const records::MissingCodeText t = records::missingCodeText(c.table->Name());
    // 1 is the first button, "Oui". Starting from 2 makes the plain message follow the same path
    // as a "Non": previous code restored, check failed.
    int answer = 2;
    if (proposer) {
        answer = AfficheMessage(QStringLiteral("?#") + t.message + QStringLiteral("@Souhaitez-vous ") + t.pronom
                                    + QStringLiteral(" créer ?"),
                                t.titre, QStringLiteral("&Oui;+-&Non"));
    } else {
        AfficheMessage(QStringLiteral("!#") + t.message + QStringLiteral("@@Appuyez sur la touche F4, ou cliquez sur")
                           + QStringLiteral("@l'icône de recherche pour consulter la liste."),
                       t.titre);
    }
    if (answer != 1) {
        setCodeField(c, c.codePrecedent);
        return false;
    }
    // Here true means that the user agreed to create the record, not that it exists: nothing has
    // been opened or written.
    if (!creer || !c.fiche)
        return true;
    return openRecordForm(c, 0);
}

bool check(ContexteExistence& c, bool proposer, bool creer)
{
    // An empty code is valid, it only has no name to show.
    if (codeIsEmpty(c.code)) {
        setLabel(c.libelle, QString());
        return true;
    }
    const bool found = seek(c);
    switch (c.mode) {
    case kExistenceQuiet:
        if (!found) {
            setCodeField(c, QString());
            setLabel(c.libelle, QString());
            return false;
        }
        showName(c);
        return true;
    case kExistenceOpen:
    case kExistenceMessage:
        if (!found)
            return handleMissing(c, proposer, creer);
        // Without a record form, a code found in this mode is accepted and the label is left
        // unchanged.
        if (c.mode == kExistenceOpen && c.fiche)
            return openRecordForm(c, 1);
        if (c.mode == kExistenceMessage)
            showName(c);
        return true;
    default:
        return true;
    }
}

} // namespace

bool VerifieExistence(ContexteExistence& contexte, std::optional<bool> proposer, std::optional<bool> creer)
{
    ReleaseForm release{contexte};
    // Read before the check; when the caller does not decide, having a record form is what makes
    // the check offer and perform the creation.
    const bool withForm = contexte.fiche != nullptr;
    try {
        return check(contexte, proposer.value_or(withForm), creer.value_or(withForm));
    } catch (const runtime::RuntimeError&) {
        GereErreur(tables::applicationTitle() + QStringLiteral(" (DZE)"));
        return false;
    }
}

bool LitCodeLie(ContexteExistence& c)
{
    ReleaseForm release{c};
    try {
        if (c.champCode && controlValue(c.champCode).isEmpty()) {
            setLabel(c.libelle, QString());
            return true;
        }
        // The cast gives null for an absent form as well as for one that is not a RecordClass, so
        // both end in the same error.
        auto* record = dynamic_cast<RecordClass*>(c.fiche.get());
        if (!record)
            throw runtime::RuntimeError(kObjectInvalid, QStringLiteral("Objet incorrect ou n'est plus défini"));
        switch (c.mode) {
        case kExistenceQuiet:
            if (!record->Lit(c.code)) {
                setCodeField(c, QString());
                setLabel(c.libelle, QString());
                return false;
            }
            setLabel(c.libelle, record->vNom());
            return true;
        case kExistenceMessage:
            // The order matters: the typed code is checked first, the record is read only if it
            // passes, and vNom() is meaningful only after that reading. A record without a name
            // counts as a failure, and the previous code comes back.
            if (record->InitIdSaisi(c.code, QApplication::activeWindow()) && record->Lit(c.code)
                && !record->vNom().isEmpty()) {
                setLabel(c.libelle, record->vNom());
                return true;
            }
            setCodeField(c, c.codePrecedent);
            return false;
        case kExistenceOpen: {
            // The reading chooses the operation: 1, consultation, for a known code, 0, creation,
            // for a new one. The second reading, after the wait, picks up what the user did in the
            // form.
            record->CodeAGerer(c.code, record->Lit(c.code) ? 1 : 0);
            AttendRetourFeuille(c.feuille, record->fenetre());
            if (!record->Lit(c.code))
                return false;
            setLabel(c.libelle, record->vNom());
            return true;
        }
        default:
            return true;
        }
    } catch (const runtime::RuntimeError& e) {
        if (e.number() != kObjectInvalid)
            GereErreur(tables::applicationTitle() + QStringLiteral(" - Velmarot (DZM)"), e);
        return false;
    }
}

namespace records {

ContexteExistence existenceContext(const ExistenceTable& table, dao::Recordset* opened, const ExistenceCall& call)
{
    ContexteExistence c;
    c.mode = call.mode;
    c.feuille = call.form;
    c.champCode = call.codeField;
    c.libelle = call.label;
    // Asking for the form has a second effect: its presence becomes the default for both options
    // of VerifieExistence.
    if (call.withRecordForm)
        c.fiche = recordFormFor(table.table());
    c.table = opened;
    // Tests the first character of the kind: when it is empty the code is passed alone, otherwise
    // it becomes a {kind, code} list, which keyParts takes apart again.
    c.code = *table.familyKind ? QVariant(QVariantList{QString::fromLatin1(table.familyKind), call.code}) : call.code;
    c.codePrecedent = call.previous;
    c.champNom = QString::fromLatin1(table.nameField);
    return c;
}

MissingCodeText missingCodeText(const QString& table)
{
    // Keys must be in capitals, since the lookup upper-cases the table's name. The last text is
    // the pronoun placed in the question, "Souhaitez-vous le créer ?", so it follows the gender of
    // the noun. A table not listed gets the general wording.
    static const QHash<QString, MissingCodeText> texts{
        {QStringLiteral("FAMILLEARTICLE"), {"Famille", "Cette famille n'existe pas.", "la"}},
        {QStringLiteral("FAMILLEOUVRAGE"), {"Famille", "Cette famille n'existe pas.", "la"}},
        {QStringLiteral("FINANCMODEREG"), {"Mode de règlement", "Ce mode de règlement n'existe pas.", "le"}},
        {QStringLiteral("ELEMENTART"), {"Article", "Cet article n'existe pas.", "le"}},
        {QStringLiteral("ELEMENTOUV"), {"Ouvrage", "Cet ouvrage n'existe pas.", "le"}},
        {QStringLiteral("CLIENT"), {"Client", "Ce client n'existe pas.", "le"}},
        {QStringLiteral("FOURNISSEUR"), {"Fournisseur", "Ce fournisseur n'existe pas.", "le"}},
        {QStringLiteral("SOUSTRAITANT"), {"Sous-traitant", "Ce sous-traitant n'existe pas.", "le"}},
        {QStringLiteral("REPRESENTANT"), {"Représentant", "Ce représentant n'existe pas.", "le"}},
        {QStringLiteral("SALARIE"), {"Salarié", "Ce salarié n'existe pas.", "le"}},
        {QStringLiteral("SUIVI"), {"Suivi", "Ce suivi n'existe pas.", "le"}},
        {QStringLiteral("DEVIS"), {"Devis", "Ce devis n'existe pas.", "le"}},
        {QStringLiteral("FACTURE"), {"Facture", "Cette facture n'existe pas.", "la"}},
        {QStringLiteral("CMDFOU"), {"Commande", "Cette commande n'existe pas.", "la"}},
        {QStringLiteral("FACTUREFOUR"), {"Facture fournisseur", "Cette facture n'existe pas.", "la"}},
    };
    return texts.value(table.toUpper(), {QStringLiteral("Fiche"), QStringLiteral("Cette fiche n'existe pas."),
                                         QStringLiteral("la")});
}

} // namespace records
