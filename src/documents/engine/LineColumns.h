#pragma once

#include "documents/engine/LigneDocument.h"

#include <QVariant>

#include <vector>

namespace dao {
class Recordset;
}

// The stored fields of a line and where each sits in one recordset, looked up
// once so that reading a whole document does not search names row by row.
class LineColumns {
public:
    explicit LineColumns(dao::Recordset& rs);

    void read(dao::Recordset& rs, LigneDocument& ligne) const;
    void write(dao::Recordset& rs, const LigneDocument& ligne) const;

private:
    std::vector<int> positions_; // by field of lineFields(); -1 when missing
};
