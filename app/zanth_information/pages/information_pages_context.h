#pragma once

#include "zanth_information/models/cms_instruction.h"
#include "zanth_information/stores/instructions_state.h"

#include <QCoroTask>
#include <QVariant>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::information {

class EmployeeState;
class InstructionsState;

// What the information pages use; the module fills it, a test fills it by hand.
struct InformationPagesContext {
    KitContext* kit = nullptr;
    InstructionsState* instructions = nullptr;
    EmployeeState* employee = nullptr;
    std::function<bool()> isMarketPlaceUser;
    // A named route of the program, pushed.
    std::function<void(const QString& route)> openRoute;
    std::function<void(const CmsInstruction& instruction)> openInstruction;
    std::function<void(QWidget* sheet)> showSheet;
    // Opens the salary card's instruction; nothing when there is none.
    std::function<void()> openSalaryCard;
    // The congratulation at the end of the first steps; the page closes when it is confirmed.
    std::function<void(std::function<void()> onConfirmed)> congratulate;
    std::function<void(QWidget* from)> close;
    // The file storage's address for the instructions' header pictures.
    QString storageBase;
    InstructionsRepositoryLookup repository;
    // The gallery of a text's pictures from the one tapped.
    std::function<void(const QStringList& urls, int index)> openGallery;
};

} // namespace zanth::information
