#pragma once

// Prepares the process before any company is opened: one copy of the
// program, the program's own regional settings, the data directory and the
// shared settings, the engine's retry settings, the file-lock check. False
// when the program must stop (the user has been told).
bool DemarreApplication();
// One copy of the program a user: the instance lock, taken before anything
// is written; false once the user has been told another copy runs.
bool claimSingleInstance();
// The disk-space check of the start, also asked by printing and fax.
bool VerifieEspaceDisque();
// Records the last company, closes every open database and ends the program.
void FermeDossier();
