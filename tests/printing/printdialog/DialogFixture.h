#pragma once

#include "printing/layoutchoice/LayoutFixture.h"

#include "company/lifecycle/BasesSociete.h"
#include "printing/printdialog/frmEdtParam.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

// The layout fixture as the print-layout database of the company.
class DialogFixture : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        setBaseEditions(db);
    }
    void TearDown() override
    {
        setBaseEditions(nullptr);
        LayoutFixture::TearDown();
    }

    // Runs `drive` once the modal dialog is up; a drive that failed
    // half-way still closes it, so the test ends.
    static void whenShown(frmEdtParam& dialog, std::function<void(frmEdtParam&)> drive)
    {
        QTimer::singleShot(0, &dialog, [&dialog, drive] {
            drive(dialog);
            if (dialog.isVisible())
                dialog.Bouton_Click(1);
        });
    }

    static QStringList lines(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static void clickLine(QListWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};
