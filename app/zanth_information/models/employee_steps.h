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

// One block of a step's content: a heading, a bullet or a link row ("salaryCard" with its text,
// or one of the portal's rows by its name).
struct StepBlock {
    enum class Kind { heading, bullet, link };
    Kind kind = Kind::bullet;
    QString text;
    QString link;
};

namespace EmployeeSteps {
constexpr int kCount = 9;
// The nine steps in order; always the same objects.
const QList<EmployeeStep>& values();
// The blocks of the step's content, from the program's resource; none when it is unreadable.
QList<StepBlock> content(int index);
} // namespace EmployeeSteps

enum class StepStatus { passed, open, blocked };

// Passed below the count, open at it, blocked above.
inline StepStatus stepStatus(int index, int passedSteps) {
    return index < passedSteps ? StepStatus::passed : index == passedSteps ? StepStatus::open : StepStatus::blocked;
}

} // namespace zanth::information
