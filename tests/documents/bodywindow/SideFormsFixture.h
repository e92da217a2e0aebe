#pragma once

#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"

#include <QTimer>

#include <functional>

// The body with its cell entry and side forms, and a way to drive the
// windows it waits on.
class SideFormsTest : public BodyWindowTest {
public:
    using BodyWindowTest::decoded;

protected:
    using BodyWindowTest::BodyWindowTest;

    void SetUp() override
    {
        BodyWindowTest::SetUp();
        body::installCellEntry();
        // Kept in francs: the sums of a section show in its price.
        base->Execute(QStringLiteral("UPDATE Devis SET DossierEuro = False WHERE Code = 'D0001'"));
    }

    // Runs `drive` on the shown window of class W once it is up, the body
    // then waiting on it; `ran` tells whether it came.
    template <class W>
    void onceShown(const std::function<void(W*)>& drive, bool* ran = nullptr)
    {
        auto* timer = new QTimer(corps.data());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, drive, ran] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<W*>(w); shown && shown->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    if (ran)
                        *ran = true;
                    drive(shown);
                    return;
                }
        });
        timer->start();
    }

    // Runs `drive` each time a window of class W shows, for the rest of the
    // test.
    template <class W>
    void whileShown(const std::function<void(W*)>& drive)
    {
        auto* timer = new QTimer(corps.data());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [drive] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<W*>(w); shown && shown->isVisible()) {
                    drive(shown);
                    return;
                }
        });
        timer->start();
    }

    // To line n with the arrows, then right or left to the column.
    void goTo(int n, int colonne)
    {
        press(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 40 && line() < n; ++i)
            press(Qt::Key_Down);
        ASSERT_EQ(line(), n);
        for (int i = 0; i < 12 && column() != colonne; ++i)
            press(column() < colonne ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(column(), colonne);
    }

    const LigneDocument& at(int n) const { return corps->document().store().line(n); }
    QString stored(const QString& champ, int numLig, const QString& code = QStringLiteral("D0001"))
    {
        return value(QStringLiteral("SELECT %1 FROM DevisLigne WHERE Code = '%2' AND NumLig = %3")
                         .arg(champ, code)
                         .arg(numLig))
            .toString();
    }
};
