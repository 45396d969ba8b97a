#pragma once

#include <QList>
#include <QString>

namespace zanth::information {

enum class StepAlign { left, right, centre };

// One of the nine fixed steps of a new employee's first weeks.
struct EmployeeStep {
    int index = 0;
    QString title;
    QString infoTime;
    StepAlign align = StepAlign::left;
    char32_t icon = 0;
};

namespace EmployeeSteps {
constexpr int kCount = 9;
// The nine steps in order; always the same objects.
const QList<EmployeeStep>& values();
} // namespace EmployeeSteps

enum class StepStatus { passed, open, blocked };

// Passed below the count, open at it, blocked above.
inline StepStatus stepStatus(int index, int passedSteps) {
    return index < passedSteps ? StepStatus::passed : index == passedSteps ? StepStatus::open : StepStatus::blocked;
}

} // namespace zanth::information
