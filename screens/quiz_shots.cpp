#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_quiz_v2/pages/quiz_v2_cover_page.h"
#include "zanth_quiz_v2/ui/quiz_v2_modals_dialogs.h"
#include "zanth_quiz_v2/pages/quiz_v2_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_results_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_routing_page.h"
#include "zanth_quiz_v2/stores/quiz_v2_results_page_state_local.h"
#include "zanth_quiz_v2/stores/quiz_v2_page_state_local.h"
#include "zanth_quiz_v2/pages/quizzes_v2_page.h"
#include "zanth_quiz_v2/stores/quiz_cover_state_local.h"
#include "zanth_quiz_v2/stores/quizzes_v2_page_state_local.h"

#include <QApplication>
#include <QByteArray>
#include <QTest>

#include <optional>

namespace screens {

namespace {

using zanth::quiz::QuizzesV2Page;

ProgramAtStand& quizAtStand(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    return program;
}

void quizListDelay(ProgramAtStand& program, int ms) {
    program.stand().control("PUT", QStringLiteral("/_stand/quiz/delay"), QByteArray("{\"ms\": ") + QByteArray::number(ms) + "}");
}

// The user's quizzes back to the fixture's for the shots after this one.
void quizFixtureBack(ProgramAtStand& program) {
    program.stand().control("DELETE", QStringLiteral("/_stand/quiz/ivan.petrov"));
}

QuizzesV2Page* shownQuizList(ProgramAtStand& program) { return program.find<QuizzesV2Page>(QStringLiteral("QuizzesV2Page")); }

// Left first, so that the list is made anew.
void leaveQuizzes(ProgramAtStand& program) {
    program.router().go(QStringLiteral("/services"));
    program.reach(QStringLiteral("/services"));
}

// The list as the services tile opens it, once its first page is in (or its empty view).
QImage quizListShot(ProgramAtStand& program, const QString& location = QStringLiteral("/services/quiz")) {
    leaveQuizzes(program);
    program.router().go(location);
    program.reach(location);
    settleUntil([&program] {
        QuizzesV2Page* page = shownQuizList(program);
        return page && !page->state().isLoading();
    });
    settle(300);
    return program.grab();
}

// A cover at its location, once it shows its quiz or its failure.
QImage quizCoverShot(ProgramAtStand& program, const QString& location) {
    leaveQuizzes(program);
    program.router().go(location);
    program.reach(location);
    settleUntil([&program] {
        auto* page = program.find<zanth::quiz::QuizV2CoverPage>(QStringLiteral("QuizV2CoverPage"));
        return page && !page->state().isLoading() && !page->title().isEmpty();
    });
    settle(400);
    return program.grab();
}

zanth::quiz::QuizV2Page* shownQuestions(ProgramAtStand& program) {
    return program.find<zanth::quiz::QuizV2Page>(QStringLiteral("QuizV2Page"));
}

// The question shown has its pictures in and has ended its fade.
bool questionSettled(ProgramAtStand& program) {
    auto* page = shownQuestions(program);
    if (!page || !page->questionWrapper() || page->questionWrapper()->isFading())
        return false;
    for (const zanth::UIImageView* picture : page->findChildren<zanth::UIImageView*>())
        if (picture->state() == zanth::UIImageView::State::loading)
            return false;
    return true;
}

// The attempt's question flow, at the question reached by picking these options on the way; with
// `fadeAt`, the last change's cross-fade held at that point of its time.
QImage questionShot(ProgramAtStand& program, std::int64_t attempt, const QList<int>& picks,
                    std::optional<double> fadeAt = std::nullopt) {
    leaveQuizzes(program);
    const QString location = QStringLiteral("/services/quiz/quiz-item-detail/") + QString::number(attempt);
    program.router().go(location);
    program.reach(location);
    settleUntil([&program] {
        auto* page = shownQuestions(program);
        return page && !page->state().isLoading() && page->state().currentQuestion();
    });
    // A date answer shows a fixed day, not today's.
    if (auto* page = shownQuestions(program); page && page->state().loader().quizItem())
        for (const zanth::QuestionPtr& q : page->state().loader().quizItem()->quiz->questions)
            for (const zanth::AnswerOptionPtr& o : q->answerOptions.value_or(QList<zanth::AnswerOptionPtr>()))
                if (o->type == zanth::AnswerType::date && o->customAnswer().isEmpty())
                    o->setCustomAnswer(QStringLiteral("2027-03-15"));
    // The question left is drawn whole first (its pictures come): its snapshot is what fades out.
    if (fadeAt)
        settle(400);
    for (int pick : picks) {
        auto* page = shownQuestions(program);
        if (!page || !page->state().currentQuestion())
            break;
        const zanth::QuestionPtr q = page->state().currentQuestion();
        if (q->answerOptions && pick < q->answerOptions->size())
            q->selectAnswer(q->answerOptions->at(pick).get());
        page->state().nextQuestion();
    }
    if (fadeAt) {
        settleUntil([&program] {
            auto* page = shownQuestions(program);
            return page && page->questionWrapper() && page->questionWrapper()->isFading();
        });
        shownQuestions(program)->questionWrapper()->jumpTo(*fadeAt);
        settle(50);
        return program.grab();
    }
    settleUntil([&program] { return questionSettled(program); });
    return program.grab();
}

// The results at their location once shown.
QImage resultsShot(ProgramAtStand& program, const QString& location) {
    leaveQuizzes(program);
    program.router().go(location);
    program.reach(location);
    settleUntil([&program] {
        auto* page = program.find<zanth::quiz::QuizV2ResultsPage>(QStringLiteral("QuizV2ResultsPage"));
        return page && !page->state().isLoading();
    });
    settle(400);
    return program.grab();
}

// A completed test of four, three of them right or one, with points and a badge.
QByteArray scoredTest(bool passed) {
    const QByteArray answers = passed ? "[[120101], [120202], [120301, 120303], [120402]]" : "[[120102], [120201], [120302], [120402]]";
    return R"({"items": [{"id": 102, "status": "COMPLETED", "completed": true, "end": "today+14", "answers": )" + answers +
           R"(, "quiz": {"id": 12, "name": "Информационная безопасность", "type": "TEST", "minPoints": 3, "rewardPoints": 50,
             "badge": {"id": 905, "name": "Знаток", "fileInfo": {"id": 505, "filename": "expert.png", "fileType": "png", "fileStatus": "DONE"}},
             "questions": [
               {"id": 1201, "text": "Можно ли сообщать пароль коллегам?", "answerOptions": [{"id": 120101, "text": "Нет, никогда", "correct": true}, {"id": 120102, "text": "Только руководителю"}]},
               {"id": 1202, "text": "Что делать с подозрительным письмом?", "answerOptions": [{"id": 120201, "text": "Открыть вложение"}, {"id": 120202, "text": "Сообщить в службу безопасности", "correct": true}]},
               {"id": 1203, "type": "MULTIPLE_ANSWERS", "text": "Какие пароли надёжны?", "answerOptions": [{"id": 120301, "text": "Длинная фраза", "correct": true}, {"id": 120302, "text": "Дата рождения"}, {"id": 120303, "text": "Случайный набор", "correct": true}]},
               {"id": 1204, "text": "Нужно ли блокировать компьютер?", "answerOptions": [{"id": 120401, "text": "Да", "correct": true}, {"id": 120402, "text": "Нет"}]}]}}]})";
}

// One of the quiz dialogs over the list, drawn once it shows and closed again.
QImage quizDialogShot(ProgramAtStand& program, int which) {
    quizListShot(program);
    auto& registry = zanth::ServiceRegistry::instance();
    zanth::KitContext& kit = registry.get<zanth::KitContext>();
    zanth::ZanthModals& modals = registry.get<zanth::ZanthModals>();
    namespace d = zanth::quiz::QuizV2ModalsDialogs;
    zanth::spawn(&program.router(), [&kit, &modals, which]() -> QCoro::Task<void> {
        const QString lines = QStringLiteral(" \n Заработано 50 плюшек \n Заработан бейдж \"Знаток\"");
        if (which == 0) {
            auto showing = d::showQuizCompletedDialog(kit, modals);
            co_await std::move(showing);
        } else if (which == 1) {
            auto showing = d::showQuizThankYouDialog(kit, modals, QStringLiteral("Ваш голос очень важен для нас!") + lines);
            co_await std::move(showing);
        } else if (which == 2) {
            auto showing = d::showTestThankYouDialog(kit, modals, QStringLiteral("Вы ответили 3/4") + lines, [] {});
            co_await std::move(showing);
        } else {
            auto showing = d::showQuizNotPassedDialog(kit, modals, [] {});
            co_await std::move(showing);
        }
    }, "the quiz dialog's shot");
    settleUntil([&program] { return program.find<QWidget>(QStringLiteral("ZanthAlertDialog")) != nullptr; });
    settle(600);
    QImage shot = program.grab();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    settleUntil([&program] { return program.find<QWidget>(QStringLiteral("ZanthAlertDialog")) == nullptr; }, 4000);
    return shot;
}

} // namespace

void addQuizShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("quizzes"), QStringLiteral("Опросы/тестирования"), kWide, [&env](QSize size) {
                      return quizListShot(quizAtStand(env, size));
                  }});
    shots.append({QStringLiteral("quizzes_tests"), QStringLiteral("Опросы: тестирования"), kWide, [&env](QSize size) {
                      return quizListShot(quizAtStand(env, size), QStringLiteral("/services/quiz?filter=tests"));
                  }});
    shots.append({QStringLiteral("quizzes_scrolled"), QStringLiteral("Опросы: вторая страница"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = quizAtStand(env, size);
                      quizListShot(program);
                      QuizzesV2Page* page = shownQuizList(program);
                      if (!page)
                          return program.grab();
                      page->list()->scrollToRow(page->state().model().rowCount() - 1);
                      // The last tile built asks for the rest.
                      settleUntil([page] {
                          return !page->state().isLoading() && !page->state().isCanLoadMore();
                      });
                      page->list()->scrollToRow(page->state().model().rowCount() - 1);
                      settle(300);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("quizzes_loading"), QStringLiteral("Опросы загружаются"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = quizAtStand(env, size);
                      quizListDelay(program, 4000);
                      leaveQuizzes(program);
                      program.router().go(QStringLiteral("/services/quiz"));
                      program.reach(QStringLiteral("/services/quiz"));
                      settleUntil([&program] {
                          QuizzesV2Page* page = shownQuizList(program);
                          return page && page->state().isLoading();
                      });
                      settle(300);
                      QImage shot = program.grab();
                      program.stand().control("POST", QStringLiteral("/_stand/release"));
                      quizListDelay(program, 0);
                      settleUntil([&program] {
                          QuizzesV2Page* page = shownQuizList(program);
                          return page && !page->state().isLoading();
                      }, 8000);
                      return shot;
                  }});
    shots.append({QStringLiteral("quizzes_empty"), QStringLiteral("Опросов не найдено"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = quizAtStand(env, size);
                      program.stand().control("PUT", QStringLiteral("/_stand/quiz/items/ivan.petrov"), R"({"items": []})");
                      QImage shot = quizListShot(program);
                      quizFixtureBack(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("quizzes_failing"), QStringLiteral("Опросы: ошибка загрузки"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = quizAtStand(env, size);
                      program.stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          R"({"method": "POST", "path": "/lumo-quiz/api/v1/quiz-item/list", "status": 500, "json": {"success": false}})");
                      return quizListShot(program);
                  }});
    struct CoverShot {
        const char* name;
        const char* title;
        const char* location;
    };
    static const CoverShot covers[] = {
        {"quiz_cover_survey", "Обложка опроса", "/services/quiz/quiz-cover/11"},
        {"quiz_cover_test", "Обложка тестирования", "/services/quiz/quiz-cover/12"},
        {"quiz_cover_completed", "Обложка пройденного тестирования", "/services/quiz/quiz-item-cover/107"},
        {"quiz_cover_outdated", "Обложка завершённого тестирования", "/services/quiz/quiz-item-cover/108"},
        {"quiz_cover_expired", "Обложка тестирования с истёкшим сроком", "/services/quiz/quiz-item-cover/105"},
        {"quiz_cover_failing", "Обложка: ошибка загрузки", "/services/quiz/quiz-item-cover/999"},
    };
    for (const CoverShot& c : covers)
        shots.append({QString::fromLatin1(c.name), QString::fromUtf8(c.title), kWide, [&env, c](QSize size) {
                          return quizCoverShot(quizAtStand(env, size), QString::fromLatin1(c.location));
                      }});
    shots.append({QStringLiteral("quiz_cover_loading"), QStringLiteral("Обложка загружается"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = quizAtStand(env, size);
                      program.stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          R"({"method": "GET", "path": "/lumo-quiz/api/v1/quiz-item/101", "delayMs": 3000, "json": {"success": false}})");
                      leaveQuizzes(program);
                      program.router().go(QStringLiteral("/services/quiz/quiz-routing?id=101"));
                      program.reach(QStringLiteral("/services/quiz/quiz-routing?id=101"));
                      settleUntil([&program] {
                          auto* page = program.find<zanth::quiz::QuizV2RoutingPage>(QStringLiteral("QuizV2RoutingPage"));
                          return page && page->shows() == zanth::quiz::QuizV2RoutingPage::Shows::loading;
                      });
                      settle(300);
                      QImage shot = program.grab();
                      program.stand().control("POST", QStringLiteral("/_stand/release"));
                      settleUntil([&program] {
                          auto* page = program.find<zanth::quiz::QuizV2RoutingPage>(QStringLiteral("QuizV2RoutingPage"));
                          return page && page->shows() != zanth::quiz::QuizV2RoutingPage::Shows::loading;
                      }, 8000);
                      return shot;
                  }});
    struct QuestionShot {
        const char* name;
        const char* title;
        std::int64_t attempt;
        QList<int> picks;
    };
    static const QuestionShot questions[] = {
        {"quiz_question_single", "Вопрос с одним ответом", 101, {}},
        {"quiz_question_multiple", "Вопрос с несколькими ответами и своим вариантом", 101, {0, 0}},
        {"quiz_question_matrix5", "Шкала из пяти", 101, {0, 0, 1}},
        {"quiz_question_matrix4", "Шкала из четырёх", 104, {}},
        {"quiz_question_date", "Вопрос с датой", 101, {0, 1, 0}},
        {"quiz_question_test", "Вопрос тестирования", 102, {}},
        {"quiz_question_trial", "Пробный опрос", 103, {}},
        {"quiz_question_picture", "Вопрос тестирования с картинкой", 102, {0}},
    };
    for (const QuestionShot& q : questions)
        shots.append({QString::fromLatin1(q.name), QString::fromUtf8(q.title), kWide, [&env, q](QSize size) {
                          return questionShot(quizAtStand(env, size), q.attempt, q.picks);
                      }});
    shots.append({QStringLiteral("quiz_question_fading"), QStringLiteral("Смена вопроса на середине"), kWide,
                  [&env](QSize size) { return questionShot(quizAtStand(env, size), 101, {0}, 0.5); }});
    shots.append({QStringLiteral("quiz_results_completed"), QStringLiteral("Результаты пройденного теста"), kWide,
                  [&env](QSize size) {
                      return resultsShot(quizAtStand(env, size), QStringLiteral("/services/quiz/quiz-item-results/107"));
                  }});
    for (bool passed : {true, false})
        shots.append({passed ? QStringLiteral("quiz_results_passed") : QStringLiteral("quiz_results_not_passed"),
                      passed ? QStringLiteral("Результаты: тест пройден") : QStringLiteral("Результаты: тест не пройден"), kWide,
                      [&env, passed](QSize size) {
                          ProgramAtStand& program = quizAtStand(env, size);
                          program.stand().control("PUT", QStringLiteral("/_stand/quiz/items/ivan.petrov"), scoredTest(passed));
                          QImage shot = resultsShot(program, QStringLiteral("/services/quiz/quiz-item-results/102"));
                          quizFixtureBack(program);
                          return shot;
                      }});
    shots.append({QStringLiteral("quiz_results_failing"), QStringLiteral("Результаты: ошибка загрузки"), kWide,
                  [&env](QSize size) {
                      return resultsShot(quizAtStand(env, size), QStringLiteral("/services/quiz/quiz-item-results/999"));
                  }});
    const char* const dialogs[] = {"quiz_dialog_completed", "quiz_dialog_thank_you", "quiz_dialog_passed",
                                   "quiz_dialog_not_passed"};
    for (int i = 0; i < 4; ++i)
        shots.append({QString::fromLatin1(dialogs[i]), QStringLiteral("Опросы: окно ") + QString::number(i + 1), kWide,
                      [&env, i](QSize size) { return quizDialogShot(quizAtStand(env, size), i); }});
    shots.append({QStringLiteral("quiz_routing_failing"), QStringLiteral("Опрос по ссылке: не найден"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = quizAtStand(env, size);
                      leaveQuizzes(program);
                      const QString location = QStringLiteral("/services/quiz/quiz-routing?uuid=..%2Fx");
                      program.router().go(location);
                      settleUntil([&program] {
                          auto* page = program.find<zanth::quiz::QuizV2RoutingPage>(QStringLiteral("QuizV2RoutingPage"));
                          return page && page->shows() == zanth::quiz::QuizV2RoutingPage::Shows::failure;
                      });
                      settle(300);
                      return program.grab();
                  }});
}

const ShotsArea kQuizShotsArea(QStringLiteral("quiz"), addQuizShots);

} // namespace screens
