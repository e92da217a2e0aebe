#pragma once

// The engine's classes a header names without drawing them in.
namespace dao {
class Database;
class ExclusiveHold;
class Field;
class Recordset;
class RowReader;
class RowUpdater;
class TableDef;
} // namespace dao
