/*
 * Builds the heading of an idea notice from its status and number, and supplies a fixed list of
 * sample notices.
 */
#include "zanth_ideas/models/idea_notification.h"

namespace zanth::ideas {

QString IdeaNotification::title() const {
    switch (ideaStatus) {
    case IdeaStatus::registered:
        return QStringLiteral("💡 Новая идея №") + number;
    // This heading leaves the number out, unlike the other two.
    case IdeaStatus::rejected:
        return QStringLiteral("🚫 Идея не прошла модерацию");
    default:
        return QStringLiteral("Идея №") + number;
    }
}

const QList<IdeaNotification>& mockIdeaNotifications() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<IdeaNotification> list = [] {
        // No zone is given, so this is 12:34 in the device's local time.
        const QDateTime at(QDate(2021, 12, 25), QTime(12, 34));
        const QString tree = QStringLiteral("«Установка елки на 10 этаже»");
        // The values follow the member order of the struct. The last two are isMine and isViewed;
        // being both bool, they could be swapped without a compile error. Numbers are not unique
        // here: 243 occurs twice.
        return QList<IdeaNotification>{
            {QStringLiteral("99"), at,
             QStringLiteral("Уважаемый пользователь! Требуется изменить название идеи. \nСпасибо!"),
             QStringLiteral("Установка микроволновых печей в\u00A0кухонных зонах"), IdeaStatus::inWork, true, false},
            {QStringLiteral("243"), at, std::nullopt,
             QStringLiteral("Соколова А. В. добавила новую идею ") + tree, IdeaStatus::registered, false, false},
            {QStringLiteral("782346"), at, std::nullopt,
             QStringLiteral("Ваша идея ") + tree +
                 QStringLiteral(" прошла модерацию и ожидает голосования. Оно будет проходить с 1 марта по 1 июня 2022 г."),
             IdeaStatus::inWork, false, false},
            {QStringLiteral("243"), at, std::nullopt,
             QStringLiteral("Ваша идея ") + tree +
                 QStringLiteral(" прошла модерацию и ожидает голосования. Голосование пройдет с 1 марта по 1 июня 2022 г."),
             IdeaStatus::rejected, true, false},
        };
    }();
    return list;
}

} // namespace zanth::ideas
