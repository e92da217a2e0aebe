#pragma once

#include <QString>

class QObject;

// The window of this workstation that holds each work it took in the task
// file, so that a work refused for being in progress here can name it. A
// work is held by the first window opened after it was taken (the window
// the right was checked for), until it is given back.
namespace workholders {

void taken(const QString& key);
void given(const QString& key);
// Called as a window opens: it holds the works taken since the last one.
void windowOpened(QObject* window);
// The live window holding the work, or none.
QObject* holder(const QString& key);

} // namespace workholders
