#include "employee_steps.h"

namespace zanth::information {

const QList<EmployeeStep>& EmployeeSteps::values() {
    static const QList<EmployeeStep> steps = {
        {0, QStringLiteral("Общая информация"), QStringLiteral("Ознакомиться в первый рабочий день"), StepAlign::left, 0xE96A},
        {1, QStringLiteral("Первое знакомство"), QStringLiteral("Ознакомиться в первый рабочий день"), StepAlign::right, 0xE823},
        {2, QStringLiteral("Трудовой распорядок"), QStringLiteral("Ознакомиться в первый рабочий день"), StepAlign::centre, 0xE878},
        {3, QStringLiteral("Знакомство с наставником"), QStringLiteral("Ознакомиться не позднее 3го рабочего дня"), StepAlign::left, 0xE81D},
        {4, QStringLiteral("Информационные ресурсы"), QStringLiteral("Ознакомиться не позднее 7го рабочего дня"), StepAlign::right, 0xE819},
        {5, QStringLiteral("Мониторинг плана работы"), QStringLiteral("Еженедельно в течение адаптационного периода"), StepAlign::centre, 0xE879},
        {6, QStringLiteral("Внутренние правила"), QStringLiteral("Ознакомиться в первый рабочий месяц"), StepAlign::left, 0xE87A},
        {7, QStringLiteral("Обратная связь от наставника"),
         QStringLiteral("Не позднее 10 рабочих дней до окончания адаптационного периода"), StepAlign::right, 0xE87B},
        {8, QStringLiteral("Оценка результатов адаптации"),
         QStringLiteral("Не позднее 5 рабочих дней до окончания адаптационного периода"), StepAlign::centre, 0xE808},
    };
    return steps;
}

} // namespace zanth::information
