#pragma once
// The module state of one run: the fare table and the route as set.

#include "data/FareTable.h"

namespace zarumina {

struct RunState {
    FareTable Table;
    int16_t FareRecordCount = 0;  // record count of the loaded route
    int16_t CurrentStop = 0;      // 0-based; the row shown is CurrentStop + 1
    QString RouteNumber;          // as entered, leading zeros kept
    int16_t StartSection = 1;     // 1..300
};

}  // namespace zarumina
