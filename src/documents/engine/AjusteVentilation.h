#pragma once

#include <span>

// Changes the amounts so that their sum, rounded to `decimales`, is the
// target; zero amounts are never touched and the first amounts take the
// largest share. Always ends: a leftover goes to the first non-zero amount.
void AjusteVentilation(double cible, std::span<double> montants, int decimales);
