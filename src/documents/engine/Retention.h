#pragma once

// The retention guarantee held back on a total including VAT; none on a
// negative total, as the footer shows it.
double retentionAmount(double totalTTC, double retentionRate, int decimales);
