// The forms with pages of their own: the certificates' orders, the feedback and pass blocking.
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_claims/forms/pages/feedback/feedback_pages.h"
#include "zanth_claims/forms/pages/pass_block/pass_block_pages.h"
#include "zanth_claims/forms/pages/work_and_salary/work_and_salary_creation_page.h"
#include "zanth_claims/forms/stores/feedback/feedback_creation_local_state.h"
#include "zanth_claims/forms/stores/feedback/feedback_state.h"
#include "zanth_claims/forms/stores/pass_block/pass_block_state.h"
#include "zanth_claims/forms/stores/work_and_salary/work_and_salary_creation_local_state.h"
#include "zanth_claims/stores/claim_reception_points_state.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/pages/lock_screen/lock_screen_state_local.h"
#include "zanth_common/router/zanth_navigator.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <tuple>

namespace screens {

namespace {

using namespace zanth::claims;

// The paths whose replies get scripted: the points are scripted for GET, the feedback list for
// POST. A script names the method and the path together, so both have to match the request it is
// meant for.
const QString kFormsPoints = QStringLiteral("/lumo-requests/api/v1/pickuppoints/list/");
const QString kFormsList = QStringLiteral("/lumo-requests/api/v1/request/list");

// True as soon as one layer's topmost route is open and fully drawn. Opacity and scale are both
// tested, as a route at opacity 1.0 and scale 0.97 is still moving. Layers without routes are
// passed over first, because back() on an empty list is undefined.
bool formsLayerSettled(ProgramAtStand& program) {
    for (zanth::OverlayLayer* layer : program.window().findChildren<zanth::OverlayLayer*>()) {
        const auto routes = layer->routes();
        if (!routes.empty() && routes.back()->isOpen() && routes.back()->opacity() >= 1.0 && routes.back()->scale() >= 1.0)
            return true;
    }
    return false;
}

// A page on its way in or out of a visible navigator means a transition is running; hidden
// navigators don't hold the wait up. With no navigator at all the answer is true, so the waits
// below mostly pair this with a check that the expected page or text is there.
bool formsPagesStill(ProgramAtStand& program) {
    for (zanth::ZanthNavigator* navigator : program.window().findChildren<zanth::ZanthNavigator*>())
        if (navigator->isVisible() && (navigator->incomingPage() || !navigator->leavingPages().isEmpty()))
            return false;
    return true;
}

// Closes what a shot opened over the page. A layer left behind would make formsLayerSettled() true
// at once in a later wait, and would lie over later pictures of the same window.
void formsCloseLayers(ProgramAtStand& program) {
    for (zanth::OverlayLayer* layer : program.window().findChildren<zanth::OverlayLayer*>())
        for (const auto& route : layer->routes())
            route->closeNow();
    // Waits for the counts to reach zero instead of trusting that closeNow() has emptied the
    // layers on return. The layers are looked up afresh on each try, so no pointer is kept to one
    // that has gone meanwhile.
    settleUntil([&program] {
        for (zanth::OverlayLayer* layer : program.window().findChildren<zanth::OverlayLayer*>())
            if (layer->count() > 0)
                return false;
        return true;
    });
}

// The reply is a run of JSON members without outer braces, such as "status": 500, and lands after
// the path inside the object. The three texts are put in by one arg() call, so a percent mark with
// a digit inside the reply is not taken for a placeholder. Nothing is escaped, so the pieces must
// already be valid JSON.
void formsScript(ProgramAtStand& program, const QString& method, const QString& path, const QString& reply) {
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"method": "%1", "path": "%2", %3})").arg(method, path, reply).toUtf8());
}

// The code is appended as it stands, without percent-encoding, which suits codes made of capital
// letters, digits and underscores.
QString certificateLocation(const char* code) {
    return QStringLiteral("/services/self-services/work-and-salary/entry-selections/claim-creation?claim_type=") +
           QString::fromLatin1(code);
}

} // namespace

// Only fills the list; the lambdas do their work when a shot is taken. They copy the helpers at
// and certificate, and with them a reference to env, so env has to outlive the list. The shots
// work on the program env hands out, which is why many of them clean up after the picture.
void addClaimFormsShots(QList<Shot>& shots, ScreensEnv& env) {
    // Brings the program to a location: signed in first, then the width, then the route, then a
    // wait until it is reached. Only the width of the size is used. It returns a pointer, so the
    // lambdas that wait can capture it by value.
    const auto at = [&env](QSize size, const QString& location) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(location);
        program.reach(location);
        return &program;
    };
    // Opens the order form of one type and returns once it is ready to be filled. The reply for
    // the birth allowance has to be scripted before the form's route is opened, or the form's own
    // request could go out ahead of it.
    const auto certificate = [at](QSize size, const char* code) {
        // By way of the workspace: the same route with another type is a page of its own.
        ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
        // No point at the stand serves the birth allowance; its filled form gets one of its own.
        if (QByteArray(code) == "BIRTH_ALLOWANCE")
            formsScript(*program, QStringLiteral("GET"), kFormsPoints,
                        QStringLiteral(R"("json": {"success": true, "data": [{"id": 7, "namePoint": "Офис на Мира, 12",)"
                                       R"( "regionName": "Москва", "regionId": "77", "deliverySchedule": "пн–пт 10:00–17:00",)"
                                       R"( "claimType": ["BIRTH_ALLOWANCE"]}]})"));
        program->router().go(certificateLocation(code));
        program->reach(certificateLocation(code));
        // An unknown code gives an empty value, and then the condition below can't become true.
        // With a known one it tells the wanted form from a form of another type that is still in
        // the window.
        const std::optional<zanth::claims::ClaimType> type = claimTypeFromString(QString::fromLatin1(code));
        settleUntil([program, type] {
            if (!formsPagesStill(*program))
                return false;
            // Several forms can be in the window at once while pages change, so the search goes
            // through all of them. The right one is visible, of the wanted type, initialized and
            // no longer loading; a form that meets only some of these could still change under the
            // picture.
            for (auto* form : program->window().findChildren<WorkAndSalaryCreationPage*>())
                if (form->isVisible() && type && form->store().type() == *type && form->store().isInitialized() &&
                    !form->store().isLoading())
                    return true;
            return false;
        });
        return program;
    };

    // Each type filled as a user leaves it just before sending.
    const struct {
        const char* name;
        const char* code;
        const char* title;
    } types[] = {
        {"claim_form_work_book", "WORK_BOOK", "Справки: копия трудовой книжки"},
        {"claim_form_personnel_reference", "PERSONNEL_REFERENCE", "Справки: справка с места работы"},
        {"claim_form_ndfl2", "NDFL2", "Справки: 2-НДФЛ за год"},
        {"claim_form_child_care", "CHILD_CARE", "Справки: пособие по уходу за ребёнком"},
        {"claim_form_birth_allowance", "BIRTH_ALLOWANCE", "Справки: пособие при рождении"},
        {"claim_form_social_protection", "SOCIAL_PROTECTION", "Справки: для органов соцзащиты"},
    };
    for (const auto& type : types) {
        const QString code = QString::fromLatin1(type.code);
        shots.append({QString::fromLatin1(type.name), QString::fromUtf8(type.title), kWide, [certificate, code](QSize size) {
                          // The byte array made by toLatin1() lives until the end of this full
                          // expression, so the pointer holds for the whole call of certificate().
                          // That works because the lambda waiting inside captures the parsed type
                          // and not the pointer.
                          ProgramAtStand* program = certificate(size, code.toLatin1().constData());
                          WorkAndSalaryCreationPage* form = nullptr;
                          // The form is looked up again by type, as certificate() returns only the
                          // program. If none matches, the shot is taken of what the window shows,
                          // with nothing filled in.
                          for (auto* shown : program->window().findChildren<WorkAndSalaryCreationPage*>())
                              if (shown->isVisible() && claimType2Str(shown->store().type()) == code)
                                  form = shown;
                          if (!form)
                              return program->grab();
                          // The first point is taken when there is one. With an empty list the
                          // store is left without a choice, and the wait for isValid() further
                          // down may then not be met.
                          auto& points = zanth::ServiceRegistry::instance().get<ClaimReceptionPointsState>();
                          if (!points.pickupPoints().isEmpty())
                              form->store().setPickupPoint(points.pickupPoints().front());
                          // These two types also ask about a child, so they get a name and a birth
                          // date. saveKidBirthDate() takes no argument: it is called on whatever
                          // date the store holds.
                          if (code == QStringLiteral("CHILD_CARE") || code == QStringLiteral("BIRTH_ALLOWANCE")) {
                              form->store().fioController().setText(QStringLiteral("Петрова Анна Ивановна"));
                              form->store().saveKidBirthDate();
                          }
                          if (code == QStringLiteral("PERSONNEL_REFERENCE"))
                              form->store().increaseCount();
                          // The picture waits for the store to accept the form, so the page is
                          // drawn as it stands when it could be sent. The short settle after it
                          // gives the widgets time to follow the store.
                          settleUntil([form] { return form->store().isValid(); });
                          settle(200);
                          return program->grab();
                      }});
    }
    shots.append({QStringLiteral("claim_form_certificate_skeleton"), QStringLiteral("Справки: форма загружается"), kWide,
                  [at](QSize size) {
                      // Here the form has to be caught before its data comes. The workspace is
                      // waited for first, then the reply for the points is held back, and only
                      // then is the form opened, so its request meets the delayed answer.
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      formsScript(*program, QStringLiteral("GET"), kFormsPoints,
                                  QStringLiteral(R"("delayMs": 3000, "json": {"success": true, "data": []})"));
                      program->router().go(certificateLocation("NDFL2"));
                      settleUntil([program] {
                          auto* form = program->find<WorkAndSalaryCreationPage>();
                          // All three must hold at once: the form exists, its page has stopped
                          // moving, and it is not yet initialized. Once the reply arrives the last
                          // one can turn false.
                          return form && formsPagesStill(*program) && !form->store().isInitialized();
                      });
                      const QImage shot = program->grab();
                      // The picture is taken by now, so the held reply may go. Its list of points
                      // is empty and leads to a layer over the form, which is waited for and
                      // closed here; otherwise it would open during a later shot.
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      settleUntil([program] { return formsLayerSettled(*program); }, 6000);
                      formsCloseLayers(*program);
                      return shot;
                  }});
    // Goes around certificate(), since that helper scripts a point for this type and waits for an
    // initialized form, and the failure would not show.
    shots.append({QStringLiteral("claim_form_points_failed"), QStringLiteral("Справки: пункты выдачи не загрузились"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      // The stand has no point for this type.
                      program->router().go(certificateLocation("BIRTH_ALLOWANCE"));
                      // The text is asked for besides the settled layer, so a different layer
                      // lying open does not count as the message.
                      settleUntil([program] {
                          return formsLayerSettled(*program) &&
                                 program->showsText(QStringLiteral("Не удалось загрузить адреса пунктов выдачи заявок"));
                      });
                      const QImage shot = program->grab();
                      formsCloseLayers(*program);
                      return shot;
                  }});
    for (const auto& [name, title, field, sheet] :
         {std::tuple{"claim_form_year_wheel", "Справки: колесо года", "ndflYearTextFieldKey", "ndflDatePickerKey"},
          std::tuple{"claim_form_birth_date_wheel", "Справки: колесо даты рождения", "dateKidBirthTextFieldKey",
                     "dateKidBirthDatePickerKey"}}) {
        // The bindings are turned into plain values that the lambda captures by copy, because it
        // runs long after the loop has moved on.
        const QString fieldName = QString::fromLatin1(field);
        const QString sheetName = QString::fromLatin1(sheet);
        // The field's name decides the form: ndflYearTextFieldKey starts with ndfl and gives
        // NDFL2, while dateKidBirthTextFieldKey gives CHILD_CARE. Capturing the bare pointer is
        // enough, as string literals last for the whole run.
        const char* code = QString::fromLatin1(field).startsWith(QStringLiteral("ndfl")) ? "NDFL2" : "CHILD_CARE";
        shots.append({QString::fromLatin1(name), QString::fromUtf8(title), kWide, [certificate, code, fieldName, sheetName](QSize size) {
                          ProgramAtStand* program = certificate(size, code);
                          auto* edit = program->waitFor<QLineEdit>(fieldName);
                          if (!edit)
                              return program->grab();
                          // The sheet is opened by a mouse click on the field, the way a user does
                          // it. The wait that follows wants both the sheet by its name and a fully
                          // drawn layer, so the wheel is not caught while it still moves.
                          QTest::mouseClick(edit, Qt::LeftButton);
                          settleUntil([program, sheetName] { return program->find<QWidget>(sheetName) && formsLayerSettled(*program); });
                          settle(200);
                          const QImage shot = program->grab();
                          formsCloseLayers(*program);
                          return shot;
                      }});
    }

    const auto feedbackList = [at](QSize size) {
        ProgramAtStand* program = at(size, QStringLiteral("/home/profile/feed-back"));
        return program;
    };
    shots.append({QStringLiteral("feedback_list"), QStringLiteral("Написать нам: обращения по статусам"), kWide,
                  [feedbackList](QSize size) {
                      ProgramAtStand* program = feedbackList(size);
                      // The text belongs to one entry of the list, so seeing it means the entries
                      // have come and been drawn, beyond the page merely being open.
                      settleUntil([program] { return program->showsText(QStringLiteral("Обращение 4521")) && formsPagesStill(*program); });
                      settle(200);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("feedback_list_loading"), QStringLiteral("Написать нам: список загружается"), kWide,
                  [at](QSize size) {
                      // Stops at the profile first: going straight to the list would send its
                      // request before the script is in place. The empty, error and loader shots
                      // below take the same way round for the same reason.
                      ProgramAtStand* program = at(size, QStringLiteral("/home/profile"));
                      formsScript(*program, QStringLiteral("POST"), kFormsList,
                                  QStringLiteral(R"("delayMs": 3000, "json": {"success": true, "total": 0, "data": []})"));
                      program->router().go(QStringLiteral("/home/profile/feed-back"));
                      settleUntil([program] {
                          auto* page = program->find<FeedbackPage>();
                          return page && page->shownState() == QStringLiteral("loading") && formsPagesStill(*program);
                      });
                      const QImage shot = program->grab();
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      auto& feedback = zanth::ServiceRegistry::instance().get<FeedbackState>();
                      // After the release the store is given time to finish. Otherwise the late,
                      // empty reply could arrive while a following shot is showing the list.
                      settleUntil([&feedback] { return !feedback.isLoading(); }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("feedback_list_empty"), QStringLiteral("Написать нам: обращений нет"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/home/profile"));
                      formsScript(*program, QStringLiteral("POST"), kFormsList,
                                  QStringLiteral(R"("json": {"success": true, "total": 0, "data": []})"));
                      program->router().go(QStringLiteral("/home/profile/feed-back"));
                      // The page is asked which state it shows, not the store, so the picture is
                      // taken once the empty view has actually replaced the loading one. The error
                      // shot waits in the same way.
                      settleUntil([program] {
                          auto* page = program->find<FeedbackPage>();
                          return page && page->shownState() == QStringLiteral("empty") && formsPagesStill(*program);
                      });
                      settle(200);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("feedback_list_error"), QStringLiteral("Написать нам: список не загрузился"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/home/profile"));
                      formsScript(*program, QStringLiteral("POST"), kFormsList,
                                  QStringLiteral(R"("status": 500, "json": {"success": false})"));
                      program->router().go(QStringLiteral("/home/profile/feed-back"));
                      settleUntil([program] {
                          auto* page = program->find<FeedbackPage>();
                          return page && page->shownState() == QStringLiteral("error") && formsPagesStill(*program);
                      });
                      settle(200);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("feedback_list_loader"), QStringLiteral("Написать нам: следующая страница грузится"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/home/profile"));
                      // Three of 23 feedbacks came; the next page is still on its way.
                      QStringList rows;
                      // The first arg() fills every %1 and the second every %2. For i = 0 that
                      // gives id 31, incident 4531 and day digit 7; for i = 2 it gives id 33,
                      // incident 4533 and day digit 5. The wait below looks for 4533, the last of
                      // the three rows.
                      for (int i = 0; i < 3; ++i)
                          rows << QStringLiteral(R"({"id": %1, "created": "2024-04-0%2T21:00:00.000Z", "statusUpdated":)"
                                                 R"( "2024-04-0%2T21:00:00.000Z", "vspNumber": "dep-it", "vspName": "Отделение №5",)"
                                                 R"( "description": "Идея номер %2", "status": "NEW", "claimType": "FEEDBACK",)"
                                                 R"( "wasReturnInWork": 0, "zetra_incident_id": "45%1", "fileInfo": [],)"
                                                 R"( "comments": [], "topic": "PROPOSAL"})")
                                      .arg(31 + i)
                                      .arg(7 - i);
                      // With three rows out of a stated 23 the list has more to ask for, which is
                      // what brings up the loader. This script has to be sent before the delayed
                      // one, as it is meant for the first page and the other for the second.
                      formsScript(*program, QStringLiteral("POST"), kFormsList,
                                  QStringLiteral(R"("json": {"success": true, "total": 23, "data": [%1]})").arg(rows.join(QLatin1Char(','))));
                      // Held back so the loader stays in view. Its total of 3 equals the rows
                      // already shown, so once it is released no further page is due.
                      formsScript(*program, QStringLiteral("POST"), kFormsList,
                                  QStringLiteral(R"("delayMs": 3000, "json": {"success": true, "total": 3, "data": []})"));
                      program->router().go(QStringLiteral("/home/profile/feed-back"));
                      settleUntil([program] {
                          // The loader and the last row are both waited for, so the picture has
                          // the first page's entries with the loader under way, and not the first
                          // load of an empty list.
                          auto* loader = program->find<QWidget>(QStringLiteral("FeedbackPage__loader"));
                          return loader && loader->isVisible() && program->showsText(QStringLiteral("Обращение 4533")) &&
                                 formsPagesStill(*program);
                      });
                      settle(200);
                      const QImage shot = program->grab();
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      auto& feedback = zanth::ServiceRegistry::instance().get<FeedbackState>();
                      settleUntil([&feedback] { return !feedback.isLoading(); }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("feedback_form"), QStringLiteral("Написать нам: новое обращение"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/home/profile/feed-back/claim-creation"));
                      // The wait includes a settled layer because the question about the kept
                      // draft opens over the form. Closing layers before it has appeared would let
                      // it come up over the picture.
                      settleUntil([program] {
                          auto* form = program->find<FeedbackCreatePage>();
                          return form && form->store().isInitialized() && formsLayerSettled(*program);
                      });
                      // The draft is kept: the form shows it filled.
                      formsCloseLayers(*program);
                      settle(200);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("feedback_form_draft"), QStringLiteral("Написать нам: найден черновик"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/home/profile/feed-back/claim-creation"));
                      settleUntil([program] {
                          return formsLayerSettled(*program) &&
                                 program->showsText(QStringLiteral("Обнаружен черновик обращения, продолжить его заполнение?"));
                      });
                      // The same question is the subject here, so the picture is taken before the
                      // layers are closed, the reverse of the shot above.
                      const QImage shot = program->grab();
                      formsCloseLayers(*program);
                      return shot;
                  }});
    // Each id picks a feedback whose state gives the page another look. The order is that of the
    // shots, so the ids do not run in sequence.
    for (const auto& [name, id, title] : {std::tuple{"feedback_detail_rejected", 142, "Обращение: проверка не пройдена"},
                                          std::tuple{"feedback_detail_closed", 141, "Обращение: закрыто с ответом"},
                                          std::tuple{"feedback_detail_in_work", 143, "Обращение: в работе"},
                                          std::tuple{"feedback_detail_draft", 146, "Обращение: черновик"},
                                          std::tuple{"feedback_detail_infected", 145, "Обращение: файлы не прошли проверку"},
                                          std::tuple{"feedback_detail_check", 144, "Обращение: идёт проверка"}}) {
        const qint64 claimId = id;
        shots.append({QString::fromLatin1(name), QString::fromUtf8(title), kWide, [feedbackList, claimId](QSize size) {
                          ProgramAtStand* program = feedbackList(size);
                          // The detail page is pushed on top of the list, so the list has to be
                          // there and at rest before the push.
                          settleUntil([program] { return program->find<FeedbackPage>() && formsPagesStill(*program); });
                          // The route is given its parameter as an object inside a QVariant, so it
                          // is opened by name with pushNamed() and not by a location as the other
                          // pages are.
                          auto pushing = program->router().pushNamed(QStringLiteral("feedback_detail_page"), {}, {},
                                                                     QVariant::fromValue(FeedbackDetailPageParam{claimId, {}}));
                          // This lambda must return a picture while the page is still open, so it
                          // can't await the push. The small coroutine takes the task by value into
                          // its own frame and throws the result away. It has no captures, so it
                          // does not lean on the lambda object, which is gone when the shot
                          // returns.
                          auto dropped = [](QCoro::Task<QVariant> task) -> QCoro::Task<void> { co_await std::move(task); };
                          auto running = dropped(std::move(pushing));
                          settleUntil([program] {
                              // Waits for the content widget and not just the page, so a page that
                              // is open but still without its feedback is not taken.
                              return program->find<QWidget>(QStringLiteral("FeedbackDetailPage__content")) && formsPagesStill(*program);
                          });
                          settle(200);
                          return program->grab();
                      }});
    }

    shots.append({QStringLiteral("pass_block_reasons"), QStringLiteral("Блокировка пропуска: причины"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services/pass-block"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Выберите причину")) && formsPagesStill(*program); });
                      settle(300);
                      return program->grab();
                  }});
    // The word is the last part of the location and also decides below whether text is typed:
    // passBlocking-lost ends in "lost" and stays without a reason, passBlocking-other gets one.
    for (const auto& [name, word, title] : {std::tuple{"pass_block_lost", "passBlocking-lost", "Блокировка: пропуск утрачен"},
                                            std::tuple{"pass_block_other", "passBlocking-other", "Блокировка: другая причина"}}) {
        const QString location = QStringLiteral("/services/self-services/pass-block/") + QString::fromLatin1(word);
        shots.append({QString::fromLatin1(name), QString::fromUtf8(title), kWide, [at, location](QSize size) {
                          ProgramAtStand* program = at(size, location);
                          settleUntil([program] {
                              auto* page = program->find<PassBlockSending>();
                              return page && page->store().isInitialized() && formsPagesStill(*program);
                          });
                          // The page is looked up again, and may be null if the wait ended without
                          // it. Then nothing is typed and the shot shows the window as it is.
                          if (auto* page = program->find<PassBlockSending>(); page && !location.endsWith(QStringLiteral("lost")))
                              page->store().reasonController().setText(QStringLiteral("Пропуск сломался и не читается"));
                          settle(200);
                          return program->grab();
                      }});
    }
    shots.append({QStringLiteral("pass_block_warning"), QStringLiteral("Блокировка: предупреждение"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services/pass-block/passBlocking-lost"));
                      // The button has to show as enabled before the click, since a click on a
                      // disabled one would not bring up the warning. An initialized store alone
                      // does not prove that the button has followed.
                      settleUntil([program] {
                          auto* page = program->find<PassBlockSending>();
                          return page && page->store().isInitialized() && page->sendButton() &&
                                 page->sendButton()->showsEnabled() && formsPagesStill(*program);
                      });
                      auto* page = program->find<PassBlockSending>();
                      // The click goes to the button's inner surface, at the centre in that
                      // surface's own coordinates, so it lands within it whatever size the layout
                      // gave it.
                      QTest::mouseClick(page->sendButton()->surface(), Qt::LeftButton, {}, page->sendButton()->surface()->rect().center());
                      settleUntil([program] { return formsLayerSettled(*program) && program->showsText(QStringLiteral("Блокировать")); });
                      const QImage shot = program->grab();
                      formsCloseLayers(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("pass_block_pin"), QStringLiteral("Блокировка: код доступа"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services/pass-block/passBlocking-lost"));
                      settleUntil([program] {
                          auto* page = program->find<PassBlockSending>();
                          return page && page->store().isInitialized() && formsPagesStill(*program);
                      });
                      // Calls the step behind the warning directly, so the code page opens without
                      // a click and without a layer to pass through. The two shots that follow
                      // start in the same way.
                      program->find<PassBlockSending>()->confirmPassBlockWithPinCode();
                      settleUntil([program] { return program->find<CheckPinPage>() && formsPagesStill(*program); });
                      settle(300);
                      const QImage shot = program->grab();
                      // The code page is a page of its own and not a layer, so closing layers
                      // would not remove it. It is popped and waited out, or a later search for
                      // CheckPinPage could find this one.
                      program->router().pop();
                      settleUntil([program] { return !program->find<CheckPinPage>() && formsPagesStill(*program); });
                      return shot;
                  }});
    shots.append({QStringLiteral("pass_block_pin_exhausted"), QStringLiteral("Блокировка: попытки ввода кода исчерпаны"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services/pass-block/passBlocking-lost"));
                      settleUntil([program] {
                          auto* page = program->find<PassBlockSending>();
                          return page && page->store().isInitialized() && formsPagesStill(*program);
                      });
                      program->find<PassBlockSending>()->confirmPassBlockWithPinCode();
                      auto* pin = program->waitFor<CheckPinPage>();
                      if (!pin)
                          return program->grab();
                      settleUntil([program] { return formsPagesStill(*program); });
                      // The settings hold the count of wrong attempts that the loop waits on and
                      // that is put back to zero at the end. Without them the shot is taken before
                      // a code is typed.
                      auto* settings = zanth::ServiceRegistry::instance().find<zanth::Settings>();
                      if (!settings)
                          return program->grab();
                      // The wrong code is cut to the length of kPin, as the dots expect that many
                      // digits: a four-digit kPin gives 2468. This works for lengths up to five,
                      // and kPin itself must not be these same digits.
                      const QString wrong = QStringLiteral("24680").left(QString::fromLatin1(ProgramAtStand::kPin).size());
                      for (int i = 1; i <= 3; ++i) {
                          // The page is looked up anew each round and the loop ends if it has
                          // gone, so keys are not sent to a widget that no longer exists.
                          auto* page = program->find<CheckPinPage>();
                          if (!page)
                              break;
                          // A wrong code stays on the dots for a second; keys typed over it are lost.
                          auto* code = page->lockScreen()->findChild<zanth::LockScreenStateLocal*>();
                          // Waits until the dots are empty before typing. If the local state isn't
                          // found there is nothing to wait for, and the null test ends the wait at
                          // once.
                          settleUntil([code] { return !code || code->baseInputCodes().isEmpty(); });
                          ProgramAtStand::typeDigits(page->lockScreen(), wrong);
                          // Each wrong code is counted once its check has come back.
                          settleUntil([settings, i] { return settings->pinChangeAttempts() >= i; });
                      }
                      // Reached after the third counted attempt. The text is checked along with
                      // the layer, so it is the message about the attempts that is shown, and the
                      // picture is taken before it is closed.
                      settleUntil([program] {
                          return formsLayerSettled(*program) &&
                                 program->showsText(QStringLiteral("Вы превысили допустимое количество попыток ввода пин-кода"));
                      });
                      const QImage shot = program->grab();
                      formsCloseLayers(*program);
                      // The count outlives the page; the shots after this one start with none.
                      settings->setPinChangeAttempts(0);
                      return shot;
                  }});
    shots.append({QStringLiteral("pass_block_refused"), QStringLiteral("Блокировка: заявка не принята"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services/pass-block/passBlocking-lost"));
                      settleUntil([program] {
                          auto* page = program->find<PassBlockSending>();
                          return page && page->store().isInitialized() && formsPagesStill(*program);
                      });
                      // Scripted before the code is asked for, since the request goes out soon
                      // after a right code. The path is the one for sending a request, without the
                      // list part that kFormsList has.
                      formsScript(*program, QStringLiteral("POST"), QStringLiteral("/lumo-requests/api/v1/request"),
                                  QStringLiteral(R"("status": 500, "json": {"success": false})"));
                      program->find<PassBlockSending>()->confirmPassBlockWithPinCode();
                      auto* pin = program->waitFor<CheckPinPage>();
                      if (!pin)
                          return program->grab();
                      // The digits are typed only once the code page has finished sliding in. The
                      // right code is used here, so the check passes and the refusal comes from
                      // the scripted status 500, not from the code.
                      settleUntil([program] { return formsPagesStill(*program); });
                      ProgramAtStand::typeDigits(pin->lockScreen(), QString::fromLatin1(ProgramAtStand::kPin));
                      settleUntil([program] {
                          return formsLayerSettled(*program) && program->showsText(QStringLiteral("Заявка не принята"));
                      });
                      const QImage shot = program->grab();
                      formsCloseLayers(*program);
                      return shot;
                  }});
}

// Built during static initialisation; addClaimFormsShots is handed over as a function and not
// called on this line.
const ShotsArea kClaimFormsShotsArea(QStringLiteral("claim_forms"), addClaimFormsShots);

} // namespace screens
