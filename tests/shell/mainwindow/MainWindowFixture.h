#pragma once

#include "company/support/CompanyFixture.h"

#include "core/forms/FormOpening.h"
#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "platform/profile/Profile.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/Societe.h"
#include "shell/mainwindow/IconBar.h"
#include "shell/mainwindow/MainWindowHooks.h"
#include "shell/mainwindow/frmMenu.h"
#include "shell/menus/EntryPoints.h"
#include "company/services/CompanyServices.h"
#include "shell/start/Main.h"

#include <QApplication>
#include <QMenu>

// A data directory with one company used last by this workstation; the
// main window is built by each test.
class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        startup::setProgramFolder(data());
        startup::setInstanceLockPath(dir.filePath(QStringLiteral("run.lock")));
        startup::setFreeSpaceProbe([](const QString&) { return qint64(50'000'000'000); });
        startup::setProgramEnd([this] { ++programEnds; });
        resetMainWindowHooks();
        shell::installServices();
        dossier = createCompany(QStringLiteral("Maçonnerie Durand"));
        // A euro company: a franc one would be offered its conversion at each start.
        writeDefSte(dossier, [](DefSteRow& r) { r.set(QStringLiteral("DossierEuro"), true); });
        // The workstation this run will be registered as.
        poste = QStringLiteral("Poste : ") + PremierPosteLibre();
        setDerSoc(QStringLiteral("-") + dossier);
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window.reset();
        startup::setProgramEnd({});
        startup::setFreeSpaceProbe({});
        startup::setInstanceLockPath(QString());
        startup::setProgramFolder(QString());
        resetMainWindowHooks();
        ShellTest::TearDown();
    }

    // Shows the window and lets its first activation run.
    frmMenu& start()
    {
        window = std::make_unique<frmMenu>();
        window->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return *window;
    }
    void closePopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    QString derSoc() const { return LitParametre(poste, QStringLiteral("DerSoc")); }
    void setDerSoc(const QString& value) const { EcritParametre(poste, QStringLiteral("DerSoc"), value); }

    std::unique_ptr<frmMenu> window;
    QString dossier;
    QString poste;
    int programEnds = 0;
};

// A business window opened from the main window through the form door.
class BusinessWindow : public QWidget {
public:
    explicit BusinessWindow(const QString& name) : QWidget(nullptr, Qt::Window) { setObjectName(name); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        LibereFeuille(this);
        QWidget::closeEvent(e);
    }
};
