#pragma once

class QWidget;

// Clicks a control as the user would: a left button down then up at its
// point (1, 1), posted so that they arrive through the event loop.
void EnvoieMessageFenetre(QWidget* controle);

// Throws away every pending mouse and keyboard event without delivering it;
// true when one was a key press of `codeTouche` (27 for Esc) or a left
// button release on `fenetre` (or a control inside it). Long work calls it
// to learn whether the user asked to stop.
bool TraiteMessagesAttente(int codeTouche, QWidget* fenetre = nullptr);
