#pragma once

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"

#include <QApplication>
#include <QFile>
#include <QTest>

// An open company, this workstation named "Poste A", and a catalogue of
// preference items in the data directory: a heading and items of two
// sections, one item per workstation, one governed by a condition, one
// marked to be tested, one inactive.
class PreferencesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        writeFile(data() + "Preferen.Dat", kCatalogue);
    }
    void TearDown() override
    {
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray store() const
    {
        QFile f(folder(dossier) + "StePref.Dat");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // A key to the widget with the focus, as the user types it.
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k, m);
        QCoreApplication::processEvents();
    }

    static constexpr const char* kCatalogue =
        ",\"Editions\",1,\"Editions\",,,,,0,1,\"Les éditions\",,0,0\r\n"
        "\"EDIT06\",\"Editions\",2,\"Mémoriser l'imprimante\",\"N\",\"1\",\"T\",,1,1,\"Note de EDIT06\",,0,0\r\n"
        "\"COPIES\",\"Editions\",2,\"Copies\",\"1\",\"2\",\"T\",\"EDIT06=O;\",1,1,\"Nombre de copies\",,0,0\r\n"
        "\"IMPPOSTE\",\"Editions\",2,\"Imprimante du poste\",\"LPT1\",\"20\",\"T\",,1,1,,,1,0\r\n"
        "\"FIGE\",\"Editions\",2,\"Valeur testée\",\"7\",\"5\",\"T\",,1,1,,,0,1\r\n"
        ",\"Règlements\",1,\"Règlements\",,,,,0,1,,,0,0\r\n"
        "\"MODRME\",\"Règlements\",2,\"Echéances en fin de mois\",\"N\",\"1\",\"T\",,1,1,,,0,0\r\n"
        "\"CACHE\",\"Règlements\",2,\"Inactif\",\"1\",,\"T\",,1,0,,,0,0\r\n"
        "\"DOUBLON\",\"Divers\",1,\"Editions\",\"x\",\"5\",\"T\",,1,1,,,0,0\r\n";

    QString dossier;
};
