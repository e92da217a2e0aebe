#pragma once

#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

// The consumption window over site "CH1" (BETON planned 8 on "Gros
// oeuvre"), whose history and tranche windows the tests drive; every
// message recorded and answered with `answer`.
class SubWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        for (const char* table : {"Client", "Fournisseur"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(table)));
        planned(grosOeuvre, QStringLiteral("BETON"), 8, 12);
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            static const char* const icons[] = {"!", "i", "?"};
            const QString icon = r.icon >= 0 && r.icon <= 2 ? QString::fromLatin1(icons[r.icon]) : QString();
            texts << icon + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return answer;
        });
        form = new frmSuiviConso;
        form->show();
        QApplication::setActiveWindow(form);
    }
    void TearDown() override
    {
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }

    void openSite(const QString& code)
    {
        form->Saisie[frmSuiviConso::kCode]->setText(code);
        emit form->Saisie[frmSuiviConso::kCode]->editingFinished();
    }
    // The grid line of `ref`, -1 when none.
    int row(const QString& ref) const
    {
        for (int r = 1; r <= form->grille().CurMaxLigne(); ++r)
            if (form->grille().DonneeL(r, QStringLiteral("Ref")).toString() == ref)
                return r;
        return -1;
    }
    QString cell(int r, const char* col) const { return form->grille().DonneeL(r, QString::fromLatin1(col)).toString(); }
    // A key pressed in the grid of the consumption window, on line `r`.
    void gridKey(int r, Qt::Key k)
    {
        grid::Scroll& g = form->grille();
        g.SetFocus();
        g.MoveCellule(r, QStringLiteral("QteSais"));
        QTest::keyClick(form->SaisScroll, k);
    }

    QPointer<frmSuiviConso> form;
    QStringList texts;
    QStringList titles;
    int answer = 1;
};
