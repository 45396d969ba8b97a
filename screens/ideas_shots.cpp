/*
 * Draws the ideas section in its many states: the main page, the list and its filters, the
 * creation wizard, dialogs, notices, an idea's page, the estimate and the votings. addIdeasShots()
 * only records the shots; each one, when drawn, starts from workspace(), goes on to its page,
 * waits for the content and grabs the window. Many states are set directly on the stores, which
 * are shared through the service registry. That is why many shots put a store, a sheet or the
 * chosen tab back after the grab and before returning.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_ideas/pages/idea_creation_page.h"
#include "zanth_ideas/pages/idea_detail_page.h"
#include "zanth_ideas/pages/idea_estimate_page.h"
#include "zanth_ideas/pages/your_ideas_vote_pages.h"
#include "zanth_ideas/stores/idea_estimate_page_state.h"
#include "zanth_ideas/stores/your_ideas_vote_state.h"
#include "zanth_ideas/ui/vote_card.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_ideas/pages/your_idea_notifications_page.h"
#include "zanth_ideas/pages/your_ideas_faq_page.h"
#include "zanth_ideas/pages/your_ideas_filtered_page.h"
#include "zanth_ideas/pages/your_ideas_main_page.h"
#include "zanth_ideas/stores/your_ideas_filter_local_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ideas_module.h"
#include "zanth_ideas/ui/your_ideas_filter_sheet.h"

#include <QApplication>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace screens {

namespace {

using zanth::ideas::YourIdeasFilteredState;
using zanth::ideas::YourIdeasState;

// Looked up anew on each call, which lets the waits below use it from lambdas that capture
// nothing.
YourIdeasState& ideas() { return zanth::ServiceRegistry::instance().get<YourIdeasState>(); }
YourIdeasFilteredState& list() { return ideas().filteredState(); }

// The first visible T below any top-level window, so dialogs and sheets are found wherever they
// are parented. A parentless T that is itself a window is not found, and null means none is on
// screen at this moment.
template <typename T> T* shown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// The workspace on its main tab, the stories loaded.
ProgramAtStand* workspace(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToYourIdeasWorkspace(program.router());
    program.reach(QStringLiteral("/services/your-ideas"));
    // Later steps rely on the stories being there: the loading and error shots clear them on
    // purpose, and must not have a first load still under way.
    settleUntil([] { return !ideas().successIdeasState().ideas().isEmpty(); });
    return &program;
}

// The list tab on the filter given, its first page loaded.
ProgramAtStand* listOf(ScreensEnv& env, QSize size, const zanth::ideas::YourIdeaFilter& filter) {
    ProgramAtStand* program = workspace(env, size);
    // A custom filter left from an earlier shot is taken off before the wanted one is set, so each
    // list starts from the same filters.
    list().removeCustomFilter();
    ideas().handleTabIndexChanging(1);
    list().changeFilter(filter);
    // Both halves are needed: a count can be known while another load is running, and a list that
    // has not begun to load is not loading either.
    settleUntil([] { return list().totalCount().has_value() && !list().isLoading(); });
    settle(300);
    return program;
}

void closeSheet(ProgramAtStand& program) {
    // Escape goes to the widget with the focus, as a real key press would, and to the main window
    // when nothing has it. The settle after it gives the closing time to end before the next step.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    settle(400);
}

using zanth::ideas::IdeaCreationPage;
using zanth::ideas::IdeaCreateOrEditState;
using zanth::ideas::YourIdeasDialogs;

// The wizard opened from the workspace on the idea given (none: a new one, which meets the
// user's draft and its question first; the question is closed, keeping the draft).
IdeaCreationPage* wizard(ProgramAtStand& program, const zanth::ideas::IdeaPtr& idea = nullptr) {
    zanth::ideas::goToCreateEditIdeaPage(program.router(), idea);
    program.reach(QStringLiteral("/services/your-ideas/create"));
    IdeaCreationPage* page = nullptr;
    // The page is looked up again on every check and kept in `page` by the assignment inside the
    // condition. If it never appears, the wait runs out and `page` is left null.
    settleUntil([&page] { return (page = shown<IdeaCreationPage>()) && !page->store().network().isLoading(); });
    if (!idea) {
        // Only a new idea meets the draft's question, so a call with an idea skips this. The wait
        // has its own bound of 3000 ms instead of the default one.
        settleUntil([] { return shown<zanth::ZanthAlertDialog>() != nullptr; }, 3000);
        closeSheet(program);
    }
    settle(300);
    return page;
}

// A new idea's wizard on its first step, the found draft left aside.
IdeaCreationPage* freshWizard(ProgramAtStand& program) {
    IdeaCreationPage* page = wizard(program);
    // wizard() has closed the draft's question by now, so the reset acts on a wizard with no
    // dialog over it. Without it the form would still hold the draft's values.
    page->store().reset();
    settle(200);
    return page;
}

// Looks the name up among the categories the store holds now, so they must be loaded first. The
// match is exact, and a name not found leaves the choice as it was.
void chooseCategory(IdeaCreationPage* page, const QString& name) {
    for (const zanth::ideas::IdeaCategory& c : page->store().categories())
        if (c.name == name)
            page->store().setCategory(c);
    settle(300);
}

// The form filled: a leaf category, the title, the description.
IdeaCreationPage* filledForm(ProgramAtStand& program) {
    IdeaCreationPage* page = freshWizard(program);
    // The type is set first, and the wait that follows is for the categories: chooseCategory()
    // would find nothing in an empty list. The texts are put straight into the field states, with
    // no key events.
    page->store().setType(zanth::ideas::IdeaType::globalIdea);
    settleUntil([page] { return !page->store().categories().isEmpty(); });
    chooseCategory(page, QStringLiteral("Парковка"));
    page->store().titleState().setControllerText(QStringLiteral("Зарядные станции для самокатов"));
    page->store().descriptionState().setControllerText(
        QStringLiteral("Поставить зарядные станции у велопарковки, чтобы сотрудники приезжали на самокатах."));
    settle(200);
    return page;
}

// Moves the page down by `by` from where it stands, not to a fixed place, and grabs it. With no
// scroll view the picture is simply taken unscrolled.
QImage scrolledDown(ProgramAtStand& program, IdeaCreationPage* page, int by) {
    if (auto* view = page->wrapper()->scrollView())
        view->setOffset(view->offset() + by);
    settle(300);
    return program.grab();
}

// What the dialogs need to open outside their page: the kit, the modals and a callback for the
// user's name. The name is fixed here, so the pictures don't depend on who is signed in.
zanth::ideas::YourIdeasDialogsContext dialogsContext() {
    auto& registry = zanth::ServiceRegistry::instance();
    return {&registry.get<zanth::KitContext>(), registry.find<zanth::ZanthModals>(), [] { return QStringLiteral("Иван"); }};
}

// The dialog over the wizard, drawn, then closed.
QImage dialogShot(ProgramAtStand& program, zanth::ZanthAlertDialog::Settings settings) {
    // The form is filled before the dialog opens, so every dialog is drawn over the same
    // background.
    IdeaCreationPage* page = filledForm(program);
    // The question is spawned and not waited for here: it ends only when the dialog is answered,
    // and the grab has to happen while it is open. closeSheet() below then gives the answer with
    // Escape. The lambda is mutable so that `settings` can really be moved on into ask().
    zanth::spawn(page, [settings = std::move(settings)]() mutable -> QCoro::Task<void> {
        auto asking = YourIdeasDialogs::ask(dialogsContext(), std::move(settings));
        co_await std::move(asking);
    }, "the shots' dialog");
    settle(500);
    QImage shot = program.grab();
    closeSheet(program);
    return shot;
}

// The same course as dialogShot(), but for a popup whose content is a widget. `content` is a
// function, not a ready widget, so the widget is built only when the shot is drawn and with the
// registry's kit.
QImage popupShot(ProgramAtStand& program, QWidget* (*content)(zanth::KitContext&)) {
    IdeaCreationPage* page = filledForm(program);
    auto& kit = zanth::ServiceRegistry::instance().get<zanth::KitContext>();
    zanth::spawn(page, YourIdeasDialogs::popupInformation(dialogsContext(), content(kit)), "the shots' popup");
    settle(600);
    QImage shot = program.grab();
    closeSheet(program);
    return shot;
}

// The content for the popup about entered figures: 2 a day at a price of 50, that is 100 a day.
// These are the resource figures the economy shot types into the form. The other fields of the
// effect keep their defaults.
QWidget* enteredFigures(zanth::KitContext& kit) {
    zanth::ideas::IdeaEconomicEffect effect;
    effect.resourceName = QStringLiteral("Бумага А4");
    effect.consumptionPerDay = 2;
    effect.consumptionPrice = 50;
    return YourIdeasDialogs::effectInformation(kit, effect, false);
}

} // namespace

// Records the shots and draws none of them. The lambdas run later and hold `env` by reference, so
// it must outlive the list they are put in.
void addIdeasShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("ideas_main"), QStringLiteral("Идеи: главная, истории успеха"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = workspace(env, size);
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("ideas_main_loading"), QStringLiteral("Идеи: главная, истории загружаются"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = workspace(env, size);
                      // workspace() has just waited for the stories, so they are dropped first.
                      // The loading flag is then set by hand with no request behind it, which
                      // holds the state still for as long as the grab takes.
                      ideas().successIdeasState().reset();
                      ideas().successIdeasState().setLoading(true);
                      settle(300);
                      QImage shot = program->grab();
                      ideas().successIdeasState().setLoading(false);
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_main_error"), QStringLiteral("Идеи: главная, истории не загрузились"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = workspace(env, size);
                      ideas().successIdeasState().reset();
                      ideas().successIdeasState().setError(QStringLiteral("Не удалось загрузить истории успеха"));
                      settle(300);
                      QImage shot = program->grab();
                      // The stories were cleared for this picture, and workspace() waits for them
                      // at the start of each shot. They are loaded again here, after the grab, so
                      // the next shot finds them.
                      zanth::spawn(&ideas(), ideas().successIdeasState().refresh(), "the shots' stories");
                      settleUntil([] { return !ideas().successIdeasState().ideas().isEmpty(); });
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_list_mine"), QStringLiteral("Идеи: мои идеи, все статусы"), kWide, [&env](QSize size) {
                      return listOf(env, size, YourIdeasFilteredState::myIdeasPreset())->grab();
                  }});
    shots.append({QStringLiteral("ideas_list_all"), QStringLiteral("Идеи: все идеи"), kWide, [&env](QSize size) {
                      return listOf(env, size, YourIdeasFilteredState::allIdeasPreset())->grab();
                  }});
    shots.append({QStringLiteral("ideas_list_loading"), QStringLiteral("Идеи: список загружается"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      // The loaded rows are dropped and the flag raised by hand, as no real
                      // request would stay on its way long enough to be drawn. The refresh after
                      // the grab replaces the emptied list with a real one.
                      list().reset();
                      list().setLoading(true);
                      settle(300);
                      QImage shot = program->grab();
                      zanth::spawn(&list(), list().refresh(), "the shots' list");
                      settleUntil([] { return list().totalCount().has_value() && !list().isLoading(); });
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_list_retry"), QStringLiteral("Идеи: список не загрузился"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      // The stand is told to fail only after listOf() has loaded its list, so that
                      // the one failure falls on the load started by the next line and isn't used
                      // up earlier.
                      program->stand().control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
                      // listOf() set the preset for all ideas, so this is a real change of filter,
                      // and the list loads its first page again.
                      list().changeFilter(YourIdeasFilteredState::myIdeasPreset());
                      settleUntil([] { return list().isFirstLoadingError(); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("ideas_list_empty"), QStringLiteral("Идеи: ничего не найдено"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      list().searchController().setText(QStringLiteral("нет такой идеи"));
                      zanth::spawn(&list(), list().search(), "the shots' search");
                      // The count is optional, and an unknown count is not equal to 0. The wait
                      // therefore ends on an answer that found nothing, not on a search still
                      // running.
                      settleUntil([] { return list().totalCount() == 0; });
                      settle(300);
                      QImage shot = program->grab();
                      // The search text would go on narrowing the list in later shots, so it is
                      // cleared here. In the wait below value_or(0) makes an unknown count read as
                      // not loaded yet.
                      zanth::spawn(&list(), list().clearSearch(), "the shots' search");
                      settleUntil([] { return list().totalCount().value_or(0) > 0; });
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_list_custom"), QStringLiteral("Идеи: свой фильтр первой вкладкой"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      zanth::ideas::YourIdeaFilter custom;
                      custom.isCustom = true;
                      custom.dateRange = zanth::ideas::YourIdeasDateRangeType::forMonth;
                      list().setCustomFilter(custom);
                      settleUntil([] { return list().totalCount().has_value() && !list().isLoading(); });
                      settle(300);
                      QImage shot = program->grab();
                      // The filter would stay as an extra first tab. listOf() removes it too, but
                      // shots that don't go through listOf() would still meet it.
                      list().removeCustomFilter();
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_filter_sheet"), QStringLiteral("Идеи: фильтры, выбраны значения"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      shown<zanth::ideas::YourIdeasFilteredPage>()->openFilter();
                      // The sheet can be up before its fields have come, and the lines below take
                      // the first field by index, so both are waited for.
                      settleUntil([] {
                          auto* sheet = shown<zanth::ideas::YourIdeasFilterSheet>();
                          return sheet && !sheet->store().fields().isEmpty();
                      });
                      auto& store = shown<zanth::ideas::YourIdeasFilterSheet>()->store();
                      store.setDateRangeType(zanth::ideas::YourIdeasDateRangeType::forWeek);
                      // `field` is a copy, so selecting the first value can't change what the
                      // second selection is given. Items 1 and 2 are the second and third values,
                      // which means the field must offer at least three.
                      const auto field = store.fields().at(0);
                      store.selectItemForField(field, field.items.at(1));
                      store.selectItemForField(field, field.items.at(2));
                      settle(500);
                      QImage shot = program->grab();
                      closeSheet(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_filter_sheet_loading"), QStringLiteral("Идеи: фильтры загружаются"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      shown<zanth::ideas::YourIdeasFilteredPage>()->openFilter();
                      // Only the sheet is waited for, not its fields: the picture is of the time
                      // before they are there.
                      settleUntil([] { return shown<zanth::ideas::YourIdeasFilterSheet>() != nullptr; });
                      shown<zanth::ideas::YourIdeasFilterSheet>()->store().setLoading(true);
                      settle(500);
                      QImage shot = program->grab();
                      closeSheet(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_filter_sheet_error"), QStringLiteral("Идеи: фильтры не загрузились"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      shown<zanth::ideas::YourIdeasFilteredPage>()->openFilter();
                      settleUntil([] { return shown<zanth::ideas::YourIdeasFilterSheet>() != nullptr; });
                      auto& store = shown<zanth::ideas::YourIdeasFilterSheet>()->store();
                      // The sheet's own load must be over before the error is set. If it ended
                      // later, its result could take the place of the error before the grab.
                      settleUntil([&store] { return !store.isLoading(); });
                      store.setError(QStringLiteral("Не загрузить допустимые фильтры"));
                      settle(500);
                      QImage shot = program->grab();
                      closeSheet(*program);
                      return shot;
                  }});
    // Shortens the shots that start on the workspace's main tab: `draw` gets the program already
    // there. It is captured by copy, since the parameter is gone when the shot is drawn, while
    // `shots` is used only during this call. Names and labels are plain UTF-8 literals and are
    // converted here.
    const auto step = [&shots, &env](const char* name, const char* label, std::function<QImage(ProgramAtStand&)> draw) {
        shots.append({QString::fromUtf8(name), QString::fromUtf8(label), kWide, [&env, draw](QSize size) {
                          return draw(*workspace(env, size));
                      }});
    };
    step("ideas_wizard_draft_found", "Мастер идеи: найден черновик", [](ProgramAtStand& program) {
        // The wizard is opened by hand and not through wizard(), because that helper closes the
        // very question this picture shows. The question is closed after the grab.
        zanth::ideas::goToCreateEditIdeaPage(program.router());
        program.reach(QStringLiteral("/services/your-ideas/create"));
        settleUntil([] { return shown<zanth::ZanthAlertDialog>() != nullptr; });
        settle(1200);
        QImage shot = program.grab();
        closeSheet(program);
        return shot;
    });
    step("ideas_wizard_draft", "Мастер идеи: черновик на форме", [](ProgramAtStand& program) {
        // Here wizard() does all the work: it closes the question and keeps the draft, so the form
        // comes up filled from it.
        wizard(program);
        return program.grab();
    });
    step("ideas_wizard_scope", "Мастер идеи: к чему относится идея", [](ProgramAtStand& program) {
        freshWizard(program);
        return program.grab();
    });
    step("ideas_wizard_categories_loading", "Мастер идеи: категории загружаются", [](ProgramAtStand& program) {
        IdeaCreationPage* page = freshWizard(program);
        page->store().setType(zanth::ideas::IdeaType::globalIdea);
        // The real categories are let in first. A load still on its way could otherwise end during
        // the settle and take away the loading state set by hand below.
        settleUntil([page] { return !page->store().categories().isEmpty(); });
        page->store().goToSelectCategory();
        page->store().categoriesNetworkState().setLoading(true);
        settle(300);
        QImage shot = program.grab();
        page->store().categoriesNetworkState().setLoading(false);
        return shot;
    });
    step("ideas_wizard_categories_failed", "Мастер идеи: категории не загрузились", [](ProgramAtStand& program) {
        IdeaCreationPage* page = freshWizard(program);
        page->store().setType(zanth::ideas::IdeaType::globalIdea);
        settleUntil([page] { return !page->store().categories().isEmpty(); });
        page->store().categoriesNetworkState().setError(QStringLiteral("Не удалось загрузить категории"));
        page->store().categoriesNetworkState().setLoading(true);
        settle(300);
        return program.grab();
    });
    step("ideas_wizard_categories", "Мастер идеи: категории верхнего уровня", [](ProgramAtStand& program) {
        IdeaCreationPage* page = freshWizard(program);
        page->store().setType(zanth::ideas::IdeaType::regionIdea);
        settleUntil([page] { return !page->store().categories().isEmpty(); });
        settle(300);
        return program.grab();
    });
    step("ideas_wizard_children", "Мастер идеи: подкатегории и «Далее»", [](ProgramAtStand& program) {
        IdeaCreationPage* page = freshWizard(program);
        page->store().setType(zanth::ideas::IdeaType::regionIdea);
        settleUntil([page] { return !page->store().categories().isEmpty(); });
        // This category, unlike the one filledForm() picks, is chosen for the subcategories it
        // opens. The picture is of the same step as the previous shot, one level down.
        chooseCategory(page, QStringLiteral("Офис и рабочие места"));
        return program.grab();
    });
    step("ideas_wizard_form_empty", "Мастер идеи: пустая форма", [](ProgramAtStand& program) {
        IdeaCreationPage* page = filledForm(program);
        // The form is filled and then emptied, not left untouched: the category stays chosen, so
        // the wizard is on the form and only the two texts are blank.
        page->store().titleState().setControllerText(QString());
        page->store().descriptionState().setControllerText(QString());
        settle(300);
        return program.grab();
    });
    step("ideas_wizard_form_long_title", "Мастер идеи: название 101/100", [](ProgramAtStand& program) {
        IdeaCreationPage* page = filledForm(program);
        // 101 times the Cyrillic small letter а, one more than the 100 the counter allows, so the
        // field is drawn just past its limit.
        page->store().titleState().setControllerText(QString(101, QChar(0x0430)));
        settle(300);
        return program.grab();
    });
    step("ideas_wizard_quality", "Мастер идеи: качественный эффект", [](ProgramAtStand& program) {
        IdeaCreationPage* page = filledForm(program);
        auto& effect = page->store().effectState();
        // The option is asked from the state by its type, so the choice doesn't depend on the
        // order in which the options are shown.
        effect.setEffectOption(effect.optionOf(zanth::ideas::IdeaEffectType::quality));
        effect.expectedEffectState().setControllerText(QStringLiteral("Сотрудники чаще приезжают без машин"));
        settle(300);
        return scrolledDown(program, page, 400);
    });
    step("ideas_wizard_economy", "Мастер идеи: экономия времени и ресурса", [](ProgramAtStand& program) {
        IdeaCreationPage* page = filledForm(program);
        auto& effect = page->store().effectState();
        effect.setEffectOption(effect.optionOf(zanth::ideas::IdeaEffectType::economy));
        // Both switches are turned on and settled before the figures are entered, so the fields
        // they open are laid out by then. The figures give round sums to check by eye: 10
        // operations at 3 each make 30 a day, and 2 pieces at 50 make 100.
        effect.setTimeEconomyEffect(true);
        effect.setResourceEconomyEffect(true);
        settle(200);
        effect.operationsPerDayState().setControllerText(QStringLiteral("10"));
        effect.timePerOperationState().setControllerText(QStringLiteral("3"));
        effect.resourceNameState().setControllerText(QStringLiteral("Бумага А4"));
        effect.consumptionPerDayState().setControllerText(QStringLiteral("2"));
        effect.consumptionPriceState().setControllerText(QStringLiteral("50"));
        settle(300);
        return scrolledDown(program, page, 700);
    });
    step("ideas_wizard_files", "Мастер идеи: файлы", [](ProgramAtStand& program) {
        IdeaCreationPage* page = filledForm(program);
        auto& effect = page->store().effectState();
        // An effect is chosen and described first, so the files step is entered with a form that
        // has a value in each part. The step itself is reached through the store, not by a click.
        effect.setEffectOption(effect.optionOf(zanth::ideas::IdeaEffectType::quality));
        effect.expectedEffectState().setControllerText(QStringLiteral("Меньше машин у входа"));
        page->store().goToAppendFiles();
        settle(300);
        return program.grab();
    });
    step("ideas_wizard_edit", "Мастер идеи: редактирование с комментарием", [](ProgramAtStand& program) {
        // The idea is built here and not fetched, so the picture doesn't depend on the ideas the
        // stand holds. Being non-null it opens the wizard for editing, and wizard() then doesn't
        // wait for the draft's question.
        auto idea = std::make_shared<zanth::ideas::Idea>();
        idea->id = 7;
        idea->name = QStringLiteral("Шкафчики для личных вещей");
        idea->description = QStringLiteral("Шкафчики для личных вещей у входа в каждый офис.");
        idea->rawStatus = zanth::ideas::IdeaStatus::registered;
        idea->expectedEffect = QStringLiteral("Сотрудники тратят меньше времени");
        idea->category = zanth::ideas::IdeaCategory{8, 2, 1, 1, QStringLiteral("Парковка"), std::nullopt};
        IdeaCreationPage* page = wizard(program, idea);
        page->store().commentState().setControllerText(QStringLiteral("Уточнил, где поставить шкафчики"));
        page->store().goToAppendFiles();
        settle(300);
        return program.grab();
    });
    // Each entry is a function that makes the settings, not the settings themselves: dialogShot()
    // moves them away, and every drawing of the shot needs a fresh set.
    const QList<std::pair<const char*, std::function<zanth::ZanthAlertDialog::Settings()>>> dialogs{
        {"ideas_dialog_save_draft", [] { return YourIdeasDialogs::saveDraftQuestion(); }},
        {"ideas_dialog_delete_draft", [] { return YourIdeasDialogs::deleteQuestion(true); }},
        {"ideas_dialog_delete_idea", [] { return YourIdeasDialogs::deleteQuestion(false); }},
        {"ideas_dialog_created", [] {
             // Only the id is filled in; the other fields keep their defaults.
             zanth::ideas::Idea idea;
             idea.id = 41;
             return YourIdeasDialogs::createdThanks(QStringLiteral("Иван"), idea);
         }},
        {"ideas_dialog_edited", [] { return YourIdeasDialogs::editedThanks(); }},
        {"ideas_dialog_files_scan", [] { return YourIdeasDialogs::filesScan(); }},
        {"ideas_dialog_virus", [] { return YourIdeasDialogs::virusToLoad(QStringLiteral("a.png ")); }},
        {"ideas_dialog_failed_upload", [] { return YourIdeasDialogs::failedToLoad(QStringLiteral("b.pdf ")); }},
        {"ideas_dialog_infected", [] { return YourIdeasDialogs::infectedFile(); }},
        {"ideas_dialog_draft_saved", [] { return YourIdeasDialogs::draftSaved(); }},
        {"ideas_dialog_draft_deleted", [] { return YourIdeasDialogs::deleted(true); }},
        {"ideas_dialog_error", [] { return YourIdeasDialogs::errorNotice(QStringLiteral("Не удалось сохранить черновик")); }},
        {"ideas_dialog_vote_thanks", [] { return YourIdeasDialogs::voteThanks(QStringLiteral("Иван")); }},
        {"ideas_dialog_send_rating", [] { return YourIdeasDialogs::sendRatingQuestion(); }},
        {"ideas_dialog_estimated", [] { return YourIdeasDialogs::estimatedThanks(QStringLiteral("Иван")); }},
    };
    // `settings` is captured by copy, because the list is local and gone by the time a shot is
    // drawn. All these shots share one label and differ by name alone.
    for (const auto& [name, settings] : dialogs)
        step(name, "Идеи: диалог мастера", [settings = settings](ProgramAtStand& program) { return dialogShot(program, settings()); });
    // Plain function pointers are enough here, since none of the contents needs captured state.
    // Three come straight from the dialogs' class, and the last is built above with figures of its
    // own.
    const QList<std::pair<const char*, QWidget* (*)(zanth::KitContext&)>> popups{
        {"ideas_popup_time", &YourIdeasDialogs::timeEconomyInfo},
        {"ideas_popup_resource", &YourIdeasDialogs::resourceEconomyInfo},
        {"ideas_popup_total", &YourIdeasDialogs::totalInfo},
        {"ideas_popup_entered", &enteredFigures},
    };
    for (const auto& [name, content] : popups)
        step(name, "Идеи: справка об эффекте", [content = content](ProgramAtStand& program) { return popupShot(program, content); });
    // The notices, reached by their address as a link reaches them; one of them tapped.
    step("ideas_notifications", "Идеи: уведомления", [](ProgramAtStand& program) {
        // The push is spawned, not waited for, so that this code can go on to reach() and the grab
        // while the pushed page is open.
        zanth::spawn(&program.router(), [&program]() -> QCoro::Task<void> {
            auto pushing = program.router().pushNamed(QStringLiteral("your_idea_notifications_page"));
            co_await std::move(pushing);
        }, "the shots' notices");
        program.reach(QStringLiteral("/services/your-ideas/notifications"));
        zanth::ideas::YourIdeaNotificationsPage* page = nullptr;
        settleUntil([&page] { return (page = shown<zanth::ideas::YourIdeaNotificationsPage>()) && page->cards().size() == 4; });
        // If the page never came, the window is drawn as it stands: the picture then shows what
        // went wrong, and the null pointer isn't used below.
        if (!page)
            return program.grab();
        // Index 2 is the third notice, and the wait looks at the card with the same index, so the
        // cards must keep the order of the list.
        ideas().notificationsState().setViewed(zanth::ideas::mockIdeaNotifications()[2]);
        settleUntil([page] { return page->cards().size() == 4 && page->cards()[2]->isViewed(); });
        return program.grab();
    });
    // An idea's own page, reached by its address as the list's card reaches it.
    const auto detail = [](ProgramAtStand& program, std::int64_t id) {
        // `id` is captured by copy and `program` by reference: the program outlives this call, the
        // parameter doesn't.
        zanth::spawn(&program.router(), [&program, id]() -> QCoro::Task<void> {
            auto pushing = program.router().pushNamed(QStringLiteral("idea_detail_page"),
                                                      {{QStringLiteral("ideaId"), QString::number(id)}});
            co_await std::move(pushing);
        }, "the shots' idea");
        program.reach(QStringLiteral("/services/your-ideas/idea/") + QString::number(id));
        // The id is compared as well, so a page of another idea that is still visible doesn't end
        // the wait. The frame must also be on screen, as the data can be there before it is drawn.
        settleUntil([id] {
            auto* page = shown<zanth::ideas::IdeaDetailPage>();
            return page && page->state().idea() && page->state().idea()->id == id && !page->state().isLoading() &&
                   page->frame() && page->frame()->isVisible();
        });
        return program.grab();
    };
    // The ids pick ideas of the stand by what they are: 1 to 3 the user's own in different states,
    // 10 somebody else's.
    const std::vector<std::pair<const char*, std::int64_t>> details{
        {"ideas_detail_own_draft", 1}, {"ideas_detail_own_failed", 2}, {"ideas_detail_own_completed", 3}, {"ideas_detail_others", 10}};
    for (const auto& [name, id] : details)
        step(name, "Идеи: страница идеи", [detail, id = id](ProgramAtStand& program) { return detail(program, id); });
    // The rules and questions, opened by the main page's own button.
    const auto faq = [](ProgramAtStand& program) {
        // The button is found by its object name and its inner surface triggered, which takes the
        // same way as a press without needing a position on the screen.
        auto* button = shown<zanth::ideas::YourIdeasMainPage>()->findChild<QWidget*>(QStringLiteral("YourIdeasFaqButton"));
        if (auto* surface = button ? button->findChild<zanth::InkSurface*>() : nullptr)
            surface->trigger();
        program.reach(QStringLiteral("/services/your-ideas/faq"));
        zanth::ideas::YourIdeasFAQPage* page = nullptr;
        // Waits for the rules to be built, not just for the page. The caller may get null and has
        // to check before using the page.
        settleUntil([&page] { return (page = shown<zanth::ideas::YourIdeasFAQPage>()) && page->rules(); });
        return page;
    };
    step("ideas_faq_rules", "Идеи: правила пользования", [faq](ProgramAtStand& program) {
        faq(program);
        return program.grab();
    });
    step("ideas_faq_questions", "Идеи: частые вопросы", [faq](ProgramAtStand& program) {
        zanth::ideas::YourIdeasFAQPage* page = faq(program);
        if (!page)
            return program.grab();
        // The second tab is chosen through the state, and the stacked widget's index tells when
        // the page has followed.
        ideas().faqState().goToFaqs();
        settleUntil([page] { return page->pages()->currentIndex() == 1; });
        auto* second = page->findChild<QWidget*>(QStringLiteral("YourIdeasFAQPage__faq-102"));
        auto* tile = second ? second->findChild<zanth::ZanthExpandedTileWidget*>() : nullptr;
        if (tile)
            tile->trigger();
        // Being expanded is not enough: the tile may report it while its body is still opening.
        // The wait is for the end of the movement, with the body at its full height.
        settleUntil([tile] { return tile && tile->isExpanded() && !tile->isAnimating() && tile->bodyProgress() >= 1.0; });
        return program.grab();
    });
    // The estimate, opened by the bottom action of his finished idea; two stars ask for a comment.
    step("ideas_estimate", "Идеи: оценка реализации, комментарий обязателен", [detail](ProgramAtStand& program) {
        // Called for the way there; the picture it returns is dropped. Idea 3 is the completed
        // one, whose bottom button leads to the estimate.
        detail(program, 3);
        auto* page = shown<zanth::ideas::IdeaDetailPage>();
        if (page && page->bottomButton())
            if (auto* surface = page->bottomButton()->findChild<zanth::InkSurface*>())
                surface->trigger();
        zanth::ideas::IdeaEstimatePage* estimate = nullptr;
        settleUntil([&estimate] { return (estimate = shown<zanth::ideas::IdeaEstimatePage>()) && estimate->rating(); });
        if (!estimate)
            return program.grab();
        // Stars are counted from 0, so index 1 is the second star and gives a rating of two.
        // value() returns null when there are fewer stars, where at() would stop the program.
        if (auto* star = estimate->rating()->stars().value(1))
            if (auto* surface = star->surface())
                surface->trigger();
        // The low rating is what makes the comment required, so this shows that the tap has taken
        // effect.
        settleUntil([estimate] { return estimate->state().isCommentRequired() && estimate->sendButton(); });
        settle(300);
        QImage shot = program.grab();
        // The estimate is closed after the grab, as it would otherwise lie over the pages of the
        // next shot.
        zanth::modalPop(zanth::ServiceRegistry::instance().get<zanth::KitContext>(), estimate);
        settle(400);
        return shot;
    });
    // The votings tab, chosen as its bar chooses it.
    const auto votingTab = [](ProgramAtStand&) {
        // Tabs are counted from 0: the main page is 0, the list 1 and the votings 2. The callers
        // go back to 0 when their picture is taken.
        ideas().handleTabIndexChanging(2);
        settleUntil([] {
            auto* tab = shown<zanth::ideas::YourIdeasVotingPage>();
            return tab && tab->findChildren<zanth::ideas::VoteCard*>().size() >= 6;
        });
        settle(300);
        // Looked up once more after the settle, so the caller gets the page visible now, or null.
        return shown<zanth::ideas::YourIdeasVotingPage>();
    };
    step("ideas_voting_tab", "Идеи: вкладка голосований", [votingTab](ProgramAtStand& program) {
        votingTab(program);
        QImage shot = program.grab();
        ideas().handleTabIndexChanging(0);
        return shot;
    });
    // A voting, opened by its card on the tab.
    const auto voting = [votingTab](ProgramAtStand& program, std::int64_t id) -> zanth::ideas::YourIdeasVotePage* {
        votingTab(program);
        zanth::ideas::goToYourIdeasVotePage(program.router(), id);
        program.reach(QStringLiteral("/services/your-ideas/vote/") + QString::number(id));
        zanth::ideas::YourIdeasVotePage* page = nullptr;
        // The cards are a separate condition, because the voting's data can be loaded before its
        // ideas are laid out as cards.
        settleUntil([&page] {
            return (page = shown<zanth::ideas::YourIdeasVotePage>()) && page->state().vote() && !page->state().isLoading() &&
                   !page->findChildren<zanth::ideas::VoteIdeaCard*>().isEmpty();
        });
        settle(300);
        return page;
    };
    step("ideas_vote_running", "Идеи: голосование идет, до голоса", [voting](ProgramAtStand& program) {
        voting(program, 8);
        QImage shot = program.grab();
        ideas().handleTabIndexChanging(0);
        return shot;
    });
    step("ideas_vote_after", "Идеи: голосование идет, голос отдан", [voting](ProgramAtStand& program) {
        // Opens the same voting, 8, as the shot before it, but changes it by giving a vote. Drawn
        // the other way round, the picture taken before the vote could already show one.
        zanth::ideas::YourIdeasVotePage* page = voting(program, 8);
        if (page) {
            // The first card that still takes a vote gets it, and the loop stops there: one vote
            // is all the picture needs, and the list of cards may no longer be valid once it is
            // given.
            for (auto* card : page->findChildren<zanth::ideas::VoteIdeaCard*>())
                if (card->canVote()) {
                    card->heartButton()->trigger();
                    break;
                }
            settleUntil([page] { return !page->state().isLoading(); });
            settle(300);
        }
        QImage shot = program.grab();
        ideas().handleTabIndexChanging(0);
        return shot;
    });
    step("ideas_vote_winners", "Идеи: итоги голосования, победители", [voting](ProgramAtStand& program) {
        // Voting 9 is a finished one, so the same page shows its winners where voting 8 offers
        // hearts.
        voting(program, 9);
        QImage shot = program.grab();
        ideas().handleTabIndexChanging(0);
        return shot;
    });
    step("ideas_vote_overall", "Идеи: общий рейтинг идей", [voting](ProgramAtStand& program) {
        zanth::ideas::YourIdeasVotePage* page = voting(program, 9);
        // The button is looked for only when the voting's page came up; without either, nothing is
        // pressed.
        if (auto* all = page ? page->findChild<zanth::FlatTextButton*>(QStringLiteral("YourIdeasVotePage__allIdeas")) : nullptr)
            all->trigger();
        program.reach(QStringLiteral("/services/your-ideas/ideas-all-vote"));
        settleUntil([] {
            auto* overall = shown<zanth::ideas::IdeasAllVotePage>();
            // The page alone would be drawn empty, so at least six of its cards are waited for.
            return overall && overall->findChildren<zanth::ideas::VoteIdeaCard*>().size() >= 6;
        });
        settle(300);
        QImage shot = program.grab();
        ideas().handleTabIndexChanging(0);
        return shot;
    });
    step("ideas_all_votings", "Идеи: все завершенные голосования", [votingTab](ProgramAtStand& program) {
        auto* tab = votingTab(program);
        // The section is picked by its object name, as the tab has more than one kind of voting.
        // Its link leads to the page with all the completed ones.
        auto* section = tab ? tab->findChild<zanth::ZanthSectionWrapper*>(QStringLiteral("YourIdeasVotingPage__topVotes-completed")) : nullptr;
        if (section && section->link())
            section->link()->trigger();
        program.reach(QStringLiteral("/services/your-ideas/votes/COMPLETED"));
        settleUntil([] {
            auto* all = shown<zanth::ideas::YourIdeasAllVotingsPage>();
            return all && all->findChildren<zanth::ideas::VoteCard*>().size() >= 10;
        });
        settle(300);
        QImage shot = program.grab();
        ideas().handleTabIndexChanging(0);
        return shot;
    });
}

// Hands the area's name and the function above over at construction; no other code here calls
// addIdeasShots().
const ShotsArea kIdeasShotsArea(QStringLiteral("ideas"), addIdeasShots);

} // namespace screens
