/*
 * Replaces a list's entries with those folderEntries returns and sets their tab stop; a null list
 * is ignored.
 */
#include "core/forms/ListeDossiers.h"

#include "core/forms/ListTabStops.h"
#include "core/system/Folders.h"

#include <QListWidget>

void ListeDossiers(QListWidget* list, const QString& directory, const QString& excludedFolder, bool oldNames)
{
    if (!list)
        return;
    list->clear();
    list->addItems(folderEntries(directory, excludedFolder, oldNames));
    setListTabStops(list, {63});
}
