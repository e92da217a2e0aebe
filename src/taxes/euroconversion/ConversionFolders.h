#pragma once

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The folders of a conversion to euros: the name of the copy, the names
// the franc folder may move to, the copy itself and the record left in the
// franc folder of where its conversion went.
namespace euroconversion {

// "Euro" when the data directory holds no entry of that name, else the first
// of "Euro1" ... "Euro9999" that it does not hold; empty when all are taken.
// Names are compared without regard to case, as company folders are.
QString newFolderName(const QString& dataDirectory);
// The same among the entries given.
QString newFolderName(const QStringList& entries);

// The 99 names the franc folder F may take, each of at most 8 characters:
// F cut to 6 + "_F", then F cut to 5 + 2..9 + "_F", then F cut to 4 +
// 10..99 + "_F".
QStringList francFolderCandidates(const QString& francFolder);

// The first candidate the data directory does not hold; empty when none.
QString firstFreeName(const QString& dataDirectory, const QStringList& candidates);

// The databases of `folder` and of its subfolders, by path, each opened
// here exclusively: while they stay open no other workstation opens them,
// so that none writes into the franc company what its copy would miss.
// Raises the opening's error (3356, 3051 or 3045 when another workstation
// has one open); nothing stays open then.
using HeldDatabases = std::map<QString, std::unique_ptr<dao::Database>>;
HeldDatabases holdDatabases(const QString& folder);

// Copies every file and folder of `from` into `to` (made when missing):
// each database of `held` through the engine, as it stands whole, every
// other file as it lies, except the engine's journal and lock files and the
// conversion record of a former conversion. False when something could not
// be copied, `failed` naming it.
bool copyCompanyFolder(const QString& from, const QString& to, const HeldDatabases& held, QString* failed = nullptr);

// `ConvEuro.txt` of the folder: section "Dossier Euro", key "Nom".
inline constexpr auto kRecordFile = "ConvEuro.txt";
bool writeConversionRecord(const QString& folder, const QString& euroFolderName);

// The page the warning offers to read: "EuroHtml/Velmarot.htm" in the
// parent folder of the data directory.
QString informationDocument(const QString& dataDirectory);

} // namespace euroconversion
