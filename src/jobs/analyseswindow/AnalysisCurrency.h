#pragma once

#include "jobs/analyses/Dashboard.h"

// The company's currency as the analyses convert and round their amounts:
// a rate not set counts as 1.
analyses::DashboardCurrency companyCurrency();
