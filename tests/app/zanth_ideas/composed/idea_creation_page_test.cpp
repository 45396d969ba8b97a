/*
 * Walks the idea-creation wizard over the test stand, from the question about a saved draft to the
 * sent idea. The fixture owns the repositories and the lists' state, hands the page callbacks that
 * look them up, and counts the page's two ways out. A test opens the wizard first, then triggers
 * tiles and buttons found by object name and label, lets the window run, and compares the page's
 * store with the widgets drawn. Field texts mostly go straight into the store; real keys are
 * pressed where the focus, the bar, the dialog or the counter is being tested.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_media/media_test_files.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_ideas/pages/idea_creation_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/idea_effect_statistic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace zanth::ideas {
namespace {

// The surface of the first widget of that object name whose texts read the label.
InkSurface* surfaceNamed(QWidget* root, const QString& objectName, const QString& label) {
    // Tiles share one object name, so the label tells them apart; it must equal a whole text or
    // the accessible name. The result is the widget itself when it is a surface, otherwise a
    // surface inside it. Null means that nothing matches yet, which lets the call serve as a
    // condition to wait on.
    for (QWidget* w : root->findChildren<QWidget*>(objectName)) {
        QStringList texts;
        for (TextView* view : w->findChildren<TextView*>())
            texts << view->text();
        if (texts.contains(label) || w->accessibleName() == label)
            return qobject_cast<InkSurface*>(w) ? qobject_cast<InkSurface*>(w) : w->findChild<InkSurface*>();
    }
    return nullptr;
}

// The colour a widget draws its text in, as drawn: the pixel farthest from the commonest one.
QColor inkOf(QWidget* widget) {
    // Works on the rendered pixels and not on a style value, so it sees the colour that was really
    // painted.
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // The commonest colour is taken for the background, which holds as long as the text covers
    // less of the widget than the ground does.
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    // Starting from the ground means that a widget painted in one colour gives back that colour.
    QRgb ink = ground;
    int farthest = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The distance is the sum of the three channel differences. On white, a full red stroke
        // (200, 0, 0) is 55 + 255 + 255 = 565 away, while a smoothed edge pixel (228, 128, 128) is
        // only 27 + 127 + 127 = 281 away, so the stroke's own colour wins over its blurred edges.
        const int d = std::abs(qRed(it.key()) - qRed(ground)) + std::abs(qGreen(it.key()) - qGreen(ground)) +
                      std::abs(qBlue(it.key()) - qBlue(ground));
        if (d > farthest) {
            farthest = d;
            ink = it.key();
        }
    }
    return QColor(ink);
}

// Members are built up in SetUp() and taken down in TearDown() in a set order, because the page
// and the lists reach the others through raw pointers. The page itself is made only by open(), so
// a test can script the stand first.
class IdeaCreationPageOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        // The repository is looked up at each call, not stored, so the state holds no pointer of
        // its own to it.
        lists = std::make_unique<YourIdeasState>(YourIdeasState::Collaborators{[this] { return repository.get(); }, [] {
            return IdeaViewer{QStringLiteral("ivan.petrov@go.lumo.test"), {}};
        }});
        window = std::make_unique<testsupport::MediaWindow>(QSize(800, 900));
    }
    void TearDown() override {
        // The page goes first, while all that its callbacks and kit pointers reach is still alive.
        // The QPointer is null if the page was never opened or is already gone, and deleting null
        // does nothing. The rest follows in reverse order of making, with the base last.
        delete page.data();
        window.reset();
        lists.reset();
        storage.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void open() {
        IdeaCreationContext c;
        c.kit = &window->kit;
        c.modals = window->modals.get();
        // The getters give out plain pointers; ownership stays with the fixture.
        c.store.repository = [this] { return repository.get(); };
        c.store.storage = [this] { return storage.get(); };
        c.store.ideasState = [this] { return lists.get(); };
        c.firstName = [] { return QStringLiteral("Иван"); };
        // Counters and not flags, so a test can tell leaving once from leaving twice.
        c.showMyIdeas = [this] { ++returned; };
        c.popToIdeas = [this] { ++popped; };
        c.attachHooks.kit = &window->kit;
        // Made on its own and put into the window afterwards, as the router does, past a rail
        // the window already holds.
        rail = new QPushButton(QStringLiteral("Сервисы"), &window->window);
        rail->setGeometry(0, 0, 10, 10);
        rail->show();
        page = new IdeaCreationPage(std::move(c), std::nullopt);
        // setParent() leaves a widget hidden, so show() has to come after it. From here the window
        // is the page's parent and would delete it too, which the QPointer would notice.
        page->setParent(&window->window);
        page->resize(800, 900);
        page->show();
    }
    // Returns nothing and does not fail when its 10 seconds run out, so a caller has to check the
    // condition again afterwards.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            window->run();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // Searched anew at each call, so a closed dialog is not kept by a stale pointer.
    QList<ZanthAlertDialog*> dialogs() { return window->window.findChildren<ZanthAlertDialog*>(); }
    // Opens the wizard and answers its draft question "Отменить": the wizard starts over.
    void startOver() {
        // The checks below leave only this method when they fail. Callers wrap it in
        // ASSERT_NO_FATAL_FAILURE, or they would go on with a wizard that never started over.
        open();
        waitUntil([this] { return !dialogs().isEmpty(); });
        ASSERT_FALSE(dialogs().isEmpty());
        // The named widget may be the surface itself or merely contain it; both are tried.
        QWidget* button = dialogs().first()->findChild<QWidget*>(QStringLiteral("@idCancelBtn"));
        InkSurface* cancel = button ? qobject_cast<InkSurface*>(button) : nullptr;
        if (button && !cancel)
            cancel = button->findChild<InkSurface*>();
        ASSERT_TRUE(cancel);
        cancel->trigger();
        // Answering the question is not finished at once: the store has to leave the draft and
        // also be back at the choice of a type.
        waitUntil([this] { return page->store().isCreationMode() && page->store().isTypePage(); });
        ASSERT_TRUE(page->store().isTypePage());
    }
    // The bar's buttons, in the order they are drawn.
    QList<QWidget*> barButtons() {
        // Buttons that are absent or hidden at this step are skipped. What is returned are the
        // inner surfaces, since those are what takes the focus.
        QList<QWidget*> shown;
        for (const char* name : {"IdeaCreationPage__saveDraft", "IdeaCreationPage__confirm", "IdeaCreationPage__next"})
            if (QWidget* b = page->findChild<QWidget*>(QString::fromLatin1(name)))
                if (auto* surface = b->findChild<InkSurface*>(); surface && surface->isVisible())
                    shown << surface;
        // Sorted by where they stand on the screen, so the order of the names above does not
        // matter.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        return shown;
    }
    // Tab from the step's last control goes through the bar's buttons in order, and Shift+Tab
    // walks back to that control.
    void expectTabReachesBar(const char* where) {
        SCOPED_TRACE(where);
        QList<QWidget*> step = tabStops(page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__steps")));
        ASSERT_FALSE(step.isEmpty());
        // The control drawn last, whatever order the chain holds.
        std::stable_sort(step.begin(), step.end(), [this](QWidget* a, QWidget* b) {
            // Top to bottom, then left to right, in the page's own coordinates, so that controls
            // with different parents can be compared.
            const QPoint at = a->mapTo(page, QPoint()), bt = b->mapTo(page, QPoint());
            return at.y() != bt.y() ? at.y() < bt.y() : at.x() < bt.x();
        });
        const QList<QWidget*> bar = barButtons();
        ASSERT_FALSE(bar.isEmpty());
        // The keys below go to whatever has the focus, so the walk starts from a known control,
        // and the next line confirms that it took the focus.
        step.last()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), step.last());
        for (QWidget* button : bar) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), button)
                << "at " << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing")
                << ", not " << button->accessibleName().toStdString();
        }
        // As many steps back as there are buttons: with two, the first goes from the second button
        // to the first and the next one to the step's control. The focus is left on that control,
        // and callers count their own Tabs from there.
        for (qsizetype i = bar.size() - 1; i >= 0; --i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), step.last());
    }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<YourIdeasState> lists;
    std::unique_ptr<testsupport::MediaWindow> window;
    // The window can delete the page as its child; this pointer then turns null by itself.
    QPointer<IdeaCreationPage> page;
    QPushButton* rail = nullptr;
    int returned = 0;
    int popped = 0;
};

TEST_F(IdeaCreationPageOverStand, TheDraftIsOfferedOnceAndItsCrossKeepsIt) {
    open();
    waitUntil([this] { return !dialogs().isEmpty(); });
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_EQ(dialogs().first()->settings().title.toStdString(), "Обнаружен черновик");
    // The flag is already down while the dialog is still open, so a rebuild finds no reason to ask
    // a second time.
    EXPECT_FALSE(page->store().isShowAlertDialog());
    EXPECT_EQ(page->wrapper()->shownTitle().toStdString(), "Черновик идеи");
    // Typing rebuilds nothing that asks again.
    page->store().titleState().setControllerText(QStringLiteral("Велопарковка у западного входа"));
    window->run();
    EXPECT_EQ(dialogs().size(), 1);
    // Escape closes the question without choosing an answer, and the draft must stay in the
    // wizard.
    QTest::keyClick(dialogs().first(), Qt::Key_Escape);
    waitUntil([this] { return dialogs().isEmpty(); });
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(page->store().isDraftMode());
    // The whole log is searched: no DELETE means that closing the question removed nothing on the
    // server.
    for (const auto& r : stand.requests())
        EXPECT_NE(r.method.toStdString(), "DELETE") << r.path.toStdString();
}

TEST_F(IdeaCreationPageOverStand, TheTilesWalkTheStepsAndTheCardsFollowTheFigures) {
    ASSERT_NO_FATAL_FAILURE(startOver());
    EXPECT_EQ(page->section()->objectName().toStdString(), "IdeaCreationPage__typesSection");

    ASSERT_TRUE(surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Мой регион")));
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Мой регион"))->trigger();
    // The tiles of types and of categories have the same object name, so finding one is not
    // enough; the loaded categories are awaited too.
    waitUntil([this] { return !page->store().categories().isEmpty() && page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__categoryItem")); });
    EXPECT_EQ(page->store().type(), IdeaType::regionIdea);
    InkSurface* office = surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места"));
    ASSERT_TRUE(office);
    office->trigger();
    window->run();
    // A parent lists its children and offers "Далее", which opens the form with the parent.
    ASSERT_TRUE(page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__next")));
    page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__next"))->findChild<InkSurface*>()->trigger();
    window->run();
    EXPECT_TRUE(page->store().isFormPage());
    EXPECT_EQ(page->store().category()->name.toStdString(), "Офис и рабочие места");

    auto& effect = page->store().effectState();
    effect.setEffectOption(effect.optionOf(IdeaEffectType::economy));
    effect.setTimeEconomyEffect(true);
    window->run();
    // The number of cards is settled before any figure is typed, and it is asserted because cards
    // 0 and 2 are read by index below.
    ASSERT_EQ(page->effectCards().size(), 3);
    effect.operationsPerDayState().setControllerText(QStringLiteral("10"));
    effect.timePerOperationState().setControllerText(QStringLiteral("3"));
    window->run();
    // From 10 operations a day at 3 per operation the first and the third card both arrive at 2
    // 408 250; the cards are fetched again after the window has run.
    EXPECT_EQ(page->effectCards()[0]->value().toStdString(), "2 408 250 рублей");
    EXPECT_EQ(page->effectCards()[2]->value().toStdString(), "2 408 250 рублей");
    EXPECT_EQ(page->stepper()->accessibleName().toStdString(), "Шаг 3 из 4");
}

// Typed into the form's own title field: the counter is drawn grey in range and red above 100
// characters; the effect card's figure is larger than its title.
TEST_F(IdeaCreationPageOverStand, TheTitleCounterTurnsRedAboveItsLimitAndTheFigureOutgrowsItsTitle) {
    ASSERT_NO_FATAL_FAILURE(startOver());
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Вся организация"))->trigger();
    // The next level is drawn some time after the press, so the wait is for the very tile that is
    // pressed next.
    waitUntil([this] { return surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места")); });
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места"))->trigger();
    waitUntil([this] { return surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Парковка")); });
    // This category leads straight to the form, with no press of "Далее" as a chosen parent needs.
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Парковка"))->trigger();
    waitUntil([this] { return page->store().isFormPage() && page->findChild<QLabel*>(QStringLiteral("LengthLineCounter")); });
    QLabel* counter = nullptr;
    // Several fields have a counter of this name; the title's is known by its limit of 100.
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("LengthLineCounter")))
        if (label->text().endsWith(QStringLiteral("/100")))
            counter = label;
    ASSERT_TRUE(counter);
    // The edit is looked for under the counter's own parent, so the keys go into the title and not
    // into another field.
    auto* edit = counter->parentWidget()->findChild<GrowingTextEdit*>();
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QString(21, QLatin1Char('a')));
    window->run();
    ASSERT_EQ(counter->text().toStdString(), "21/100");
    const QColor grey = inkOf(counter);
    // Grey here means red and blue less than 30 apart; the lightness above 60 rules out black,
    // which has 0.
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 30) << grey.name().toStdString();
    EXPECT_GT(grey.lightness(), 60) << grey.name().toStdString();
    // 21 and 80 more make 101, the first length over the limit.
    QTest::keyClicks(edit, QString(80, QLatin1Char('b')));
    window->run();
    ASSERT_EQ(counter->text().toStdString(), "101/100");
    const QColor red = inkOf(counter);
    // Red has to lead both other channels by more than 80, which no grey can do.
    EXPECT_GT(red.red(), red.green() + 80) << red.name().toStdString();
    EXPECT_GT(red.red(), red.blue() + 80) << red.name().toStdString();

    auto& effect = page->store().effectState();
    effect.setEffectOption(effect.optionOf(IdeaEffectType::economy));
    effect.setTimeEconomyEffect(true);
    effect.operationsPerDayState().setControllerText(QStringLiteral("10"));
    effect.timePerOperationState().setControllerText(QStringLiteral("3"));
    window->run();
    ASSERT_FALSE(page->effectCards().isEmpty());
    IdeaEffectStatistic* card = page->effectCards()[0];
    ASSERT_EQ(card->value().toStdString(), "2 408 250 рублей");
    TextView* value = nullptr;
    TextView* title = nullptr;
    // The conditional chooses which of the two pointers is assigned: the view that shows the
    // figure goes to value, any other to title. The card's value is asserted above, so the
    // comparison is with the final figure.
    for (TextView* view : card->findChildren<TextView*>())
        (view->text() == card->value() ? value : title) = view;
    ASSERT_TRUE(value && title);
    EXPECT_GT(value->style().sizePx, title->style().sizePx);
    EXPECT_EQ(value->style().weight, 500);
}

TEST_F(IdeaCreationPageOverStand, TabFromTheStepReachesTheBarAndItsKeysPressIt) {
    ASSERT_NO_FATAL_FAILURE(startOver());
    // Only a widget in the active window can be the application's focus widget, and the Tab checks
    // depend on that.
    window->window.activateWindow();
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Мой регион"))->trigger();
    waitUntil([this] { return surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места")); });
    ASSERT_TRUE(surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места")));
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места"))->trigger();
    window->run();
    ASSERT_TRUE(page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__next")));
    expectTabReachesBar("a parent category chosen");
    // Space on "Далее" opens the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The helper left the focus on the step's last control. One Tab reaching the last button also
    // shows that the bar holds a single button at this step.
    ASSERT_EQ(QApplication::focusWidget(), barButtons().last());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    window->run();
    ASSERT_TRUE(page->store().isFormPage());

    // The empty form's greyed buttons are still found, and a key on them does nothing.
    ASSERT_FALSE(page->store().isFormValidated());
    expectTabReachesBar("the form empty");
    // As many Tabs as there are buttons lead from the step's last control to the last button of
    // the bar.
    for (qsizetype i = 0; i < barButtons().size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    window->run();
    // Still on the form and no dialog: the key on the greyed button neither moved the wizard on
    // nor raised a question.
    EXPECT_TRUE(page->store().isFormPage());
    EXPECT_TRUE(dialogs().isEmpty());

    // The complete form's bar, made anew after its fields, still follows them; Enter presses it.
    page->store().titleState().setControllerText(QStringLiteral("Зарядки для самокатов"));
    page->store().descriptionState().setControllerText(QStringLiteral("Поставить зарядные станции у парковки"));
    auto& effect = page->store().effectState();
    effect.setEffectOption(effect.optionOf(IdeaEffectType::economy));
    effect.setTimeEconomyEffect(true);
    window->run();
    // The two figures are filled in only after the window has run with the time economy switched
    // on, and the form counts as complete only once they are there.
    effect.operationsPerDayState().setControllerText(QStringLiteral("10"));
    effect.timePerOperationState().setControllerText(QStringLiteral("3"));
    window->run();
    ASSERT_TRUE(page->store().isFormValidated());
    expectTabReachesBar("the form complete");
    for (qsizetype i = 0; i < barButtons().size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), barButtons().last());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    window->run();
    EXPECT_FALSE(page->store().isFormPage());
}

TEST_F(IdeaCreationPageOverStand, AParentCycleALongNameAndAHugeDescriptionNeitherHangNorBreakTheForm) {
    // One top category with a 5 kB name and 1,999 others whose parents run round in a ring.
    const std::string longName(5000, 'x');
    // Category 2 names 2000 as its parent and every later one names the id before it, so 3 points
    // to 2 and 2000 to 1999. The ring closes and has no way up to the top; category 1 alone has no
    // parent.
    std::string list = R"({"page":0,"limit":2000,"total":2000,"data":[{"id":1,"level":0,"order":1,"parentId":null,"sName":")" +
                       longName + R"("}, {"id":2,"level":1,"order":1,"parentId":2000,"sName":"Кольцо"})";
    for (int id = 3; id <= 2000; ++id)
        list += R"(,{"id":)" + std::to_string(id) + R"(,"level":1,"order":1,"parentId":)" + std::to_string(id - 1) +
                R"(,"sName":"Звено )" + std::to_string(id) + R"("})";
    list += "]}";
    // Scripted before the wizard opens, so the list is in place whenever the page asks for its
    // categories.
    stand.script({.method = QStringLiteral("GET"), .path = QStringLiteral("/idea-kvarzel/api/v1/categories/list"),
                  .json = list});
    ASSERT_NO_FATAL_FAILURE(startOver());
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Вся организация"))->trigger();
    const QString name = QString::fromStdString(longName);
    waitUntil([&] { return surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), name); });
    ASSERT_EQ(page->store().categories().size(), 2000);
    InkSurface* tile = surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), name);
    ASSERT_TRUE(tile) << "the only top category";
    // 5000 letters without a space cannot be wrapped at a word, yet the tile must not grow wider
    // than the page.
    EXPECT_LE(tile->width(), page->width());

    // Inside the ring: its children, then back out to the top level however far the chain runs.
    IdeaCategory ring;
    // The ring is entered through the store, because no tile on the top level leads into it.
    for (const IdeaCategory& c : page->store().categories())
        if (c.id == 2)
            ring = c;
    page->store().setCategory(ring);
    window->run();
    ASSERT_TRUE(page->store().isCategoriesPage());
    // Only category 3 names 2 as its parent.
    ASSERT_EQ(page->store().categoryChildren()->size(), 1);
    // Following the parents from 2 goes to 2000, 1999 and so on down to 3 and back to 2, without
    // ever meeting an empty parent. The way back must end by itself, at the top level with no
    // category chosen.
    page->store().backToPreviousCategory();
    window->run();
    EXPECT_TRUE(page->store().isCategoriesPage());
    EXPECT_FALSE(page->store().category());

    // The long-named leaf opens the form, which takes 100 kB of description as it is.
    tile = surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), name);
    ASSERT_TRUE(tile);
    tile->trigger();
    window->run();
    ASSERT_TRUE(page->store().isFormPage());
    // The phrase is 18 characters long and 102400 / 18 gives 5688 whole repeats, so the
    // description has 102384 characters.
    const QString description = QString(QStringLiteral("Длинное описание. ")).repeated(100 * 1024 / 18);
    page->store().titleState().setControllerText(QStringLiteral("Зарядки для самокатов"));
    page->store().descriptionState().setControllerText(description);
    auto& effect = page->store().effectState();
    // This effect is described by a text, so the form can be complete without any figures.
    effect.setEffectOption(effect.optionOf(IdeaEffectType::quality));
    effect.expectedEffectState().setControllerText(QStringLiteral("Меньше очередей у зарядок"));
    window->run();
    EXPECT_TRUE(page->store().isFormValidated());
    // Equal lengths show that the store did not cut the description.
    EXPECT_EQ(page->store().description().size(), description.size());
    EXPECT_EQ(page->store().category()->name.size(), 5000);
}

} // namespace
// The sending lost its connection: the retry from the no-connection page thanks and leaves the
// wizard as the press would, and the idea is made once; nothing is sent again as a new idea.
TEST_F(IdeaCreationPageOverStand, ARetryAfterALostConnectionThanksAndLeavesTheWizard) {
    ConnectionRetry retry;
    // Listens from before the wizard opens and keeps the latest callback; an empty one means that
    // no connection has been lost.
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    ASSERT_NO_FATAL_FAILURE(startOver());
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Мой регион"))->trigger();
    waitUntil([this] { return surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места")); });
    ASSERT_TRUE(surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места")));
    surfaceNamed(page, QStringLiteral("IdeaCreationPage__categoryItem"), QStringLiteral("Офис и рабочие места"))->trigger();
    window->run();
    // A failed check inside leaves only the lambda, so each press is followed by a check of its
    // result in the test itself.
    const auto pressBar = [this](const char* name) {
        QWidget* button = page->findChild<QWidget*>(QString::fromLatin1(name));
        InkSurface* surface = button ? button->findChild<InkSurface*>() : nullptr;
        ASSERT_TRUE(surface) << name;
        surface->trigger();
        window->run();
    };
    pressBar("IdeaCreationPage__next");
    ASSERT_TRUE(page->store().isFormPage());
    page->store().titleState().setControllerText(QStringLiteral("Зарядки для самокатов"));
    page->store().descriptionState().setControllerText(QStringLiteral("Поставить зарядные станции у парковки"));
    auto& effect = page->store().effectState();
    effect.setEffectOption(effect.optionOf(IdeaEffectType::economy));
    effect.setTimeEconomyEffect(true);
    window->run();
    effect.operationsPerDayState().setControllerText(QStringLiteral("10"));
    effect.timePerOperationState().setControllerText(QStringLiteral("3"));
    window->run();
    ASSERT_TRUE(page->store().isFormValidated());
    pressBar("IdeaCreationPage__next");
    waitUntil([this] { return page->store().isFinalPage() && page->findChild<QWidget*>(QStringLiteral("IdeaCreationPage__confirm")); });
    ASSERT_TRUE(page->store().isFinalPage());

    // Set up only now, so the steps up to the final page run over a working connection and just
    // the sending is dropped.
    testsupport::StandScript drop;
    drop.method = QStringLiteral("POST");
    drop.path = QStringLiteral("/idea-kvarzel/api/v1/idea");
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    const std::int64_t dropping = stand.script(drop);
    pressBar("IdeaCreationPage__confirm");
    waitUntil([&] { return bool(retry); });
    ASSERT_TRUE(retry);
    // The connection must work again before the retry is called, or the retry would be dropped as
    // well.
    stand.removeScript(dropping);
    window->run();
    // A lost connection is reported by the event alone: no thanks yet and no error dialog over the
    // page.
    EXPECT_TRUE(dialogs().isEmpty());
    // The dropped attempts leave the log here, so the count at the end covers the retry only.
    stand.clearRequests();

    // The variable is emptied before the call. If the connection were lost again during the retry,
    // the listener would store a new callback without overwriting the function that is running.
    std::exchange(retry, {})();
    // Looked up by the start of the title, which contains the name that the fixture's firstName
    // gives.
    const auto thanks = [this]() -> ZanthAlertDialog* {
        for (ZanthAlertDialog* d : dialogs())
            if (d->settings().title.startsWith(QStringLiteral("Спасибо за идею, Иван")))
                return d;
        return nullptr;
    };
    waitUntil([&] { return thanks() != nullptr; });
    ASSERT_TRUE(thanks());
    QWidget* ok = thanks()->findChild<QWidget*>(QStringLiteral("@idModalBtn"));
    InkSurface* okSurface = ok ? (qobject_cast<InkSurface*>(ok) ? qobject_cast<InkSurface*>(ok) : ok->findChild<InkSurface*>()) : nullptr;
    ASSERT_TRUE(okSurface);
    okSurface->trigger();
    waitUntil([this] { return popped > 0; });
    // Each way out is taken exactly once; a retry that repeated the leaving would count 2.
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(returned, 1);
    std::size_t sent = 0;
    // The path is compared in full, so a request to a longer path under it is not counted. PUT
    // counts beside POST, so a sending of either kind after the first would raise the sum above 1.
    for (const auto& r : stand.requests(QStringLiteral("/idea-kvarzel/api/v1/idea")))
        sent += r.path == QStringLiteral("/idea-kvarzel/api/v1/idea") && (r.method == "POST" || r.method == "PUT");
    EXPECT_EQ(sent, 1u);
}

} // namespace zanth::ideas
