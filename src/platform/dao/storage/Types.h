#pragma once

// The engine's numbering of types, attributes and options: callers and the
// table declarations rely on these values.
namespace dao {

// Field types.
inline constexpr int dbBoolean = 1;    // stored -1 / 0
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;   // 4 decimals
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;       // day number, 30/12/1899 is 0
inline constexpr int dbText = 10;      // declared size, 255 at most
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;

// Field attributes.
inline constexpr int dbFixedField = 1;
inline constexpr int dbVariableField = 2;
inline constexpr int dbAutoIncrField = 16;
inline constexpr int dbUpdatableField = 32;
// Index field attribute.
inline constexpr int dbDescending = 1;

// Recordset types.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenForwardOnly = 8;

// Recordset and Execute options.
inline constexpr int dbDenyWrite = 1;
inline constexpr int dbDenyRead = 2;
inline constexpr int dbReadOnly = 4;
inline constexpr int dbAppendOnly = 8;
inline constexpr int dbFailOnError = 128;
inline constexpr int dbSeeChanges = 512;

// Lock modes of OpenRecordset.
inline constexpr int dbPessimistic = 2;
inline constexpr int dbOptimistic = 3;

// Edit modes.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// Relation attributes.
inline constexpr int dbRelationUnique = 1;
inline constexpr int dbRelationDontEnforce = 2;
inline constexpr int dbRelationInherited = 4;
inline constexpr int dbRelationUpdateCascade = 256;
inline constexpr int dbRelationDeleteCascade = 4096;
inline constexpr int dbRelationLeft = 16777216;
inline constexpr int dbRelationRight = 33554432;

// Property type of CreateProperty (the field types above, plus none).
inline constexpr int dbUndefined = 0;

} // namespace dao
