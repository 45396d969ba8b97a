/*
 * Supplies the onboarding's fixed texts as two lists of cards, four for the office and three for
 * Vesk, with the n-th card paired with the n-th numbered picture. The lists are built afresh at
 * each call, and their order is the order of the pages.
 */
#include "on_boarding_item.h"

namespace zanth::workspace {

// The number goes straight into the file name: 2 gives onboarding2.png. It is not checked, so a
// card added to a list needs its picture among the assets.
QString onBoardingImage(int number) {
    return QStringLiteral("packages/zanth_common/assets/images/onboarding/onboarding%1.png").arg(number);
}

// The \n in the first title forces a line break; the onboarding page turns it into a space for the
// accessible name.
QList<OnBoardingItem> officeOnBoardingItems() {
    return {
        {QStringLiteral("Планируйте встречи\nпрямо в приложении"),
         QStringLiteral("С помощью календаря, который синхронизируется с вашим календарем в Dazez Notes"),
         onBoardingImage(1)},
        {QStringLiteral("Создавайте задачи и отслеживайте прогресс"),
         QStringLiteral("В разделе задачи есть всё необходимое, чтобы оставаться в курсе плана на день"),
         onBoardingImage(2)},
        {QStringLiteral("Оперативно решайте вопросы с тех поддержкой"),
         QStringLiteral("Раздел 8888 поможет составить обращение в поддержку и отследить выполнения заявки"),
         onBoardingImage(3)},
        {QStringLiteral("Следите за новостями компании"),
         QStringLiteral("Все самые важные события, мероприятия и достижения в разделе новости и сторис"),
         onBoardingImage(4)},
    };
}

QList<OnBoardingItem> veskOnBoardingItems() {
    // The line separator keeps the second half of these subtitles on a line of its own.
    const QString separator(QChar(0x2028));
    return {
        {QStringLiteral("Погружайтесь в мир агро"), QStringLiteral("Новости вашего вуза и афиша событий"),
         onBoardingImage(1)},
        {QStringLiteral("Поддерживайте связь"),
         QStringLiteral("Чаты с одногруппниками ") + separator + QStringLiteral("и преподавателями"),
         onBoardingImage(2)},
        {QStringLiteral("Начните свою карьеру"),
         QStringLiteral("Вакансии и стажировки ") + separator + QStringLiteral("в крупных компаниях"),
         onBoardingImage(3)},
    };
}

} // namespace zanth::workspace
