/*
 * Runs an import row by row: each source row becomes a list of values, one per catalogue line,
 * then the matching record is looked up, completed and written through the Tables object. The run
 * wraps this in batch transactions and counts the outcomes, while the sample stops after the
 * conversion. The value lists and the flags worked out in the constructor share the catalogue's
 * indexes, so they must keep its order and length. refusEnCours_ carries the reason of the latest
 * refusal up to the loop, which files it under the row's line number.
 */
#include "exchange/import/ImportEngine.h"

#include "exchange/import/CompletionsImport.h"
#include "exchange/import/SourceImport.h"
#include "exchange/import/SuitesImport.h"
#include "exchange/import/ImportValue.h"

#include "core/format/Dates.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/RecordRanges.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// Rows written under one transaction before it is committed, once the file
// is sure to be kept: other workstations wait for the write lock meanwhile,
// so a batch stays short.
constexpr int kRowsPerCommit = 2000;

// A numeric 0 is not blank, so a mandatory number at 0 passes the check in traite.
bool blank(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Picks the values that traite replaces by the default or by what the record holds. Text counts as
// zero for exactly "0" once trimmed; "00" is kept.
bool emptyOrZero(const LigneImport& l, const QVariant& v)
{
    if (blank(v))
        return true;
    if (l.nombre())
        return completions::nombre(v) == 0;
    return v.typeId() == QMetaType::QString && v.toString().trimmed() == QLatin1String("0");
}

// Runs just before the write, since a default or a completed value may not have the field's type
// yet. On a boolean line, a value that is not a Bool is true when its number differs from 0.
QVariant typed(const LigneImport& l, const QVariant& v)
{
    if (l.nombre())
        return completions::nombre(v);
    if (l.booleen())
        return v.typeId() == QMetaType::Bool ? v : QVariant(completions::nombre(v) != 0);
    return v;
}

// A component taken back out of a work would price it below its parts.
double lowest(const LigneImport& l)
{
    const bool componentQuantity = l.table.compare(QLatin1String("ElementCompo"), Qt::CaseInsensitive) == 0
                                   && l.nom.compare(QLatin1String("Quantite"), Qt::CaseInsensitive) == 0;
    // Other numeric lines may be negative, down to the opposite of kLargest.
    return componentQuantity ? 0.0 : -valuecheck::kLargest;
}

// Leaves the write loop of traite for its outer catch, which names the field to the user and ends
// the run.
struct BadValue {
    QString field;
};

} // namespace

// Members are built in the order of their declaration in the class: def_ and cat_ come before the
// source, the translations and the tables that need them. The parameters have been moved from by
// then, so the later initialisers and the body must use the members.
ImportEngine::ImportEngine(dao::Database& base, DefinitionImport definition, CatalogueImport catalogue)
    : arretDemande([] { return windowhooks::escapePressed(); }), statut([](const QString& s) { AfficheEtat(s); }),
      base_(base), def_(std::move(definition)), cat_(std::move(catalogue)),
      source_(ouvreSource(def_.ouverture())), corresp_(chargeCorrespondances(base, def_.code)),
      t_(std::make_unique<Tables>(base, cat_))
{
    for (int i = 0; i < cat_.lignes.size(); ++i) {
        const LigneImport& l = cat_.lignes[i];
        // A field named as a code is refused when too long instead of being cut, because a
        // shortened code could designate another record.
        nommeCode_.append(cat_.modele.cles.contains(i) || l.nom.startsWith(QLatin1String("Code"), Qt::CaseInsensitive));
        // Virtual lines and lines of other tables are not written directly; their values still
        // reach complete and suite through the row's list.
        ecrite_.append(!l.virtuelle && l.table.compare(cat_.modele.table, Qt::CaseInsensitive) == 0);
    }
}

ImportEngine::~ImportEngine() = default;

QString ImportEngine::texteStatut() const
{
    // Model 7 modifies whatever the definition says. traite applies the same override, and the two
    // must agree or the status would announce another mode than the one run.
    const QChar mode = cat_.modele.code == 7 ? QLatin1Char('M') : def_.traitement;
    QString head = QStringLiteral("Ajouts ou Modifications : ");
    if (mode == QLatin1Char('U'))
        head = QStringLiteral("Ajouts : ");
    else if (mode == QLatin1Char('M'))
        head = QStringLiteral("Modifications : ");
    return head + QString::number(compte_.traites) + QStringLiteral(", Non traités : ")
           + QString::number(compte_.nonTraites);
}

bool ImportEngine::demandeArret(const QString& question)
{
    // An empty callback means that the run cannot be interrupted. Once the poll answers true, the
    // user must still choose the first button; another answer resumes with the next row.
    if (!arretDemande || !arretDemande())
        return false;
    return AfficheMessage(question, QStringLiteral("Import"), QStringLiteral("&Interrompre;+-&Annuler")) == 1;
}

std::optional<QList<QVariant>> ImportEngine::convertit()
{
    QList<QVariant> values;
    values.reserve(cat_.lignes.size());
    ContexteValeur c;
    c.modele = cat_.modele.code;
    c.oem = def_.ouverture().oem;
    c.decimal = runtime::regional().decimal;
    c.refus = &refusEnCours_;
    // Cleared for each row: after a failed conversion, traite takes a filled reason as a refusal
    // to report and an empty one as a row merely skipped.
    refusEnCours_.clear();
    for (int i = 0; i < cat_.lignes.size(); ++i) {
        const auto it = corresp_.constFind(cat_.ordreStocke(i));
        // The context is reused from line to line, so the pointer is reset to null for a line
        // without translations; otherwise it would inherit those of the line before.
        c.correspondances = it == corresp_.constEnd() ? nullptr : &*it;
        c.code = nommeCode_[i];
        std::optional<QVariant> v = ConvertitValeurImport(cat_.lignes[i], *source_, c);
        if (!v)
            return std::nullopt;
        values.append(*v);
    }
    return values;
}

QList<QStringList> ImportEngine::echantillon(int lignes)
{
    QList<QStringList> rows;
    compte_ = {};
    source_->recommence();
    // The size is tested first, so no row is read once the sample is full. Rows that fail
    // conversion do not use up the limit: 19 rows wanted with 5 failures means 24 rows read.
    while (rows.size() < lignes && source_->suivante()) {
        if (demandeArret(QStringLiteral("?#Souhaitez-vous interrompre l'élaboration de l'échantillon ?")))
            break;
        std::optional<QList<QVariant>> v = convertit();
        if (!v) {
            ++compte_.nonTraites;
            continue;
        }
        QStringList shown;
        for (int i = 0; i < v->size(); ++i) {
            const QVariant& x = v->at(i);
            if (x.typeId() == QMetaType::Bool)
                shown.append(x.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non"));
            else if (x.typeId() == QMetaType::QDate)
                shown.append(FormateDateCourte(x));
            else if (x.typeId() == QMetaType::Double)
                shown.append(QString::number(x.toDouble(), 'g', 15).replace(QLatin1Char('.'), runtime::regional().decimal));
            else
                shown.append(x.toString());
        }
        rows.append(shown);
        ++compte_.traites;
        if (statut)
            statut(QStringLiteral("Sélectionnés : %1, Non traités : %2").arg(compte_.traites).arg(compte_.nonTraites));
    }
    return rows;
}

int ImportEngine::compteLignes()
{
    // Reads the source to its end, then rewinds it. lance depends on that second rewind to begin
    // at the first row.
    int lignes = 0;
    source_->recommence();
    while (source_->suivante())
        ++lignes;
    source_->recommence();
    return lignes;
}

bool ImportEngine::lance()
{
    compte_ = {};
    refusees_ = {};
    lues_ = 0;
    interrompu_ = false;
    fichierRefuse_ = false;
    // The total is needed before the first row is handled, because surelyKept is asked in the
    // middle of the file whether the import can still be refused as a whole.
    refusees_.startFile(QString(), compteLignes());
    bool stopped = false;
    {
        // This block closes the last transaction before finRun, so works are repriced outside the
        // import's batches.
        std::unique_ptr<dao::Transaction> batch;
        int inBatch = 0;
        while (source_->suivante()) {
            if (demandeArret(QStringLiteral("?#Souhaitez-vous interrompre l'import ?"))) {
                interrompu_ = true;
                break;
            }
            // A batch opens with its first row, so none is opened for an empty file or after a
            // commit that fell on the last row.
            if (!batch)
                batch = std::make_unique<dao::Transaction>(base_);
            ++lues_;
            // When the source gives no line number, the count of rows read, starting at 1, takes
            // its place.
            refusees_.atLine(source_->numeroLigne() > 0 ? source_->numeroLigne() : lues_);
            refusees_.countLine();
            const Issue issue = traite();
            // The row that stops the run is counted among the rows read but in neither total.
            if (issue == Issue::Arret) {
                stopped = true;
                break;
            }
            if (issue == Issue::Refusee)
                refusees_.refuse(refusEnCours_);
            ++(issue == Issue::Traite ? compte_.traites : compte_.nonTraites);
            if (statut)
                statut(texteStatut());
            // Nothing is committed before the file is sure to be kept.
            if (++inBatch >= kRowsPerCommit && refusees_.surelyKept()) {
                // inBatch goes on growing while the file may still be refused: if that is settled
                // at row 3500, this commit takes all 3500 rows, and the next batch is back to
                // 2000.
                batch->Commit();
                batch.reset();
                inBatch = 0;
            }
        }
        // The file is judged as a whole only when read to its end; after a stop, the rows already
        // written are kept.
        if (!stopped && !interrompu_ && refusees_.mostRefused()) {
            // Its few rows that passed are chance, not data.
            batch.reset();
            fichierRefuse_ = true;
            // The rows just undone change totals: 3 processed and 97 not processed become 0 and
            // 100.
            compte_.nonTraites += compte_.traites;
            compte_.traites = 0;
            if (statut)
                statut(texteStatut());
        }
        // Also reached after a stop or an interruption, to keep the rows of the unfinished batch.
        // The pointer is null when the file was refused or the last row completed a batch.
        if (batch)
            batch->Commit();
    }
    refusees_.endFile();
    // Called even after a stop, as rows already committed may have marked works for pricing.
    finRun();
    return !stopped && !interrompu_;
}

QString ImportEngine::messageRefus() const
{
    const valuecheck::RefusedLines& lignes = refusees_.lines();
    if (lignes.count() == 0)
        return QString();
    if (fichierRefuse_)
        return QStringLiteral("!#") + (lignes.count() == lues_ ? QStringLiteral("Aucune ligne du fichier ne correspond")
                                                                : QStringLiteral("La plupart des lignes du fichier ne "
                                                                                 "correspondent pas"))
               + QStringLiteral(" à la définition de l'import :@rien n'a été importé.@") + lignes.summary()
               + QLatin1Char('.');
    return QStringLiteral("!#") + lignes.summary() + QStringLiteral(".@Les autres lignes ont été importées.");
}

QString ImportEngine::refus(const QList<QVariant>& values) const
{
    // Tests the values as converted, before defaults and stored values fill the gaps, and returns
    // the first problem found. Null values pass here and are dealt with in traite.
    for (int i = 0; i < cat_.lignes.size() && i < values.size(); ++i) {
        const LigneImport& l = cat_.lignes[i];
        const QVariant& v = values[i];
        if (v.isNull())
            continue;
        QString why;
        if (l.nombre() && v.typeId() == QMetaType::Double)
            why = valuecheck::numberProblem(v.toDouble(), l.type, lowest(l));
        else if (v.typeId() == QMetaType::QString && valuecheck::hasControlCharacter(v.toString(), l.type == 12))
            why = QStringLiteral("caractère de contrôle");
        if (!why.isEmpty())
            return why + QStringLiteral(" dans '") + l.designation + QLatin1Char('\'');
    }
    return QString();
}

void ImportEngine::finRun()
{
    if (ouvragesMarques_ || t_->ouvragesMarques)
        RecalculeOuvrage();
}

// Takes one row from conversion to commit, in an order that matters: values are refused before the
// lookup, the lookup decides between adding and modifying, and gaps are filled before the
// mandatory check. Every return before row.Commit() leaves the row's own transaction uncommitted,
// so what it wrote goes while the batch carries on.
ImportEngine::Issue ImportEngine::traite()
{
    std::optional<QList<QVariant>> converted = convertit();
    if (!converted)
        return refusEnCours_.isEmpty() ? Issue::NonTraite : Issue::Refusee;
    QList<QVariant>& v = *converted;
    refusEnCours_ = refus(v);
    if (!refusEnCours_.isEmpty())
        return Issue::Refusee;
    Tables& t = *t_;
    const int modele = cat_.modele.code;
    QVariantList key;
    // The key follows the order of the model's list; an index beyond the values gives a null, so
    // the other parts keep their places.
    for (int k : cat_.modele.cles)
        key.append(k < v.size() ? v[k] : QVariant());
    const bool found = t.cherche(cat_, key);
    const QChar mode = modele == 7 ? QLatin1Char('M') : def_.traitement;
    // With "U" an existing record is left as it is, and with "M" an unknown key adds nothing; both
    // rows count as not processed.
    const bool process = mode == QLatin1Char('A') || (mode == QLatin1Char('U') && !found)
                         || (mode == QLatin1Char('M') && found);
    if (!process || (!found && modele == 7))
        return Issue::NonTraite;

    dao::Transaction row(base_);
    // A row left before its save leaves no record half edited.
    struct Cancel {
        // Declared after the transaction, hence destroyed before it: the pending edit is dropped
        // while the transaction still exists. This also runs after a successful save, so abandonne
        // must accept having nothing to cancel.
        Tables& t;
        ~Cancel() { t.abandonne(); }
    } cancel{t};
    try {
        for (int i = 0; i < cat_.lignes.size(); ++i) {
            const LigneImport& l = cat_.lignes[i];
            if (!emptyOrZero(l, v[i]))
                continue;
            // A new record takes the line's default, or 0 for a number without one. For an
            // existing record, valeurActuelle supplies the value, so an empty cell or a 0 in the
            // file is not itself written over the stored value.
            if (!found)
                v[i] = blank(l.defaut) && l.nombre() ? QVariant(0.0) : l.defaut;
            else
                v[i] = t.valeurActuelle(cat_, l, v);
        }
        // Comes after the gaps are filled, so a default or a stored value satisfies a mandatory
        // line.
        for (int i = 0; i < cat_.lignes.size(); ++i)
            if (cat_.lignes[i].obligatoire && blank(v[i]))
                return Issue::NonTraite;
        if (!t.complete(cat_, v))
            return Issue::NonTraite;
        t.commence(cat_, found);
        for (int i = 0; i < cat_.lignes.size(); ++i) {
            const LigneImport& l = cat_.lignes[i];
            if (!ecrite_[i])
                continue;
            try {
                QVariant value = typed(l, v[i]);
                // A date line may still hold text that its format codes did not turn into a date.
                // It gets a last reading here, and failure stops the whole run instead of skipping
                // the row.
                if (l.date() && !blank(value)) {
                    value = ValideDate(value);
                    if (value.isNull())
                        throw BadValue{l.nom};
                } else if (l.date()) {
                    // A blank date is written as null, not as an empty text.
                    value = QVariant();
                }
                t.ecritChamp(l, value);
            } catch (const runtime::RuntimeError&) {
                // Any engine error raised by this field is replaced by one that carries the
                // field's name for the message.
                throw BadValue{l.nom};
            }
        }
        if (!t.suite(cat_, v))
            return Issue::NonTraite;
        // Held to the bounds of the field's own format too, without a
        // message at each row.
        std::optional<RangeFault> fault;
        const int saved = t.enregistre(&fault);
        if (fault) {
            // The faulty field may not be a line of the catalogue; its own name is then shown
            // instead of a label.
            const int ligne = cat_.ligne(fault->field);
            refusEnCours_ = fault->why + QStringLiteral(" dans '")
                            + (ligne >= 0 ? cat_.lignes[ligne].designation : fault->field) + QLatin1Char('\'');
            return Issue::Refusee;
        }
        // Failing without a range fault skips the row with no reason, so messageRefus does not
        // list it.
        if (saved != 0)
            return Issue::NonTraite;
        // Ends the row's own transaction; the row still depends on the enclosing batch being
        // committed.
        row.Commit();
        return Issue::Traite;
    } catch (const BadValue& bad) {
        AfficheMessage(QStringLiteral("!#La valeur affectée au champ '") + bad.field + QStringLiteral("'")
                           + QStringLiteral("@n'est pas correcte.") + QStringLiteral("@@Corrigez la table de correpondance")
                           + QStringLiteral("@avant de relancer l'import."),
                       QStringLiteral("Import"));
        return Issue::Arret;
    }
}
