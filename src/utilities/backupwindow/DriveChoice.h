#pragma once

#include <QComboBox>

// The drives a backup can go to: the letters standing for folders, each
// with its folder as tip. `lecteur()` is the chosen letter.
class DriveChoice : public QComboBox {
    Q_OBJECT
public:
    explicit DriveChoice(QWidget* parent = nullptr, bool allowNone = false);

    // A folder offered first, shown by its name, its path as tip; chosen,
    // it has no letter.
    void ajouteDossier(const QString& nom, const QString& dossier);

    QChar lecteur() const;
    // "a:" selects drive A; an unknown one selects the first.
    void choisit(const QString& unite);
};
