/*
 * Drives the first steps path page and the step detail page over a signed-in stand, with the
 * passed count held in a plain field of the fixture. A tap goes through the page to EmployeeState,
 * which raises the count, writes it through the fixture's callback and sends it to the stand's
 * save endpoint. Navigation, congratulation and closing are replaced by recorders that the tests
 * read afterwards. make has to run before context, since the context takes the raw pointer to the
 * state that make creates. Other tests measure the path's geometry, its titles and the content
 * blocks.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_information/layout/first_steps_path.h"
#include "zanth_information/pages/employee_page.h"
#include "zanth_information/pages/employee_step_detail_page.h"
#include "zanth_information/stores/employee_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

#include <memory>

namespace zanth::information {
namespace {

const QString kSaves = QStringLiteral("/lumo-user-params/api/v1/save");

class FirstStepsPages : public testing_support::SignedInStand {
protected:
    // The pages go before the employee state, because the context gave them a raw pointer to it.
    // The base comes last, so the state is gone before the stand is taken down.
    void TearDown() override {
        detail.reset();
        page.reset();
        employee.reset();
        SignedInStand::TearDown();
    }
    // Storage is simulated by one integer: the state reads its starting count from it and writes
    // each new one back, so a test can compare stored with passedSteps().
    void make(int passed) {
        stored = passed;
        EmployeeState::Collaborators c;
        c.readStored = [this] { return stored; };
        c.writeStored = [this](int count) { stored = count; };
        employee = std::make_unique<EmployeeState>(ServiceRegistry::instance().get<UserSettingsRepository>(), c);
        employee->initialize();
    }
    InformationPagesContext context() {
        InformationPagesContext c;
        c.kit = &kit;
        c.employee = employee.get();
        c.openRoute = [this](const QString& route) { routes << route; };
        // The callback is kept instead of run, which lets a test look at the moment between the
        // congratulation and its confirmation.
        c.congratulate = [this](std::function<void()> confirmed) {
            ++congratulations;
            onConfirmed = std::move(confirmed);
        };
        c.close = [this](QWidget*) { ++closes; };
        return c;
    }
    // Ten short rounds, so that events posted while handling earlier ones get their turn too. It
    // waits for no particular result; a reply from the stand needs waitForSaves.
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Returns quietly when the ten seconds run out, so the caller must still assert the number of
    // requests. It also waits for loading to end, as a request can have reached the stand before
    // its reply is handled here.
    void waitForSaves(std::size_t count) {
        QDeadlineTimer deadline(10000);
        while ((stand.requests(kSaves).size() < count || employee->isLoading()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Pages keep a pointer to this, so it has to outlive them; TearDown has already destroyed them
    // when the members go.
    KitContext kit;
    std::unique_ptr<EmployeeState> employee;
    std::unique_ptr<EmployeePage> page;
    std::unique_ptr<EmployeeStepDetailPage> detail;
    QStringList routes;
    int stored = 0;
    int congratulations = 0;
    int closes = 0;
    std::function<void()> onConfirmed;
};

TEST_F(FirstStepsPages, TheOpenStepCountsOnATapAndBlockedOnesIgnoreIt) {
    make(0);
    page = std::make_unique<EmployeePage>(context());
    page->resize(800, 1600);
    page->show();
    settle();
    auto* progress = page->findChild<TextView*>(QStringLiteral("EmployeePage__progress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->text(), QStringLiteral("Выполненно 0 из 9 шагов"));
    // With no steps passed only index 0 is open. A blocked surface reports false from trigger()
    // and must leave the routes untouched.
    EXPECT_FALSE(page->path()->stepSurface(1)->trigger());
    EXPECT_TRUE(routes.isEmpty());
    ASSERT_TRUE(page->path()->stepSurface(0)->trigger());
    settle();
    EXPECT_EQ(routes, QStringList{"employee_step_detail"});
    EXPECT_EQ(employee->passedSteps(), 1);
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(progress->text(), QStringLiteral("Выполненно 1 из 9 шагов"));
    waitForSaves(1);
    // Fatal on purpose, since the body of the first request is read right after it.
    ASSERT_EQ(stand.requests(kSaves).size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"serviceName":"mobile-app","paramGroup":"EXTENDED","params":{"EMPLOYEE_STEPS":"1"}})",
        stand.requests(kSaves)[0].body));
    // The step that came open now answers, the one after it not yet.
    EXPECT_TRUE(page->path()->stepSurface(1)->focusPolicy() != Qt::NoFocus);
    EXPECT_EQ(page->path()->stepSurface(2)->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(page->path()->stepSurface(1)->accessibleName().startsWith(QStringLiteral("Шаг 2. Первое знакомство")));
}

TEST_F(FirstStepsPages, ThePathStandsTheStepsAndDrawsItsDashesWhereTheyJoin) {
    // The gaps between tops repeat as 50, 148, 160, so each group of three steps adds 358: 0, 358,
    // 716.
    EXPECT_EQ(firstStepsPath::stepTops(), (QList<int>{0, 50, 198, 358, 408, 556, 716, 766, 914}));
    EXPECT_EQ(firstStepsPath::height(), 1118);
    // More than the nine steps there are, to show that an oversized stored count still opens the
    // whole path.
    make(12);
    page = std::make_unique<EmployeePage>(context());
    page->resize(848, 1600);
    page->show();
    settle();
    EmployeePathView* path = page->path();
    const int W = path->width();
    ASSERT_EQ(W, 800);
    QImage image(path->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the render below draws children without the window
    // background, so the white must be laid first.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        path->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Looks for the dash colour within reach pixels sideways and 3 up or down, with each channel
    // allowed to be off by up to 13 so that antialiased edges still match.
    const auto dashNear = [&image](QPointF at, int reach) {
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const QColor c = image.pixelColor(int(at.x()) + dx, int(at.y()) + dy);
                if (std::abs(c.red() - 0xC9) < 14 && std::abs(c.green() - 0xCA) < 14 && std::abs(c.blue() - 0xCC) < 14)
                    return true;
            }
        return false;
    };
    // The middle of the first joint (the cubic's point at one half) and of the first bend.
    const double w = W - 200;
    // At a width of 800 w is 600, so the probe is centred on (400, 96.25).
    EXPECT_TRUE(dashNear(QPointF(100 + 0.5 * w, 80 + 16.25), 12));
    // The weights 1/8, 3/8, 3/8, 1/8 are those of a cubic Bézier at one half. At a width of 800
    // the point comes out at (775, 214.1).
    const QPointF bend = 0.125 * QPointF(0.95 * W, 110) + 0.375 * QPointF(1.05 * W, 174) +
                         0.375 * QPointF(1.05 * W, 277.6) + 0.125 * QPointF(W / 2.0, 248);
    // The cap at W - 4 with a reach of 3 keeps the scan inside the last column, 799. The second
    // probe, a little further along, allows for the first one landing in a gap between dashes.
    EXPECT_TRUE(dashNear(QPointF(std::min(bend.x(), W - 4.0), bend.y()), 3) || dashNear(QPointF(bend.x() - 4, bend.y() + 8), 10));
    EXPECT_FALSE(dashNear(QPointF(W / 2.0, 150), 20));
    // A stored count of twelve shows every step passed.
    for (int i = 0; i < EmployeeSteps::kCount; ++i)
        EXPECT_NE(path->stepSurface(i)->focusPolicy(), Qt::NoFocus) << i;
}

// A title breaks only between its words: a word wider than the circle ("Информационные") widens
// its title about the circle, inside the path and clear of the other steps' titles.
TEST_F(FirstStepsPages, EveryStepTitleReadsWithItsWordsWholeAtEveryWidth) {
    make(3);
    page = std::make_unique<EmployeePage>(context());
    // One page is resized through all three widths, so the titles must also lay out again
    // correctly after a change and not just on first show.
    for (const int pageWidth : {1232, 848, 368}) {
        SCOPED_TRACE(pageWidth);
        page->resize(pageWidth, 1600);
        page->show();
        settle();
        EmployeePathView* path = page->path();
        QList<QRect> titles;
        for (QWidget* step : path->findChildren<QWidget*>(QStringLiteral("EmployeePage__employeeStep"))) {
            auto* title = step->findChild<TextView*>();
            ASSERT_TRUE(title);
            const QStringList words = title->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // shownText() carries the line breaks the view chose. A word split across lines would
            // leave a piece that is not among the title's own words.
            for (const QString& line : title->shownText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                for (const QString& piece : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    EXPECT_TRUE(words.contains(piece)) << piece.toStdString() << " of " << title->text().toStdString();
            EXPECT_FALSE(title->isTruncated()) << title->text().toStdString();
            // Every line it takes shows: none falls below the title's box.
            EXPECT_GE(title->height(), title->heightForWidth(title->width())) << title->text().toStdString();
            const QRect box(title->mapTo(path, QPoint()), title->size());
            EXPECT_GE(box.left(), 0) << title->text().toStdString();
            EXPECT_LE(box.right(), path->width()) << title->text().toStdString();
            // The circle stays where the path puts it.
            QWidget* circle = step->findChild<InkSurface*>();
            ASSERT_TRUE(circle);
            // The titles gathered so far give the step's index, which relies on findChildren
            // returning the steps in path order.
            const int index = int(titles.size());
            const QRect expected = firstStepsPath::stepRect(EmployeeSteps::values()[index], path->width());
            EXPECT_EQ(circle->mapTo(path, QPoint()).x(), expected.left()) << title->text().toStdString();
            // The rectangles use the height the text needs at that width, not the height of the
            // box, so overlapping text is caught even where a box is too short.
            for (const QRect& other : titles)
                EXPECT_FALSE(other.intersects(QRect(box.left(), box.top(), box.width(), title->heightForWidth(box.width()))))
                    << title->text().toStdString();
            titles << QRect(box.left(), box.top(), box.width(), title->heightForWidth(box.width()));
        }
        EXPECT_EQ(titles.size(), EmployeeSteps::kCount);
    }
}

// Index 7 is the eighth step and index 8 the last. The first press moves on to 8 and brings the
// count to 9; the second has no step left, so it asks for the congratulation, and the page closes
// only once that is confirmed.
TEST_F(FirstStepsPages, TheLastStepEndsWithTheCongratulationAndItsConfirmationClosesThePage) {
    make(7);
    // Chosen before the page is built, so that the page opens on this step.
    employee->goToEmployeeStep(7);
    detail = std::make_unique<EmployeeStepDetailPage>(context());
    detail->resize(800, 900);
    detail->show();
    settle();
    EXPECT_EQ(detail->findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("Обратная связь от наставника"));
    EXPECT_EQ(detail->button()->findChild<TextView*>()->text(), QStringLiteral("Следующий шаг"));
    detail->button()->surface()->trigger();
    settle();
    EXPECT_EQ(employee->currentIndex(), 8);
    EXPECT_EQ(employee->passedSteps(), 9);
    EXPECT_EQ(detail->findChild<ZanthAppBar*>()->titleView()->text(), QStringLiteral("Оценка результатов адаптации"));
    EXPECT_EQ(detail->button()->findChild<TextView*>()->text(), QStringLiteral("Завершить"));
    detail->button()->surface()->trigger();
    settle();
    EXPECT_EQ(congratulations, 1);
    EXPECT_EQ(employee->passedSteps(), 9);
    EXPECT_EQ(closes, 0);
    // Calling an empty std::function throws, so the test stops here if no callback arrived.
    ASSERT_TRUE(onConfirmed);
    onConfirmed();
    EXPECT_EQ(closes, 1);
}

TEST(FirstStepsContent, EveryStepHasItsBlocksAndTheFirstOpensTheSalaryCard) {
    KitContext kit;
    int salary = 0;
    for (int i = 0; i < EmployeeSteps::kCount; ++i)
        EXPECT_FALSE(EmployeeSteps::content(i).isEmpty()) << i;
    const QList<QWidget*> first = EmployeeStepDetailPage::content(kit, 0, [&salary] { ++salary; });
    QStringList names;
    for (QWidget* w : first)
        names << w->accessibleName();
    EXPECT_TRUE(names.contains(QStringLiteral("зарплатную карту"))) << names.join('|').toStdString();
    EXPECT_EQ(EmployeeSteps::content(0).first().text, QStringLiteral("Прочтите"));
    // The list hands over plain pointers that the test has to delete, and it does so while the kit
    // they were built with still exists. The checks above are non-fatal, so this line is reached
    // even when one fails.
    qDeleteAll(first);
}

} // namespace
} // namespace zanth::information
