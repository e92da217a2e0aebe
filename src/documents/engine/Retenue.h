#pragma once

// The retention guarantee held back on a total including VAT; none on a
// negative total, as the footer shows it.
double montantRetenue(double totalTTC, double tauxRG, int decimales);
