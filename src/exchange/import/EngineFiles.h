#pragma once

#include <QString>

// A file of our database engine (a database, whatever its name, or a
// journal beside one) is read through the engine or not at all: a handle of
// our own on a file this workstation holds open would cost it its locks when
// closed, and the next workstation to close would take itself for the last,
// fold and delete the journal, and this one's later commits with it.
// Throws the message the user sees for such a file named as a text or
// dBASE source.
void refuseEngineFile(const QString& chemin);

// Throws the same for a journal only: a database is read as a table of the
// engine.
void refuseJournalFile(const QString& chemin);
