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
    switch (type) {
    case DayType::HOLIDAY:
        return 0xFFF23030;
    case DayType::SHORT:
        return 0xFFFF881B;
    case DayType::WEEKEND:
        return 0xE9FF3131;
    case DayType::VACATION:
        return 0xFF0047FF;
    case DayType::WORKDAY:
        break;
    }
    return isLightTheme ? 0xFF000000 : 0xFFFFFFFF;
}

} // namespace zanth::calendar
