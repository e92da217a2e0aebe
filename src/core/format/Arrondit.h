#pragma once

// Rounding of amounts and quantities to a number of decimals (0 or fewer:
// to units).
double Arrondit(double valeur, int decimales);
double ArronditSuperieur(double valeur, int decimales);
