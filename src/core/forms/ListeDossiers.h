#pragma once

#include <QString>

class QListWidget;

// Fills the list with the company folder entries of `directory`
// (`folderEntries`), tab stop at 63 dialog units.
void ListeDossiers(QListWidget* list, const QString& directory, const QString& excludedFolder,
                   bool oldNames = false);
