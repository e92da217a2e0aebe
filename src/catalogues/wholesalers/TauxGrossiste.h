#pragma once

// The rates of new articles on the settings page: overheads and profit give
// the coefficient, and a coefficient typed gives the profit back.
namespace wholesalers {

double coefficientDe(double Fg, double Ben);
double beneficeDe(double coef, double Fg);

} // namespace wholesalers
