#pragma once

#include "zanth_dms_and_insurance/models/dms_models.h"

namespace zanth {
class ZanthRouter;
}

// The personal insurance's pages, pushed onto the program's router.
namespace zanth::dms::nav {

// The detail page of one kind, its route value in the address.
void goToDmsAndInsuranceDetail(ZanthRouter& router, DmsAndInsuranceType type);
void goToDmsCalcCostPage(ZanthRouter& router);

} // namespace zanth::dms::nav
