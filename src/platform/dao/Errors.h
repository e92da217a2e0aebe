#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>

// The engine's error numbers; every error of the layer is a
// runtime::RuntimeError carrying one of them and its French text.
namespace dao {

namespace err {
inline constexpr int FileNotFound = 3024;          // file name
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int NotValidPassword = 3031;
inline constexpr int CommitWithoutBegin = 3034;
inline constexpr int DiskIo = 3043;
inline constexpr int CannotOpenFile = 3044;        // path
inline constexpr int FileInUse = 3045;             // file name
inline constexpr int CannotSaveLocked = 3046;
inline constexpr int CannotOpenLocked = 3051;      // file name
inline constexpr int DuplicateKey = 3022;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int TableInUse = 3009;            // table
inline constexpr int TableExists = 3010;           // table
inline constexpr int ObjectNotFound = 3011;        // name
inline constexpr int ObjectExists = 3012;          // name
inline constexpr int NoCurrentIndex = 3019;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int InvalidArgument = 3001;
inline constexpr int TypeMismatch = 3464;
inline constexpr int TableNotFound = 3078;         // name
inline constexpr int OperationNotSupported = 3251;
inline constexpr int FieldTooSmall = 3163;
inline constexpr int RecordDeleted = 3167;
inline constexpr int DataChanged = 3197;
inline constexpr int CannotLockTable = 3158;
inline constexpr int LockedUpdate = 3186;          // workstation
inline constexpr int LockedRead = 3187;
inline constexpr int LockedSameSession = 3188;
inline constexpr int TableLockedExclusive = 3189;  // table
inline constexpr int LockedByOther = 3202;
inline constexpr int TableLocked = 3211;          // table
inline constexpr int TableLockedBy = 3212;        // table, workstation
inline constexpr int LockedRecord = 3218;
inline constexpr int CouldNotUpdateLocked = 3260;  // workstation
inline constexpr int TableExclusivelyLocked = 3261;
inline constexpr int CannotLockTableInUse = 3262;
inline constexpr int InvalidLockType = 3263;
inline constexpr int ItemNotFound = 3265;
inline constexpr int PropertyNotFound = 3270;
inline constexpr int InvalidProperty = 3219;
inline constexpr int PropertyExists = 3367;
inline constexpr int ObjectInvalid = 3420;
inline constexpr int NullNotAllowed = 3314;        // field
inline constexpr int ZeroLengthNotAllowed = 3315;  // field
inline constexpr int FileAlreadyInUse = 3356;      // file name, workstation
inline constexpr int FieldNotUpdatable = 3113;
inline constexpr int NotBookmarkable = 3159;
inline constexpr int CannotDeleteIndexedField = 3280;
inline constexpr int RelationExists = 3012;
inline constexpr int IndexNotFound = 3015;         // index
inline constexpr int PrimaryKeyExists = 3283;
inline constexpr int NoUniqueIndex = 3371;
inline constexpr int IntegrityViolation = 3201;    // related table
inline constexpr int DeleteViolation = 3200;       // related table
inline constexpr int QueryParameters = 3061;       // count
inline constexpr int FieldLimit = 3190;
inline constexpr int InvalidName = 3125;
inline constexpr int FieldDefinedTwice = 3191;
inline constexpr int SyntaxError = 3000;           // translator's own range
inline constexpr int NotIndexed = 3015;
inline constexpr int DatabaseCorrupt = 3343;       // file name
inline constexpr int NullInIndex = 3058;           // a key field of a required index is Null
inline constexpr int CannotExecuteSelect = 3065;   // also: an action query opened as a recordset
inline constexpr int DatabaseExists = 3204;
inline constexpr int NoFieldDefined = 3264;
// The language's own overflow, raised when a value does not fit its field.
inline constexpr int Overflow = 6;
} // namespace err

// The French text of an error, its placeholders |1 and |2 filled.
QString errorText(int number, const QString& arg1 = {}, const QString& arg2 = {});

[[noreturn]] void raise(int number, const QString& arg1 = {}, const QString& arg2 = {});

} // namespace dao
