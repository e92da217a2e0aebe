/*
 * Builds a disposable installation for the calendar tests and gives them short ways to open a
 * calendar, reach its tables and answer its messages. SetUp makes the folders, the template and
 * one company; a test then calls open, and from there table, rowCount and addAlarm work on the
 * database that BaseCalendrier returns. That database and the period are global, so TearDown
 * closes the one and resets the other before the next test. Messages takes the user's place for as
 * long as it is in scope.
 */
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/WorkingDays.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/profile/Profile.h"
#include "schema/calendar/CalendarDatabase.h"
#include "schema/writer/TemplateWriter.h"

// An installation in a temporary folder: root/Calend.ini, root/data/ with
// the delivered empty calendar, and company folders data/SOC01/, ...
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        data = root + QStringLiteral("data/");
        QDir().mkpath(data);
        schema::writeDatabase(schema::calendarDatabase(), data + QStringLiteral("Date.mdb"));
        addCompany(QStringLiteral("SOC01"));
    }
    void TearDown() override
    {
        // Some tests have already closed the calendar themselves, so this may be a second call
        // with nothing open.
        calendar::Ferme();
        PeriodeCalendrier() = Period();
    }

    QString companyFolder(const QString& name) const { return data + name + QLatin1Char('/'); }
    // A failed ASSERT_TRUE leaves only this function; the calling test is marked as failed but
    // goes on.
    void addCompany(const QString& name) const
    {
        QDir().mkpath(companyFolder(name));
        QFile ste(companyFolder(name) + QStringLiteral("Ste.dat"));
        ASSERT_TRUE(ste.open(QIODevice::WriteOnly));
        // The accented letters are written as UTF-8 bytes, and the company's name is expected to
        // be plain ASCII.
        ste.write(QByteArray("Soci\xc3\xa9t\xc3\xa9 ") + name.toLatin1() + "\r\n7.5.3\r\n7.5.3\r\n");
    }
    QString calendIni() const { return root + QStringLiteral("Calend.ini"); }
    void setIni(const QString& key, const QString& value) const
    {
        profile::writeString(calendIni(), QStringLiteral("Calendrier"), key, value);
    }
    bool open(const QString& company = QStringLiteral("SOC01"))
    {
        return calendar::Ouvre(companyFolder(company), data);
    }

    // Valid only between open and Ferme, since BaseCalendrier is null once closed. The index is
    // set here because ChercheCle searches by key.
    std::unique_ptr<dao::Recordset> table(const QString& name, const QString& index)
    {
        auto rs = OuvreTable(BaseCalendrier().get(), {name, dao::dbOpenTable});
        rs->SetIndex(index);
        return rs;
    }
    // JFeriesHebdo is indexed by weekday and the other tables counted here by date, hence the two
    // index names.
    int rowCount(const QString& name) { return int(table(name, name == "JFeriesHebdo" ? "Jour" : "Date")->RecordCount()); }

    // Writes the row without telling the calendar, whose list in memory stays as it was until
    // something reloads it. Without the read argument, DateLue is null, meaning not shown yet.
    void addAlarm(const QDate& day, const QString& text, const QVariant& read = QVariant())
    {
        auto rs = table(QStringLiteral("JoursAlarmes"), QStringLiteral("Date"));
        rs->AddNew();
        rs->Fields(QStringLiteral("Date")).SetValue(day);
        rs->Fields(QStringLiteral("TexteAlarme")).SetValue(text);
        rs->Fields(QStringLiteral("DateLue")).SetValue(read);
        rs->Update();
    }

    QTemporaryDir tmp;
    QString root;
    QString data;
};

// Records every message and answers from a list (then 1).
class Messages {
public:
    // Answers are used up from the front, one for each message.
    explicit Messages(QList<int> answers = {})
        : answers_(std::move(answers)),
          responder_([this](const messages::MessageRequest& r) {
              texts << r.text();
              titles << r.title;
              QStringList captions;
              for (const auto& b : r.buttons)
                  captions << b.caption;
              buttons << captions.join(QLatin1Char(';'));
              return answers_.isEmpty() ? 1 : answers_.takeFirst();
          })
    {
    }
    QStringList texts, titles, buttons;

private:
    QList<int> answers_;
    // Kept last: its callback uses this object's lists, so it must be set up after them and
    // removed before they are destroyed.
    modal::ScopedResponder<messages::MessageRequest> responder_;
};
