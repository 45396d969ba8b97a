#pragma once

#include "zanth_information/models/cms_instruction.h"

#include <qcorotask.h>

#include <QString>

namespace zanth {
class ZanthRouter;
}

namespace zanth::information {
class CmsInstructionsRepository;
}

// The company information's pages, opened by their route names on the program's router.
namespace zanth::information::nav {

// The reader of one instruction, its id in decimal in the address.
void goToInstructionPage(ZanthRouter& router, const CmsInstruction& instruction);
// Any route of the program by its name, without parameters.
void goToPageByName(ZanthRouter& router, const QString& name);
void goToInstructionsPage(ZanthRouter& router);
// The reader of the salary card's instruction, the first the content service finds; without one,
// or when the service fails, the tap has no effect.
QCoro::Task<void> goToSalaryCardInstruction(ZanthRouter& router, CmsInstructionsRepository& repository);

} // namespace zanth::information::nav
