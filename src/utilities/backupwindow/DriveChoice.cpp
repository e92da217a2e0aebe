/*
 * Fills a combo box in which each entry's data holds its drive letter, or a null QChar when it has
 * none; selection and reading go by that data, never by the text shown.
 */
#include "utilities/backupwindow/DriveChoice.h"

#include "platform/files/Paths.h"

DriveChoice::DriveChoice(QWidget* parent, bool allowNone) : QComboBox(parent)
{
    if (allowNone)
        addItem(QString(), QChar());
    QString letters;
    for (int type : {2, 3, 4, 5})
        letters += files::driveLetters(type);
    std::sort(letters.begin(), letters.end());
    // The letter as the user knows it; the folder it stands for in its tip.
    for (QChar l : letters) {
        addItem(QString(l.toLower()) + QLatin1Char(':'), l);
        setItemData(count() - 1, files::driveFolder(l), Qt::ToolTipRole);
    }
}

void DriveChoice::ajouteDossier(const QString& nom, const QString& dossier)
{
    insertItem(0, nom, QChar());
    setItemData(0, files::nativePath(dossier), Qt::ToolTipRole);
    // Inserting above the current entry moves the selection down with it.
    setCurrentIndex(0);
}

QChar DriveChoice::lecteur() const
{
    return currentData().toChar();
}

void DriveChoice::choisit(const QString& unite)
{
    // "a:" is looked up as 'A', an empty string as the null QChar.
    const QChar l = unite.isEmpty() ? QChar() : unite.at(0).toUpper();
    const int i = findData(l);
    setCurrentIndex(i >= 0 ? i : 0);
}
