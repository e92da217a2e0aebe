#pragma once

#include <QComboBox>
#include <QStringList>

// The drive list: on this machine the drives are the mounted volumes and the
// user's home folder. `Drive` is the root of the chosen one.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // Roots of the mounted volumes worth offering, and the home folder.
    static QStringList availableDrives();
    // The drive holding a path: the longest root that contains it.
    static QString driveOf(const QString& path, const QStringList& drives);

    QString Drive() const;
    QStringList roots() const;
    // Selects the drive of the path, adding it when unknown; emits Change
    // when the selection changes.
    void setDrive(const QString& path);
    // Replaces the offered drives (tests give their own).
    void setDrives(const QStringList& roots);

signals:
    void Change();
};
