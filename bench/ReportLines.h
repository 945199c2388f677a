#pragma once

#include "Report.h"

// The report's lines in the order they are printed, each measure with its reference and its goal.
const QList<ReportLine>& reportLines();
