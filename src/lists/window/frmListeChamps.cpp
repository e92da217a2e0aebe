/*
 * Offers a list of fields, or of predefined parameters, and hands the chosen one back to a control
 * or to the caller. The list is filled from ready lines, from recordset columns or from a table,
 * and each field item carries a number that leads to its reference. Mouse, Space and Ok lead to
 * choose(), which writes to the return control and accepts, except that a list box receives field
 * after field while the dialog stays open. Accepting or rejecting goes through done(), which
 * releases the parameter base.
 */
#include "lists/window/frmListeChamps.h"

#include "platform/files/Paths.h"
#include "core/startup/StartState.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "lists/sql/FieldInfo.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists {

frmListeChamps::frmListeChamps(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmListeChamps"));
    setWindowTitle(QStringLiteral("Liste des champs"));
    lstChamps_ = new QListWidget(this);
    lstChamps_->setObjectName(QStringLiteral("lstChamps"));
    // Mouse presses arrive at the viewport and keys at the list itself, so both are watched.
    lstChamps_->viewport()->installEventFilter(this);
    lstChamps_->installEventFilter(this);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("Bouton"));
    ok_->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstChamps_, 1);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    connect(lstChamps_, &QListWidget::itemClicked, this, [this] {
        // Only a click armed by a press, Space or Ok chooses: the arrow keys
        // move through the list without choosing.
        if (!armed_)
            return;
        armed_ = false;
        choose();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // A current item can exist without being selected; Ok then cancels instead of choosing it.
        if (!lstChamps_->currentItem() || lstChamps_->selectedItems().isEmpty()) {
            reject();
            return;
        }
        choose();
    });
    resize(260, 320);
}

frmListeChamps::~frmListeChamps()
{
    closeParameters();
}

void frmListeChamps::setCtlRetour(QWidget* control)
{
    ctlRetour_ = control;
    if (auto* box = qobject_cast<QListWidget*>(control))
        box->clearSelection();
}

void frmListeChamps::fill(const QList<FieldLine>& lines)
{
    lstChamps_->clear();
    references_.clear();
    for (const FieldLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, lstChamps_);
        const int index = lstChamps_->count() - 1;
        // The number is a key into references_, not a row, so it stays valid when items are taken
        // out. With a heading at 0 and fields at 1 and 2, removing the first field moves the other
        // to row 1, yet it still finds references_[2]. Headings get -1 and cannot be chosen.
        item->setData(Qt::UserRole, line.heading ? -1 : index);
        if (!line.heading)
            references_[index] = line.reference;
    }
}

void frmListeChamps::setLines(const QList<FieldLine>& lines)
{
    fill(lines);
}

void frmListeChamps::setRecordset(const QList<ColumnSource>& columns)
{
    try {
        fill(columnFieldLines(db_, mainTable_, sql_, columns, priorityBit_, search_));
    } catch (const runtime::RuntimeError&) {
        // What could be read stays offered.
    }
    // search_ holds for one fill only, and is reset after a failed read too.
    search_ = false;
}

void frmListeChamps::NomTable(const QString& nom, const QStringList& tablesSupl)
{
    // A leading space only sets the main table and leaves the list alone: " clients" stores
    // CLIENTS.
    if (nom.startsWith(QLatin1Char(' '))) {
        mainTable_ = nom.mid(1).toUpper();
        return;
    }
    mainTable_ = nom.toUpper();
    lstChamps_->clear();
    references_.clear();
    if (!nom.isEmpty()) {
        QString caption;
        try {
            fill(tableFieldLines(db_, nom, tablesSupl, champsId_, priorityBit_, &caption));
        } catch (const runtime::RuntimeError&) {
            // A table that cannot be read offers nothing.
        }
        if (!caption.isEmpty())
            setWindowTitle(caption);
        return;
    }
    // An empty name switches to the predefined parameters, whose reference choose() takes from the
    // item text rather than from references_.
    parameters_ = true;
    setWindowTitle(QStringLiteral("Paramètres prédéfinis"));
    const QString path = files::nativePath(startup::dataDirectory() + QStringLiteral("PARAMDEF.MDB"));
    if (!QFileInfo::exists(path))
        return;
    resize(int(width() * 1.3), height());
    try {
        paramDb_ = OuvreBase({path});
        auto rs = openTableOnIndex(paramDb_.get(), QStringLiteral("ParamDef"), QStringLiteral("Code"));
        int index = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++index) {
            auto* item = new QListWidgetItem(rs->Fields(QStringLiteral("Code")).Value().toString() + QLatin1Char('\t')
                                                 + rs->Fields(QStringLiteral("Nom")).Value().toString(),
                                             lstChamps_);
            item->setData(Qt::UserRole, index);
        }
    } catch (const runtime::RuntimeError&) {
        // The parameters read so far stay offered.
    }
}

void frmListeChamps::SupprChampClair(const QString& reference)
{
    for (int i = 0; i < lstChamps_->count(); ++i) {
        const int index = lstChamps_->item(i)->data(Qt::UserRole).toInt();
        if (index >= 0 && references_.value(index).compare(reference, Qt::CaseInsensitive) == 0) {
            // takeItem hands over ownership, so the item must be deleted here. The rows below have
            // moved up by one, and returning at once avoids going on with shifted rows.
            delete lstChamps_->takeItem(i);
            return;
        }
    }
}

void frmListeChamps::choose()
{
    QListWidgetItem* item = lstChamps_->currentItem();
    if (!item || item->data(Qt::UserRole).toInt() < 0)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    // A parameter's text is its code, a tab and its name. Only the part before the tab is kept and
    // bracketed, so code P1 with name Date gives "[P1]".
    const QString reference = parameters_
        ? QLatin1Char('[') + item->text().section(QLatin1Char('\t'), 0, 0).trimmed() + QLatin1Char(']')
        : references_.value(index);
    QString caption = parameters_ ? QString() : LibelleChamp(db_, mainTable_, reference);
    if (caption.isEmpty())
        caption = reference;
    chosen_ = reference;
    chosenIndex_ = index;
    if (auto* box = qobject_cast<QListWidget*>(ctlRetour_.data())) {
        box->addItem(caption);
        if (colChamps_)
            colChamps_->append(reference);
        box->clearSelection();
        box->setCurrentRow(box->count() - 1);
        // Taken out so the same item cannot be added twice; the dialog stays open for the next
        // choice.
        delete lstChamps_->takeItem(lstChamps_->row(item));
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(ctlRetour_.data())) {
        label->setProperty("Tag", reference);
        label->setText(caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(ctlRetour_.data())) {
        if (!parameters_)
            edit->setProperty("Tag", reference);
        edit->setText(parameters_ ? reference : caption);
    }
    accept();
}

void frmListeChamps::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A row is current from the start, so the keyboard works at once. This does not emit
    // itemClicked, so nothing is chosen.
    if (lstChamps_->count() > 0)
        lstChamps_->setCurrentRow(0);
    lstChamps_->setFocus();
}

bool frmListeChamps::eventFilter(QObject* watched, QEvent* e)
{
    // Arms the click: itemClicked follows on release and disarms it.
    if (watched == lstChamps_->viewport() && e->type() == QEvent::MouseButtonPress)
        armed_ = true;
    if (watched == lstChamps_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        choose();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmListeChamps::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ok_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// accept() and reject() both pass through here, so the parameter base is closed either way, and
// priorityBit_ must be set again for the next use.
void frmListeChamps::done(int result)
{
    closeParameters();
    priorityBit_ = -1;
    QDialog::done(result);
}

void frmListeChamps::closeParameters()
{
    if (paramDb_) {
        FermeBase(paramDb_);
        tables::releaseReadLocks();
    }
}

QString pickTableField(dao::Database* db, const QString& table, const QStringList& champsId, const QPoint& at)
{
    frmListeChamps picker;
    picker.setDb(db);
    picker.setChampsID(champsId);
    picker.NomTable(table);
    QPoint place = at;
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // Keeps the picker on screen: with a right edge of 1919 and a width of 260, an x of 1800
        // becomes 1659. qMax keeps the upper bound from falling below the lower one when the
        // picker is wider than the screen.
        place.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - picker.width())));
        place.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - picker.height())));
    }
    picker.move(place);
    return picker.exec() == QDialog::Accepted ? picker.chosenReference() : QString();
}

} // namespace lists
