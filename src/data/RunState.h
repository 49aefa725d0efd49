#pragma once
// The module state of one run: the fare table and the route as set, and the custom-colour
// table of the colour dialog.

#include "data/FareTable.h"

#include <array>
#include <cstdint>

namespace zarumina {

struct RunState {
    FareTable Table;
    int16_t FareRecordCount = 0;  // record count of the loaded route
    int16_t CurrentStop = 0;      // 0-based; the row shown is CurrentStop + 1
    QString RouteNumber;          // as entered, leading zeros kept
    int16_t StartSection = 1;     // 1..300
    // The 17 custom colours (0x00BBGGRR) that every colour button hands to the colour
    // dialog; kept from one run to the next by the settings file.
    std::array<int32_t, 17> CustomColors{};
};

}  // namespace zarumina
