#include "day_kind.h"

namespace zanth::calendar {

QString dayKindName(DayType type) {
    switch (type) {
    case DayType::HOLIDAY:
        return QStringLiteral("Праздничный день");
    case DayType::SHORT:
        return QStringLiteral("Сокращённый день");
    case DayType::WEEKEND:
        return QStringLiteral("Выходной день");
    case DayType::VACATION:
        return QStringLiteral("Ваш отпуск");
    case DayType::WORKDAY:
        break;
    }
    return QStringLiteral("Обычный рабочий день");
}

QRgb dayKindColour(DayType type, bool isLightTheme) {
    // The dark theme lifts each kind's tone: the light reds, orange and blue read under 4.5:1 on
    // the dark page.
    switch (type) {
    case DayType::HOLIDAY:
        return isLightTheme ? 0xFFF23030 : 0xFFFF8080;
    case DayType::SHORT:
        return isLightTheme ? 0xFFFF881B : 0xFFFFA552;
    case DayType::WEEKEND:
        return isLightTheme ? 0xE9FF3131 : 0xFFFF8080;
    case DayType::VACATION:
        return isLightTheme ? 0xFF0047FF : 0xFF6DABF3;
    case DayType::WORKDAY:
        break;
    }
    return isLightTheme ? 0xFF000000 : 0xFFFFFFFF;
}

} // namespace zanth::calendar
