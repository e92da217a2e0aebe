#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>

// Which picture of the icon theme stands for each icon of the main
// window's bar, each button picture number (`ImageType`) and each kind of
// message. Where a name is missing from the theme the next one is tried;
// none found gives a null picture and the caller draws its own.
namespace icons {

// The order of the message window's icon characters "!i?", then the error
// of the plain box.
enum class MessageKind { Warning = 0, Information = 1, Question = 2, Error = 3 };

inline constexpr int kBarIconCount = 28;

QStringList barIconNames(int index);
QStringList buttonImageNames(int imageType);
QStringList messageIconNames(MessageKind kind);

// The button picture numbers that have a picture.
QList<int> buttonImageTypes();

QPixmap barPicture(int index, int size);
// Starts drawing every bar picture ahead (see `prepare`).
void prepareBarPictures(int size);
QPixmap buttonPicture(int imageType, int size);
QPixmap messagePicture(MessageKind kind, int size);

} // namespace icons
