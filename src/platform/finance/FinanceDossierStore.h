#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <memory>

// Where the finance program keeps its dossiers: one database of our engine
// per dossier code, in one folder shared by the applications of the link.
namespace finance {

void setDossiersFolder(const QString& folder);
QString dossiersFolder();

QString dossierFile(const QString& code);
bool dossierExists(const QString& code);
// Opens the dossier's database, creating it and its tables when missing.
std::unique_ptr<dao::Database> openDossier(const QString& code);
QStringList dossierCodes();

// The letter the finance program files an application's due dates and
// payments under (`ProvApp`). Only this program talks to the stand-in, and
// the finance program knows it as "E", as its transfer writes it.
QString provenanceApplication(const QString& application);

// A text literal of the engine's SQL, quotes doubled.
QString sqlText(const QString& text);

} // namespace finance
