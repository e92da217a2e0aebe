/*
 * Builds one row of label and edit field per parameter, lets the user fill the rows that are
 * shown, and hands the converted values back in the order the parameters came. AddParam fills
 * rows_, and everything else finds its row there by index or by field pointer. Defaults, searches
 * and checks go through ParamDef, which asks the linked form first and the installed hook second.
 * tag_ carries the outcome: the static ask functions open the dialog only if a row is shown, and
 * read values() only when tag_ is true.
 */
#include "lists/query/frmParamQuery.h"

#include "lists/query/ButtonRoom.h"

#include "core/errors/GereErreur.h"
#include "core/format/Dates.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "lists/export/ChoisitModeleExport.h"
#include "lists/sql/ParamQueryValues.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists {

namespace {

// Minimum width of a field whose parameter has no definition, or for which CalcLargeur finds no
// width above 0.
constexpr int kDefaultWidth = 120;

ParamDefHook& defaultHook()
{
    // A local static is built at the first call, so the hook can be installed during start-up
    // whatever the order in which files are initialised.
    static ParamDefHook hook;
    return hook;
}

QString withoutColon(QString caption)
{
    // Turns a row caption back into a plain name for messages: "Client :" loses its colon, then
    // the space before it, and gives "Client".
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

void setParamDefDefault(ParamDefHook hook)
{
    defaultHook() = std::move(hook);
}

frmParamQuery::frmParamQuery(QWidget* parent) : QDialog(parent), catalogue_(std::make_unique<ParamDefCatalogue>())
{
    setWindowTitle(QStringLiteral("Paramètres"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    valider_ = new QPushButton(QStringLiteral("&Valider"), this);
    annuler_ = new QPushButton(QStringLiteral("&Annuler"), this);
    // Without this, Enter in a field could press a button. The event filter decides instead
    // whether Enter moves on or validates.
    valider_->setAutoDefault(false);
    annuler_->setAutoDefault(false);
    // A button keeps room for its whole caption, whatever the font.
    for (QPushButton* b : {valider_, annuler_})
        keepCaptionRoom(b);
    buttons->addWidget(valider_);
    buttons->addWidget(annuler_);
    layout->addLayout(buttons);
    connect(valider_, &QPushButton::clicked, this, [this] { validate(); });
    connect(annuler_, &QPushButton::clicked, this, [this] { cancel(); });
}

frmParamQuery::~frmParamQuery() = default;

void frmParamQuery::AddParam(const QList<ParamEntry>& parametres, bool typesDonnes, bool garderValeurs)
{
    // Kept for later, because valueType() and validate() read entry.type differently depending on
    // who supplied it.
    typesGiven_ = typesDonnes;
    const QFontMetrics metrics = fontMetrics();
    auto measure = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    for (const ParamEntry& entry : parametres) {
        Row row;
        row.entry = entry;
        row.caption = entry.name;
        int fieldType = 0;
        QString format;
        int width = kDefaultWidth;
        if (typesDonnes) {
            fieldType = entry.type;
            format = entry.format;
        }
        // A definition found under the parameter's name replaces caption, type and format, even
        // given ones. The type of the returned value still comes from entry.type, through
        // valueType().
        row.definition = catalogue_->find(entry.name);
        if (row.definition.found) {
            row.caption = row.definition.nom;
            fieldType = row.definition.typeChamp;
            format = row.definition.format;
            if (const int w = CalcLargeur(fieldType, format, measure); w > 0)
                width = w;
            // A system parameter gets a row like the others but stays invisible. It still takes
            // its place in values(), so positions match the caller's list.
            row.shown = !row.definition.systeme;
            row.liste.typeListe = row.definition.listeType;
            row.liste.table = row.definition.listeTable;
            row.liste.sqlDefaut = row.definition.listeSqlDef;
            // FromZUVListe acts on button 0 alone, which is "Valider" here; the two must stay in
            // step.
            row.liste.boutons = QStringLiteral("1,Quitter,Ech,27;0,Valider,Ent,13");
            row.liste.boutonsHoriz = true;
            row.liste.feuille = this;
        }
        if (!row.caption.endsWith(QLatin1Char(':')))
            row.caption += QStringLiteral(" :");
        // Done after the definition has had its say, so the mark is added to the format really
        // used: an empty one becomes "R", and "X" becomes "X;R".
        if (!entry.listArgument.isEmpty() && !format.contains(QLatin1Char('R')))
            format += format.isEmpty() ? QStringLiteral("R") : QStringLiteral(";R");
        // The index serves as grid line and as key for search(). The lambda captures it rather
        // than the row, since the row is copied into rows_ and the list may move its elements as
        // it grows.
        const int line = int(rows_.size());
        row.label = new QLabel(row.caption, this);
        row.field = new ctl::StdSais(this);
        row.field->setTypeChamp(fieldType);
        row.field->setFormat(format);
        row.field->setMinimumWidth(width);
        row.field->installEventFilter(this);
        connect(row.field, &ctl::StdSais::searchRequested, this, [this, line] { search(line); });
        grid_->addWidget(row.label, line, 0);
        grid_->addWidget(row.field, line, 1);
        row.label->setVisible(row.shown);
        row.field->setVisible(row.shown);
        // Three cases: the caller's value is proposed, or the value kept from the last run, or,
        // with given types and garderValeurs off, nothing.
        if (garderValeurs)
            propose(row, entry.value);
        else if (!typesDonnes)
            propose(row, lastParameterValue(entry.name));
        // Must come before ParamDef, which looks the field up in rows_ to get the definition
        // number. Later changes to the local row would not reach the stored copy.
        rows_ << row;
        // A value typed before is worth more than the default.
        if (row.definition.found && row.field->Text().isEmpty())
            ParamDef(-1, row.field);
    }
    // With nothing to ask, the dialog counts as validated without being opened, and the callers go
    // straight to values().
    if (!SaisieNecessaire())
        tag_ = true;
    for (Row& row : rows_)
        if (row.shown) {
            row.field->setFocus();
            break;
        }
    adjustSize();
}

bool frmParamQuery::SaisieNecessaire() const
{
    for (const Row& row : rows_)
        if (row.shown)
            return true;
    return false;
}

QList<QVariant> frmParamQuery::values() const
{
    QList<QVariant> out;
    for (const Row& row : rows_) {
        const int type = valueType(row);
        // A date field shows two digits of the year: its date keeps all four.
        out << (type == 8 ? row.field->dateVariant() : parameterValue(type, row.field->Text()));
    }
    return out;
}

int frmParamQuery::valueType(const Row& row) const
{
    // Without given types this is already an engine type and is returned as it is. Otherwise the
    // edit field types are mapped: 1 gives 7, 2 gives 8, and anything else gives 10.
    const int type = row.entry.type;
    // Given types are those of the edit fields: number 1, date 2, others text.
    if (typesGiven_)
        return type == 1 ? 7 : (type == 2 ? 8 : 10);
    return type;
}

QString frmParamQuery::keptText(const Row& row) const
{
    // Kept with four digits of the year, so that proposing it again keeps its century.
    const QDate date = valueType(row) == 8 ? row.field->dateValue() : QDate();
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : row.field->Text();
}

void frmParamQuery::propose(Row& row, const QVariant& value) const
{
    // Only a non-empty value of a date row is tried as a date. If ValideDate gives null, the raw
    // text is shown, so the user sees what was proposed and can correct it.
    const bool given = !value.isNull() && !value.toString().isEmpty();
    const QVariant date = valueType(row) == 8 && given ? ValideDate(value) : QVariant();
    if (date.isNull())
        row.field->SetText(value.toString());
    else
        row.field->setDateValue(date.toDate());
}

ctl::StdSais* frmParamQuery::field(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].field : nullptr;
}

QLabel* frmParamQuery::label(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].label : nullptr;
}

int frmParamQuery::rowOf(const QObject* field) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].field == field)
            return i;
    return -1;
}

bool frmParamQuery::ParamDef(int mode, ctl::StdSais* champ)
{
    // A field outside rows_, or one without a definition, is passed on with a definition number
    // instead of being refused. The modes used here are -1 for the default, 1 for the search and 0
    // for the check on validation.
    const int index = rowOf(champ);
    const int numero = index >= 0 ? rows_[index].definition.id : 0;
    if (linked_) {
        bool ok = true;
        // invokeMethod returns false when the linked form has no such member, and only then does
        // the hook get its turn. The answer itself arrives in ok.
        if (QMetaObject::invokeMethod(linked_, "ZUVListe_ParamDef", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                      Q_ARG(int, numero), Q_ARG(QWidget*, champ), Q_ARG(int, mode)))
            return ok;
    }
    try {
        // No hook means accepted. An error raised by the hook is reported and also counts as
        // accepted, so a failing check does not lock the user in the dialog.
        return defaultHook() ? defaultHook()(numero, champ, mode) : true;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("frmParamQuery (PD)"), e);
        return true;
    }
}

QString frmParamQuery::ParamDef_Recherche(int numero, const QString& valeur)
{
    // Lets the linked form turn the identifier picked in a list into the text to show. Without a
    // form, or without that member, the identifier is used unchanged.
    QString answer = valeur;
    if (linked_
        && QMetaObject::invokeMethod(linked_, "ZUVListe_ParamDef_Recherche", Qt::DirectConnection,
                                     Q_RETURN_ARG(QString, answer), Q_ARG(int, numero), Q_ARG(QString, valeur)))
        return answer;
    return valeur;
}

void frmParamQuery::search(int index)
{
    if (index < 0 || index >= rows_.size())
        return;
    Row& row = rows_[index];
    // The list answers through FromZUVListe, which is not told the row, so the row is remembered
    // here.
    searching_ = index;
    try {
        // A row without a list type has no list window: a defined parameter is searched by
        // ParamDef, and an undefined one by its list argument, if it has one.
        if (row.liste.typeListe.isEmpty()) {
            if (row.definition.found)
                ParamDef(1, row.field);
            else if (!row.entry.listArgument.isEmpty())
                ChoisitModeleExport(this, row.entry.listArgument);
            return;
        }
        InitialiseListe(this, row.liste);
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("frmParamQuery (RE)"), e);
    }
}

void frmParamQuery::FromZUVListe(frmZUVListe* liste, const QString&, int indexBouton)
{
    if (indexBouton != 0 || !liste || searching_ < 0 || searching_ >= rows_.size())
        return;
    // A null identifier means there is no line to take, so the list stays open.
    const QVariant id = liste->GetID();
    if (id.isNull())
        return;
    Row& row = rows_[searching_];
    row.field->SetText(ParamDef_Recherche(row.definition.id, id.toString()));
    liste->close();
    row.field->setFocus();
}

void frmParamQuery::validate()
{
    // Three passes in this order: types of the shown rows, checks of the defined rows, then
    // storage. Nothing is kept for the next run until every check has passed, and the first
    // refusal leaves the dialog open.
    if (!typesGiven_) {
        for (Row& row : rows_) {
            if (!row.shown)
                continue;
            const QString error = parameterTypeError(row.entry.type, withoutColon(row.caption), row.field->Text());
            if (!error.isEmpty()) {
                AfficheMessage(error, QStringLiteral("Erreur de saisie"));
                row.field->setFocus();
                return;
            }
        }
    }
    for (Row& row : rows_)
        if (row.definition.found && !ParamDef(0, row.field))
            return;
    for (const Row& row : rows_)
        keepParameterValue(row.entry.name, keptText(row));
    tag_ = true;
    accept();
}

void frmParamQuery::cancel()
{
    tag_ = false;
    reject();
}

void frmParamQuery::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: validate(); return;
    // QDialog's own Escape would call reject() directly; going through cancel() also clears tag_.
    case Qt::Key_Escape: cancel(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool frmParamQuery::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || rowOf(watched) < 0)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const int index = rowOf(watched);
    if (key == Qt::Key_F4) {
        search(index);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Hidden rows may follow the last shown one, so the last row is searched for. With rows 0
        // to 2 and row 2 hidden, Enter in row 1 validates.
        int last = -1;
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i].shown)
                last = i;
        if (index == last)
            validate();
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmParamQuery::closeEvent(QCloseEvent* e)
{
    // Closing the window is cancelling; the definitions are let go at once.
    catalogue_->close();
    tag_ = false;
    QDialog::closeEvent(e);
}

ParamQueryRequest::Answer frmParamQuery::ask(const ParamQueryRequest& request)
{
    frmParamQuery dialog(QApplication::activeWindow());
    if (!request.caption.isEmpty())
        dialog.setWindowTitle(request.caption);
    dialog.setFeuilleLiee(request.linkedForm);
    QList<ParamEntry> entries;
    for (const QueryParameter& p : request.parameters)
        entries << ParamEntry{p.name, p.type, p.value, QString(), QString()};
    dialog.AddParam(entries);
    // When this is false, AddParam has already set tag_, so the values are returned without a
    // window.
    if (dialog.SaisieNecessaire())
        dialog.exec();
    if (!dialog.Tag())
        return std::nullopt;
    return dialog.values();
}

printing::language::EditionParameterRequest::Answer frmParamQuery::askEdition(
    const printing::language::EditionParameterRequest& request)
{
    frmParamQuery dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    QList<ParamEntry> entries;
    for (const printing::language::FormParameter& p : request.parameters)
        entries << ParamEntry{p.caption, printing::language::parameterType(p.type), p.defaultValue, p.extra,
                              QString()};
    // The script's own types and default values are used, not those kept from the last run.
    dialog.AddParam(entries, true, true);
    // Placed after AddParam, whose adjustSize settles the size. An 800 by 600 window at (100, 100)
    // has its centre at (499, 399); a 300 by 200 dialog subtracts (149, 99) and lands at (350,
    // 300).
    if (QWidget* over = QApplication::activeWindow())
        dialog.move(over->geometry().center() - dialog.rect().center());
    if (dialog.SaisieNecessaire())
        dialog.exec();
    if (!dialog.Tag())
        return std::nullopt;
    return dialog.values();
}

void frmParamQuery::installWindow()
{
    modal::Seam<ParamQueryRequest>::installWindow(&frmParamQuery::ask);
    modal::Seam<printing::language::EditionParameterRequest>::installWindow(&frmParamQuery::askEdition);
}

} // namespace lists
