#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace body {

// The notice shown when leaving a document that job-site follow-ups were
// built from, naming them; empty when none uses it.
QString jobSiteNotice(dao::Database& db, const QString& typeDF, const QString& code);

} // namespace body
