/*
 * Reads and writes a user's rating profile as JSON and supplies the fixed list of questions and
 * answers.
 */
#include "profile_models.h"

namespace zanth::motivation {

MotivationProfile MotivationProfile::fromJson(const boost::json::object& o) {
    MotivationProfile p;
    p.id = json::requiredString(o, "id");
    p.user = ZanthUser::fromMotivationRatingData(json::requiredObject(o, "user"));
    // The check keeps a missing number unset. Without it the default of 0 would be stored, and
    // toJson would write a number that was not in the input.
    if (!json::isAbsent(o.if_contains("number")))
        p.number = json::integer(o, "number", 0);
    p.totalUnits = json::integer(o, "totalUnits", 0);
    if (!json::isAbsent(o.if_contains("numberCompletedTasks")))
        p.numberCompletedTasks = json::integer(o, "numberCompletedTasks", 0);
    return p;
}

boost::json::object MotivationProfile::toJson() const {
    boost::json::object o{{"id", json::fromQString(id)}, {"user", user.toJson()}};
    if (number)
        o["number"] = *number;
    // The total is a plain value, so it is written even when it is 0, unlike the two optional
    // numbers around it.
    o["totalUnits"] = totalUnits;
    if (numberCompletedTasks)
        o["numberCompletedTasks"] = *numberCompletedTasks;
    return o;
}

// The list is built on the first call, which C++ makes thread-safe, and lives until the program
// ends, so callers may keep the reference.
const QList<MotivationFaq>& motivationFaq() {
    static const QList<MotivationFaq> faq{
        {1, QStringLiteral("За что я могу получить плюшки?"),
         QStringLiteral("Плюшки можно получать выполняя задания внутри кампаний. Чем больше заданий выполнено, тем "
                        "больше плюшек можно получить.")},
        {2, QStringLiteral("Как потратить плюшки?"),
         QStringLiteral("Плюшки можно обменять на любой товар в онлайн – магазине «Ярмарка». Чтобы обменять товар, "
                        "достаточно иметь на счету, достаточное количество плюшек.")},
        {3, QStringLiteral("Что такое рейтинг?"),
         QStringLiteral("Рейтинг – позиция работника относительно остальных участников, рассчитываемая на основании "
                        "полученных плюшек. Чем больше плюшек, тем выше рейтинг.")},
    };
    return faq;
}

} // namespace zanth::motivation
