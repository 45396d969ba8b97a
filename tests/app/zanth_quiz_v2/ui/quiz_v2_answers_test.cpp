// A date question's option: the kit's date field with its month calendar; the day picked there is
// the answer and picks the option.
#include "zanth_common/models/quiz/quiz_v2.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/month_calendar.h"
#include "zanth_common/ui/components/zanth_calendar_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_quiz_v2/ui/quiz_v2_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace zanth::quiz {
namespace {

// The test walks the whole path of one answer: the option's button opens the calendar, a click on
// a day fills the option and the field, and the calendar goes.
TEST(QuizV2Answer, ADateOptionTakesTheKitsDateFieldAndItsCalendarsDayAnswers) {
    KitContext kit;
    QWidget window;
    window.resize(900, 900);
    auto* layer = new OverlayLayer(&window);
    auto question = std::make_shared<Question>();
    question->id = 1107;
    question->type = QuestionType::single;
    auto weekday = std::make_shared<AnswerOption>();
    weekday->id = 110701;
    weekday->text = QStringLiteral("В будний день");
    auto date = std::make_shared<AnswerOption>();
    date->id = 110703;
    date->text = QStringLiteral("Выбрать дату");
    date->type = AnswerType::date;
    question->answerOptions = QList<AnswerOptionPtr>{weekday, date};
    auto* column = new QVBoxLayout(&window);
    // The option is handed over as the same shared object the test holds, so what the widget
    // writes can be read back from date directly.
    auto* answer = new QuizV2Answer(kit, question, date, &window);
    column->addWidget(answer);
    column->addStretch();
    window.show();
    // The answer was added to the window after the layer and so stacks above it; raising the layer
    // puts overlays back on top.
    layer->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(answer->findChild<QDateEdit*>()) << "no bare Qt date field";
    // The field's object name ends in the option's id, which keeps several date options apart.
    auto* input = answer->findChild<DateInput*>(QStringLiteral("QuizAnswerDate_110703"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->accessibleName(), QStringLiteral("Выбрать дату"));
    EXPECT_TRUE(input->lineEdit()->text().isEmpty()) << "no date until one is picked";
    EXPECT_FALSE(date->isSelected());

    // "Выбрать эту дату" without a date opens the calendar instead of answering nothing.
    ASSERT_TRUE(answer->surface());
    answer->surface()->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(input->calendarPicker());
    MonthCalendar* calendar = input->calendarPicker()->calendar();
    ASSERT_TRUE(calendar) << "the calendar opens under the field";
    // Opening the calendar must not count as an answer; only a picked day does.
    EXPECT_FALSE(date->isSelected());
    // The day is counted from the month on show, so the test does not depend on the date it runs.
    const QDate day = calendar->shownMonth().addDays(9);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(day).center());
    QApplication::processEvents();
    // The option keeps the ISO form, while the field below shows the form made by
    // DateInputStateLocal.
    EXPECT_EQ(date->customAnswer(), day.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_TRUE(date->isSelected());
    EXPECT_FALSE(weekday->isSelected());
    EXPECT_EQ(input->lineEdit()->text(), DateInputStateLocal::format(QDateTime(day, QTime(0, 0))));
    EXPECT_EQ(input->calendarPicker()->calendar(), nullptr) << "the pick closes the calendar";
}

// A held answer shows as the field's date when the question comes back.
TEST(QuizV2Answer, AHeldDateShowsInTheField) {
    KitContext kit;
    auto question = std::make_shared<Question>();
    auto date = std::make_shared<AnswerOption>();
    date->id = 7;
    date->type = AnswerType::date;
    // The answer is set before the widget is built, since the test checks what the widget reads at
    // its start.
    date->setCustomAnswer(QStringLiteral("2024-03-05"));
    question->answerOptions = QList<AnswerOptionPtr>{date};
    QuizV2Answer answer(kit, question, date);
    QApplication::processEvents();
    auto* input = answer.findChild<DateInput*>(QStringLiteral("QuizAnswerDate_7"));
    ASSERT_TRUE(input);
    // The day loses its leading zero and the month keeps it: 2024-03-05 reads 5.03.2024.
    EXPECT_EQ(input->lineEdit()->text(), QStringLiteral("5.03.2024"));
}

} // namespace
} // namespace zanth::quiz
