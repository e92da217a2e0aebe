#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// Whether an article is a component of a work or stands on a line of an
// estimate, an invoice, a supplier order or a supplier invoice: such an
// article cannot leave the library without breaking them.
bool ArticleUtilise(dao::Database& base, const QString& code);
