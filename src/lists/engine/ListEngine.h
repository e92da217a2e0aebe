#pragma once

#include "lists/engine/ColourRules.h"
#include "lists/engine/KeptQueries.h"
#include "lists/engine/ListColumn.h"
#include "lists/engine/SharedRead.h"
#include "lists/sql/QueryText.h"
#include "lists/views/SavedViews.h"
#include "platform/dao/Forward.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace lists {

// What the list window tells its owner through FromZUVListe in place of a
// button index (0 and above): the numbers owners test.
enum ListNotice : int {
    NoticeCurrentChanged = -1,
    NoticeLoaded = -2,
    NoticeFirstActivation = -3,
    NoticeQueryAboutToRun = -4,
};

// The moves of Positionne, numbered as its callers number them.
enum PositMove : int {
    PositFirst = 0,
    PositLast = 1,
    PositAbsolute = 2,
    PositRelative = 3,
    PositBookmark = 4,
    PositScrollBar = 5,   // absolute, from the scroll bar
};

// One line of the page: its record's bookmark (empty past the end), its
// position in the recordset (so that the page returns to it without a
// bookmark search) and the values it showed.
using PageLine = dao::RecordRead;

// The list window's data side: the query of a view with the owner's and the
// user's conditions, a page of records read on demand, the marks, the
// iteration over the records to process and their deletion. Knows no widget.
class ListEngine {
public:
    static constexpr int kMaxMarks = 500;

    ListEngine(std::shared_ptr<dao::Database> db, const QString& typeVue, const QString& table, const QString& sqlDefaut);
    ~ListEngine();

    dao::Database* database() const { return db_.get(); }
    const QString& typeVue() const { return typeVue_; }
    const QString& table() const { return table_; }
    const QStringList& keyFields() const { return keyFields_; }

    // Conditions.
    void setMainClause(const QString& clause);
    void setClause(const QString& clause, bool distinctRow = false);
    const QString& effectiveClause() const { return clause_; }
    void setFilter(const QString& where);
    const QString& filter() const { return filter_; }

    // Called with -4 before a query is opened or run again, and with -1 when
    // the current record changed.
    std::function<void(int)> notify;
    // Text width in pixels of the list font (default widths of columns).
    std::function<int(const QString&)> textWidth;
    // Pixels the page keeps beside the title of the sorted column for its
    // mark: any column may be sorted.
    int sortMarkRoom = 0;
    double scale = 1.0;

    // Views.
    bool applyView(qint32 id, bool forceSqlVueStd);
    const SavedView& view() const { return view_; }
    bool viewChanged() const { return viewChanged_; }

    // Runs a query (empty: the default SQL); false when it could not be
    // opened (reported).
    bool setSql(const QString& sql);
    bool regenerate(const QString* newClause = nullptr);
    QString queryText() const { return sql_; }
    const QueryParts& parts() const { return parts_; }
    dao::Recordset* recordset() const { return rs_.get(); }
    bool keyComplete() const { return keyComplete_; }
    int sortedColumn() const { return sortedColumn_; }
    bool sortAscending() const { return ascending_; }
    QList<ListColumn>& columns() { return columns_; }
    // The view's colour rules, prepared against the columns.
    const QList<ColourRule>& colourRules() const { return colourRules_; }
    const QList<ListColumn>& columns() const { return columns_; }
    // New rules for the view: prepared against the columns, kept with the
    // view and marking it modified.
    void setColourRules(const QList<ColourRule>& rules);

    // Page.
    void setPageLines(int lines);
    int pageLines() const { return pageLines_; }
    const QVector<PageLine>& page() const { return page_; }
    int currentLine() const { return currentLine_; }
    bool hasCurrent() const
    {
        return currentLine_ >= 0 && currentLine_ < page_.size() && !page_[currentLine_].bookmark.isEmpty();
    }
    // Moves of Positionne (a PositMove). Returns -1 when the record did not change.
    int moveTo(long long saut, int typePosit = PositRelative, const QByteArray& bookmark = {});
    void clickLine(int line);
    void refreshPage();
    long long absolutePosition() const { return hasCurrent() ? page_[currentLine_].position : -1; }

    // Counting.
    long long recordCount();
    bool countFinished() const { return countFinished_; }
    // Changes with each new or re-run recordset.
    int generation() const { return generation_; }
    // One step of the background count, growing while steps are quick;
    // true once the end is reached. The current record stays.
    bool countStep();
    long long countedSoFar() const { return countFinished_ ? count_ : countedTo_ + 1; }
    // How long the last opening of the query took.
    double lastOpenSeconds() const { return lastOpenSeconds_; }
    // The records of the base table, watched for changes made elsewhere;
    // -1 when it cannot be read.
    long long baseTableCount() const;

    // Marks.
    void setMultiSelect(bool on) { multiSelect_ = on; }
    void setSelectAllDefault(bool on) { selectAllDefault_ = on; }
    bool selectAll() const { return selectAll_; }
    // Select-all mode: the marks then stand for the lines left out.
    void setSelectAll(bool on) { selectAll_ = on; }
    // Toggles (or only removes) the mark of the current record; false with a
    // message when the list of marks is full.
    bool toggleMark(bool deselectionOnly = false);
    bool isMarked(const QByteArray& bookmark) const;
    int clearAllMarks();
    long long markedCount();
    int marksCount() const { return int(marks_.size()); }

    // Iteration over the records to process: the marked ones, else all.
    QVariant moveFirst();
    QVariant moveNext();
    QVariant movePrevious();
    QVariant moveLast();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    QVariant getId(bool showError = false) const;
    // A column of the current record by its name; a field the view does not
    // show is read from the list's table, on the current record's row. Null
    // when there is none.
    QVariant valueOf(const QString& name) const;

    // Deletions return 0 or the engine's error number. One started while
    // another write of this list runs (from an event handled during its lock
    // wait) is refused with kWriteInProgress and changes nothing.
    static constexpr int kWriteInProgress = dao::err::LockedSameSession;
    int deleteCurrent();
    int deleteSelect();

    // Quick search: the first (or next) record matching the condition.
    enum class Found { Yes, No, Invalid };
    Found search(const QString& condition, bool next, bool silent, const QString& shownText);
    // The search dialog's: the first, last, next or previous record matching
    // the condition, from the current one; the list moves there.
    enum class FindFrom { First, Last, Next, Previous };
    Found find(const QString& condition, FindFrom from, const QString& shownValue);

    // Totals of the summable columns marked in the view; false when none.
    bool computeTotals();

    // Layout editing by the user. Every change marks the view modified; a
    // change of the column set or order also marks its query modified.
    bool viewModified() const { return viewModified_ || viewChanged_; }
    void setViewModified() { viewModified_ = true; }
    bool sqlModified() const { return sqlModified_; }
    // A query that lists "*", or the caller's query forced on the standard
    // view: its columns cannot be moved or changed.
    bool starQuery() const;
    // Sorts on a column, descending or ascending; false when refused (told
    // to the user) or when the query could not run.
    bool sortOn(int column, bool descending);
    // Neither a key field of the list's table nor the only column.
    bool columnRemovable(int column) const;
    // A field ("[Table].[Field]") put after a column, or its collapsed
    // column shown again; false when nothing changed.
    bool addField(int afterColumn, const QString& reference);
    bool moveColumn(int column, int beforeColumn);
    bool removeColumn(int column);
    void setLinesPerRecord(int lines);
    void setFixedColumn(int lastFixed);
    int defaultWidth(const ListColumn& column) const;
    // Writes the layout back to the view row when it changed; false when
    // nothing was written.
    bool saveView();

private:
    int removeCurrent();
    bool runLayoutQuery(const QString& select);
    Found runFind(const std::function<void()>& findCall, bool silent, const QString& shownText);

    struct Mark {
        long long order;
        QByteArray bookmark;
    };
    bool openQuery(const QString& sql, bool keepLayout);
    void resetRecordset();
    void notifyPosition();
    // Tells the owner, the shared read let go first: the owner may wait.
    void tell(int notice);
    void setupColumns(bool keepLayout);
    void findSortedColumn(const SortItem& s);
    void fillAround(int line);
    bool scrollDown(long long saut);
    bool readPageFrom(const QVector<PageLine>& previous, long long target);
    bool goTo(const QByteArray& bookmark) const;
    bool goToLine(int line) const;
    int markIndex(long long order, bool* found) const;
    QByteArray walk(int typePosit, int step);
    QVariant iterate(int typePosit, int step);
    QString fullSql() const;
    // The query to run and its parts, from the last list built on the same
    // text when it still holds.
    ListQueryText buildQuery() const;
    // The query with the joins of the tables its clause, filter and select
    // list name and its FROM lacks, from the database's relations.
    QString withJoins(const QString& sql) const;
    QString criteriaOnColumns(const QString& condition) const;
    QVariant tableValue(const QString& name) const;

    std::shared_ptr<dao::Database> db_;
    QString typeVue_;
    QString table_;
    QString sqlDefaut_;
    QStringList keyFields_;
    QString mainClause_;
    QString clause_;
    QString filter_;
    bool distinctRow_ = false;
    SavedView view_;
    bool viewChanged_ = false;
    QString baseSql_;
    QString sql_;
    QueryParts parts_;
    std::unique_ptr<dao::Recordset> rs_;
    dao::Fields fields_;   // of rs_, read once: they follow its current record
    mutable std::unique_ptr<dao::Recordset> lookup_;   // the table, by its primary key
    QList<ListColumn> columns_;
    QList<ColourRule> colourRules_;
    bool keyComplete_ = false;
    int sortedColumn_ = -1;
    bool ascending_ = true;
    int pageLines_ = 20;
    QVector<PageLine> page_;
    QVector<PageLine> spare_;   // the page before, read over by the next one
    int currentLine_ = 0;
    bool countFinished_ = false;
    long long count_ = 0;
    long long countedTo_ = -1;
    int generation_ = 0;
    long long countStep_ = 10;
    double lastOpenSeconds_ = 0;
    bool multiSelect_ = false;
    bool selectAllDefault_ = false;
    bool selectAll_ = false;
    QList<Mark> marks_;
    QSet<QByteArray> skipped_;
    bool eof_ = false;
    bool bof_ = false;
    QString lastCondition_;
    long long lastNotified_ = -2;
    bool writing_ = false;
    bool viewModified_ = false;
    bool sqlModified_ = false;
    // A layout change would be saved with the caller's query, then ignored.
    bool forcedSql_ = false;
    // The query the column changes start from: the last one run, but not a
    // sort on a computed column.
    QString layoutBase_;
    bool computedSort_ = false;
    // The read the reads of the current action share (SharedRead).
    std::optional<dao::ReadSnapshot> sharedRead_;
};

} // namespace lists
