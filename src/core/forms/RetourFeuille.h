#pragma once

class QWidget;

// Waits, letting events run, while `fiche` is shown and `appelante` is still
// open: the return from a record form opened over its caller. Nothing to
// wait for when the record form is not shown (it already closed).
void AttendRetourFeuille(QWidget* appelante, QWidget* fiche);
