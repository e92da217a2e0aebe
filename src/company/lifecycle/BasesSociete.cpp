/*
 * Holds one database handle for the whole program, null until set; setting null drops this
 * reference to it.
 */
#include "company/lifecycle/BasesSociete.h"

#include "platform/dao/Database.h"

namespace {

std::shared_ptr<dao::Database>& layouts()
{
    static std::shared_ptr<dao::Database> db;
    return db;
}

} // namespace

std::shared_ptr<dao::Database> baseEditions()
{
    return layouts();
}

void setBaseEditions(std::shared_ptr<dao::Database> base)
{
    layouts() = std::move(base);
}
