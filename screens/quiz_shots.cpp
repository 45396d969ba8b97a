#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/pages/quizzes_v2_page.h"
#include "zanth_quiz_v2/stores/quizzes_v2_page_state_local.h"

#include <QApplication>
#include <QByteArray>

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
}

const ShotsArea kQuizShotsArea(QStringLiteral("quiz"), addQuizShots);

} // namespace screens
