/*
 * Builds the pictures of the education pages: the main page loaded, loading, failed and as the
 * marketplace account sees it, then its contacts, the training collections and a training's
 * detail. The helpers share one path: sign in and set the width, go to a route, wait until the
 * page or its state is ready, then grab. Shots of a special state first change the stand's
 * content, its reply delay or the user in the settings, and undo the change once the picture is
 * taken. TrainingState lives in the ServiceRegistry and is shared by the shots, so each one starts
 * from the type and list the last one left there.
 */
#include "program_at_stand.h"
#include "screens_paths.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_education/pages/education_pages.h"
#include "zanth_education/stores/training_state.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QVariant>

#include <boost/json.hpp>

#include <stdexcept>

namespace screens {

namespace {

using zanth::education::TrainingState;

TrainingState& educationTrainings() { return zanth::ServiceRegistry::instance().get<TrainingState>(); }

// Null while no visible T exists, which is what lets the waits poll with it. Hidden instances do
// not count, so a page that is built but not yet shown is still waited for.
template <typename T> T* shownOnEducation() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// The stand's items of a content type back from their fixture, for the shots after one that
// emptied them: the good deeds' requests are the same "needHelp" items.
void restoreContent(ProgramAtStand& program, const QString& type) {
    // The fixtures lie in a content directory beside the one that holds the showcase world's file:
    // for /a/world/x.json and "needHelp" the path is /a/world/../content/needHelp.json. The same
    // type also ends the stand's route below, so it has to match both.
    QFile fixture(QFileInfo(QString::fromUtf8(screens_paths::showcaseWorld()))
                      .dir()
                      .filePath(QStringLiteral("../content/%1.json").arg(type)));
    // Going on without the fixture would leave the stand empty, and later shots would quietly
    // picture the wrong state.
    if (!fixture.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot restore the stand's content from " + fixture.fileName()).toStdString());
    program.stand().control("PUT", QStringLiteral("/_stand/content/") + type, fixture.readAll());
}

// Only the width of size is used. Some shots call this directly and again through a helper, so its
// steps have to bear repeating.
ProgramAtStand& educationAtStand(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    return program;
}

// 0 also lets the replies held so far go.
void delayContent(ProgramAtStand& program, int ms) {
    // For 4000 the body is {"ms": 4000}. The delay stays on the stand until it is set again, so a
    // shot that raises it has to end with a call for 0.
    program.stand().control("PUT", QStringLiteral("/_stand/content/delay"),
                            QByteArray("{\"ms\": ") + QByteArray::number(ms) + "}");
    if (ms == 0)
        program.stand().control("POST", QStringLiteral("/_stand/release"));
}

// The education page once its item is shown (or its failure).
QImage educationPageShot(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = educationAtStand(env, size);
    zanth::nav::goToForHomiesEducationPage(program.router());
    program.reach(QStringLiteral("/services/for-homies-education-page"));
    settleUntil([] {
        auto* page = shownOnEducation<zanth::education::ForHomiesEducationPage>();
        // Not loading is no proof by itself, as it can also hold before anything has been drawn.
        // The column or an error text shows that the load has really ended, and accepting the
        // error lets the failure shot use this wait too.
        return page && !page->state().isLoading() &&
               (page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__column")) ||
                !page->state().error().isEmpty());
    });
    settle(300);
    return program.grab();
}

// The scroll range is known only once the content is laid out, so this comes after
// educationPageShot has waited. Every visible scroll area in the page is moved; one whose content
// fits has nowhere to go and stays put. With no page shown nothing happens.
void scrollEducationPageToEnd() {
    if (auto* page = shownOnEducation<zanth::education::ForHomiesEducationPage>())
        for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>())
            if (area->isVisible())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

// A collection of the type, its first page in.
QImage collectionShot(ScreensEnv& env, QSize size, zanth::CmsContentType type) {
    ProgramAtStand& program = educationAtStand(env, size);
    // The type travels as the route's extra value, not in the path, so the path to reach is the
    // same for every type.
    program.router().goNamed(QStringLiteral("training_collection_page"), {}, {}, QVariant::fromValue(type));
    program.reach(QStringLiteral("/services/training_collection"));
    settleUntil([] { return !educationTrainings().isLoading(); });
    settle(300);
    return program.grab();
}

// An invalid QVariant is allowed and opens the page with no training. The wait therefore asks only
// for the page to be visible, not for any content in it.
QImage detailShot(ScreensEnv& env, QSize size, const QVariant& training) {
    ProgramAtStand& program = educationAtStand(env, size);
    program.router().goNamed(QStringLiteral("training_detail_page"), {}, {}, training);
    program.reach(QStringLiteral("/services/training_collection/training_detail"));
    settleUntil([] { return shownOnEducation<zanth::education::TrainingDetailPage>() != nullptr; });
    settle(300);
    return program.grab();
}

// What heldTraining asks of the dates: any takes the first training as it is, both takes the first
// that has a creation and an expiry date, none takes the first with its dates removed.
enum class Dates { any, both, none };

// The first held training of the type, loaded first when none is held.
std::optional<zanth::education::CmsTraining> heldTraining(ScreensEnv& env, QSize size, zanth::CmsContentType type,
                                                         Dates dates) {
    ProgramAtStand& program = educationAtStand(env, size);
    TrainingState& state = educationTrainings();
    // The fetch is started on every call, even when the state already holds trainings of this
    // type.
    zanth::spawn(&program.router(), state.fetchCourses(type), "the shot's trainings");
    // The type is checked because the shared state may still hold another type's list from an
    // earlier shot. The list must also have an item, so a type with none never meets this
    // condition.
    settleUntil([&state, type] { return !state.isLoading() && state.currentType() == type && !state.trainings().isEmpty(); });
    // For Dates::none neither test can pass, so the loop runs through and the block after it
    // answers.
    for (const auto& t : state.trainings())
        if (dates == Dates::any || (dates == Dates::both && t.createdAtString() && t.expiredDateString()))
            return t;
    if (dates == Dates::none && !state.trainings().isEmpty()) {
        // A training as the service sends it without its dates.
        zanth::education::CmsTraining bare = state.trainings().front();
        // Only the local copy loses its dates; the training held in the state keeps them for later
        // shots.
        bare.createdAt.reset();
        bare.expiratedAt.reset();
        return bare;
    }
    // Reached when the list is empty, or when both dates were asked for and no training has them.
    // The callers turn this into an invalid QVariant, so the detail page then opens without a
    // training.
    return std::nullopt;
}

} // namespace

void addEducationShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("education_page"), QStringLiteral("Обучение"), kWide,
                  [&env](QSize size) { return educationPageShot(env, size); }});
    shots.append({QStringLiteral("education_page_tiles"), QStringLiteral("Обучение: программы и университет"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      // Called to open the page and wait for it; the picture it returns is
                      // dropped, and the one that counts is grabbed after scrolling.
                      educationPageShot(env, size);
                      scrollEducationPageToEnd();
                      settle(300);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("education_page_marketplace"),
                  QStringLiteral("Обучение: демонстрационный аккаунт маркетплейса"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      zanth::Settings& settings = program.settings();
                      // A copy, since the settings are overwritten on the next line and this value
                      // is put back after the picture.
                      const auto user = settings.user();
                      // The whole user is replaced, not just the login, so for this shot the other
                      // fields are absent. This has to happen before the page opens, as its
                      // training block depends on the account.
                      settings.setUser(boost::json::object{
                          {"userPrincipalName", (zanth::Settings::marketPlaceLogin() + "@go.lumo.test").toStdString()}});
                      educationPageShot(env, size);
                      // The training block, which differs for the account, in view.
                      scrollEducationPageToEnd();
                      settle(300);
                      QImage shot = program.grab();
                      settings.setUser(user);
                      // Leaves the page that was opened for the other account, so that the next
                      // shot does not start on it.
                      program.router().go(QStringLiteral("/home"));
                      program.reach(QStringLiteral("/home"));
                      return shot;
                  }});
    shots.append({QStringLiteral("education_page_loading"), QStringLiteral("Обучение загружается"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      // Set before navigating, because the page asks for its content when it
                      // opens. educationPageShot cannot serve here, since it waits for the loading
                      // to end.
                      delayContent(program, 4000);
                      zanth::nav::goToForHomiesEducationPage(program.router());
                      program.reach(QStringLiteral("/services/for-homies-education-page"));
                      settleUntil([] {
                          auto* page = shownOnEducation<zanth::education::ForHomiesEducationPage>();
                          return page && page->state().isLoading();
                      });
                      settle(200);
                      QImage shot = program.grab();
                      // Only after the grab: letting the replies go sooner could replace the
                      // loading state before it is pictured.
                      delayContent(program, 0);
                      // Sees the load through, so the next shot does not begin with this one still
                      // running. The bound of 6000 is longer than the 4000 delay.
                      settleUntil([] {
                          auto* page = shownOnEducation<zanth::education::ForHomiesEducationPage>();
                          return page && !page->state().isLoading();
                      }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("education_page_error"), QStringLiteral("Обучение: ошибка загрузки"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      // With no item to show, the page ends in its error state, which
                      // educationPageShot also takes as finished.
                      program.stand().control("PUT", QStringLiteral("/_stand/content/education"), "[]");
                      QImage shot = educationPageShot(env, size);
                      restoreContent(program, QStringLiteral("education"));
                      return shot;
                  }});
    shots.append({QStringLiteral("education_contacts"), QStringLiteral("Обучение: контакты"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      educationPageShot(env, size);
                      // The link is triggered directly, with no mouse event, so it need not be
                      // scrolled into view first.
                      if (auto* link = program.find<zanth::InkSurface>(QStringLiteral("ForHomiesEducationPage__contacts")))
                          link->trigger();
                      program.reach(QStringLiteral("/services/for-homies-education-page/contacts"));
                      // The route alone is not enough: the picture needs at least one contact card
                      // to exist.
                      settleUntil([&program] { return program.find<QWidget>(QStringLiteral("EducationContactCard")) != nullptr; });
                      settle(200);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("education_collection"), QStringLiteral("Внутреннее обучение"), kWide,
                  [&env](QSize size) { return collectionShot(env, size, zanth::CmsContentType::internalTraining); }});
    shots.append({QStringLiteral("education_collection_placeholder"), QStringLiteral("Обучение: список загружается"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      delayContent(program, 4000);
                      // The other type empties the list: the placeholder shows while its page loads.
                      const auto type = educationTrainings().currentType() == zanth::CmsContentType::externalTraining
                                            ? zanth::CmsContentType::internalTraining
                                            : zanth::CmsContentType::externalTraining;
                      // After externalTraining this asks for internalTraining; after any other
                      // type, needHelp included, it asks for externalTraining. Either way the type
                      // differs from the one held.
                      program.router().goNamed(QStringLiteral("training_collection_page"), {}, {},
                                               QVariant::fromValue(type));
                      program.reach(QStringLiteral("/services/training_collection"));
                      // The placeholder is visible only during the load, so this wait has to
                      // succeed while the stand still holds the reply. collectionShot would wait
                      // past it.
                      settleUntil([] {
                          auto* page = shownOnEducation<zanth::education::TrainingCollectionPage>();
                          return page && page->placeholders()->isVisible();
                      });
                      settle(200);
                      QImage shot = program.grab();
                      delayContent(program, 0);
                      // The state is shared, so a load left running would go on into the next
                      // shot.
                      settleUntil([] { return !educationTrainings().isLoading(); }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("education_collection_empty"), QStringLiteral("Обучение: предложений нет"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = educationAtStand(env, size);
                      // collectionShot waits only for the loading to end, so it also works with no
                      // items, where heldTraining would wait for one.
                      program.stand().control("PUT", QStringLiteral("/_stand/content/needHelp"), "[]");
                      QImage shot = collectionShot(env, size, zanth::CmsContentType::needHelp);
                      restoreContent(program, QStringLiteral("needHelp"));
                      return shot;
                  }});
    shots.append({QStringLiteral("education_detail_external"), QStringLiteral("Внешнее обучение: программа"), kWide,
                  [&env](QSize size) {
                      // The training is fetched and copied out before detailShot navigates, so the
                      // detail page is given its value and not a place in the state's list.
                      const auto training = heldTraining(env, size, zanth::CmsContentType::externalTraining, Dates::both);
                      return detailShot(env, size, training ? QVariant::fromValue(*training) : QVariant());
                  }});
    shots.append({QStringLiteral("education_detail_internal"), QStringLiteral("Внутреннее обучение: программа"), kWide,
                  [&env](QSize size) {
                      const auto training = heldTraining(env, size, zanth::CmsContentType::internalTraining, Dates::any);
                      return detailShot(env, size, training ? QVariant::fromValue(*training) : QVariant());
                  }});
    shots.append({QStringLiteral("education_detail_no_dates"), QStringLiteral("Обучение: программа без дат"), kWide,
                  [&env](QSize size) {
                      const auto training = heldTraining(env, size, zanth::CmsContentType::internalTraining, Dates::none);
                      return detailShot(env, size, training ? QVariant::fromValue(*training) : QVariant());
                  }});
    // The same invalid value the shots above pass when heldTraining finds nothing.
    shots.append({QStringLiteral("education_detail_none"), QStringLiteral("Обучение без программы"), kWide,
                  [&env](QSize size) { return detailShot(env, size, QVariant()); }});
}

const ShotsArea kEducationShotsArea(QStringLiteral("education"), addEducationShots);

} // namespace screens
