#pragma once

#include <QIcon>

// The picture of the lock's toolbar button: a padlock shut while the
// canvas is locked, open otherwise.
QIcon lockPicture(bool locked);
