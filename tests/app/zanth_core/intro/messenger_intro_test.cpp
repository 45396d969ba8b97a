// The messenger tour over the pictures of the messenger in a 1280 by 720 window, step by step
// through the running overlay: each step's element once on its picture with the picture's flags,
// its focus drawn from the element's box, the bubble's side and pointer, and the exact text.
#include "app/zanth_messenger/models/messenger_fakes.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/messenger_intro.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_messenger/pages/intro/mock_forward_and_details_pages.h"
#include "zanth_messenger/pages/intro/mock_messenger_page.h"
#include "zanth_messenger/pages/intro/mock_room_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <boost/json/parse.hpp>

#include <functional>
#include <memory>

namespace zanth::intro {
namespace {

using namespace std::chrono_literals;
using namespace zanth::messenger;

// The expected focuses of several steps are computed from these two, so the window must have
// exactly this size.
constexpr double kW = 1280;
constexpr double kH = 720;

// Runs the real tour in the real overlay view, with settings kept in a temporary file. No versions
// are handed to the store, so it takes the messenger's own, and no server stands behind it.
class MessengerIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so entries of an earlier test are dropped
        // before the kit is registered.
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerSingleton<KitContext>(kitShared);
        settings = std::make_unique<ZanthSettings>(SettingsStores{dir.filePath("prefs.ini"), nullptr});
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(int(kW), int(kH));
        host = new ZanthOverlayHost(*kitShared, &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        // Unlike the bare view of the store's test this one draws the bubbles, whose text, side
        // and position are compared below.
        c.overlayView = [this](IntroState& state) -> QWidget* { return new ZanthIntro(*kitShared, state); };
        store = std::make_unique<IntroState>(c);
    }
    void TearDown() override {
        // The store goes before the registry is emptied and before the members it points to, such
        // as the settings, are destroyed.
        store.reset();
        ServiceRegistry::instance().reset();
    }
    // The result is not waited for. The tests read the steps right after this call, so they depend
    // on initialize having set them up by the time it returns.
    void initialize(bool showAll) {
        auto initializing = store->initialize(IntroModule::messenger, showAll);
        Q_UNUSED(initializing);
    }
    // Null while no main layer is shown or it holds no message, so the tests assert on it before
    // they read its settings.
    ZanthIntroMessage* bubble() const {
        return store->mainLayer() ? store->mainLayer()->findChild<ZanthIntroMessage*>() : nullptr;
    }

    messenger_testing::FakeRoot root;
    std::shared_ptr<KitContext> kitShared = std::make_shared<KitContext>();
    // Declared before `settings`, so the directory with the preferences file is removed after the
    // settings are gone.
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    testsupport::ManualAnimationDriver clock;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<IntroState> store;
};

TEST_F(MessengerIntroTest, TheVersionsHoldTheirStepsAndAStoredVersionStartsAfterIt) {
    const IntroVersions& versions = messengerIntroVersions();
    QList<int> counts;
    for (const auto& version : versions)
        counts << int(version.size());
    // The first version is empty but still counts as number 1. A stored 3 therefore skips 0 + 7 +
    // 5 = 12 steps and leaves 9 + 3 = 12, starting at the chat's app bar, and a stored 5 skips the
    // whole tour.
    EXPECT_EQ(counts, (QList<int>{0, 7, 5, 9, 3}));
    EXPECT_EQ(&messengerIntroVersions(), &versions) << "built once";
    struct Case {
        const char* map;
        bool showAll;
        int steps;
        QString first;
    };
    for (const Case& c :
         {Case{"{}", false, 24, MockMessengerPage::messengerIntroIconCreateKey},
          Case{R"({"MESSENGER_INTRO": 3})", false, 12, MockRoomPage::messengerIntroChatAppBarKey},
          Case{R"({"MESSENGER_INTRO": 5})", false, 0, {}},
          Case{R"({"MESSENGER_INTRO": 5})", true, 24, MockMessengerPage::messengerIntroIconCreateKey}}) {
        SCOPED_TRACE(c.map);
        settings->setIntrosCompleted(boost::json::parse(c.map).as_object());
        initialize(c.showAll);
        // Fatal, because first() on an empty list below would be invalid.
        ASSERT_EQ(store->steps().size(), c.steps);
        if (c.steps > 0) {
            EXPECT_EQ(store->steps().first()->targetKey, c.first);
        }
    }
}

// What a row expects of its picture: its type and flags.
using PictureCheck = std::function<bool(QWidget* substrate)>;

// Makes a check that fails on a picture of another type before the flags are looked at, so `flags`
// may rely on a valid page. Without an argument the type alone decides.
template <typename T> PictureCheck is(std::function<bool(T&)> flags = [](T&) { return true; }) {
    return [flags](QWidget* w) {
        auto* page = qobject_cast<T*>(w);
        return page && flags(*page);
    };
}

// Both flags must match exactly, so a menu left open on a step that expects it closed fails too.
PictureCheck mainPage(bool menu, bool folder) {
    return is<MockMessengerPage>(
        [=](MockMessengerPage& p) { return p.showMenu() == menu && p.showCreateFolder() == folder; });
}

PictureCheck roomPage(std::function<bool(const MockRoomPage::Flags&)> flags) {
    return is<MockRoomPage>([flags](MockRoomPage& p) { return flags(p.flags()); });
}

// The plain chat: each of the six extras is off. The other room checks name just the flags that
// matter to their step.
bool none(const MockRoomPage::Flags& f) {
    return !f.showFavoriteSnackBar && !f.showLinkDialog && !f.showSelectedMessage && !f.highlightMessage &&
           !f.forwardedMessage && !f.showLinkMessage;
}

TEST_F(MessengerIntroTest, EachStepPointsAtItsElementWithItsFocusSideAndText) {
    using Focus = std::function<QRectF(const QRectF& box, const QRectF& other)>;
    // Gets the box of the step's element and the second box, which is a null rectangle in rows
    // without `otherKey`.
    struct Row {
        QString key;
        PictureCheck picture;
        QString otherKey; // the second box of a union
        Focus focus;
        double radius;
        PositionTriangle side;
        QString text;
    };
    const auto box = [](const QRectF& b, const QRectF&) { return b; };
    // Grows the box by d on each side: with 5, a box of 40 by 40 at (100, 100) becomes 50 by 50 at
    // (95, 95).
    const auto grown = [](double d) { return [d](const QRectF& b, const QRectF&) { return b.adjusted(-d, -d, d, d); }; };
    // Joins both boxes, then takes 12 off the left and the right; the height of the union stays.
    const auto narrowedUnion = [](const QRectF& b, const QRectF& o) { return b.united(o).adjusted(12, 0, -12, 0); };
    // Lifts the bottom of the union by 720 / 3.2 = 225, which leaves room below the focus for the
    // bubble.
    const auto raisedUnion = [](const QRectF& b, const QRectF& o) { return b.united(o).adjusted(0, 0, 0, -kH / 3.2); };
    // Takes `a` off the left and `c` off the right: narrowed(34, 14) moves the left edge by 34 and
    // makes the box 48 narrower.
    const auto narrowed = [](double a, double c) {
        return [a, c](const QRectF& b, const QRectF&) { return QRectF(b.left() + a, b.top(), b.width() - a - c, b.height()); };
    };
    // The width comes from the window and not from the box: 1280 - 48 = 1232, starting 24 to the
    // right of the box's left edge.
    const auto dialogBand = [](const QRectF& b, const QRectF&) { return QRectF(b.left() + 24, b.top(), kW - 48, b.height()); };
    using C = MockContactSelectionPage;
    // Shared by two neighbouring steps, the search field and the filter found by it, which are
    // explained on the same state of the page.
    const auto searchPicture = is<C>([](C& p) {
        return p.flags().searchText == QStringLiteral("Ста") && !p.flags().showFoundUsers && !p.flags().showFilterChips &&
               !p.flags().showSelectedUsers && p.flags().title == QStringLiteral("Выберите пользователей");
    });
    // The rows stand in the order of the tour, because the loop below moves the store on by one
    // step per row. A new step in the tour needs its row at the same place.
    const Row rows[] = {
        {MockMessengerPage::messengerIntroIconCreateKey, mainPage(true, false), {}, grown(5), 60, PositionTriangle::top,
         "Кликнув на эту кнопку Вы сможете отправить личное сообщение, создать группу или канал"},
        {MockMessengerPage::messengerIntroIconCreateExpandedKey, mainPage(true, false), {}, box, 0,
         PositionTriangle::bottom, "Также в выпадающем меню Вам доступны архивные чаты"},
        {MockMessengerPage::messengerIntroInvitationsKey, mainPage(false, false), {}, box, 16, PositionTriangle::top,
         "Здесь Вы можете увидеть все приглашения в чаты"},
        {MockMessengerPage::messengerIntroFieldSearchKey, mainPage(false, false), {}, grown(5), 60,
         PositionTriangle::top, "Здесь расположен поиск по чатам, каналам или группам"},
        {MockMessengerPage::messengerIntroRoomKey, mainPage(false, false), {}, box, 16, PositionTriangle::bottom,
         "Это сам чат. Вам доступны быстрые действия по долгому нажатию:\n- пометить чат, как непрочитанный\n- "
         "выключить уведомления\n- закрепить чат"},
        {MockMessengerPage::messengerIntroRoomKey, mainPage(false, false), {}, box, 16, PositionTriangle::bottom,
         "Также вы можете смахнуть влево, чтобы выйти из чата и смахнуть вправо, чтобы добавить в чат новых "
         "участников"},
        {MockMessengerPage::messengerIntroFavoriteRoomKey, mainPage(false, false), {}, box, 16,
         PositionTriangle::bottom,
         "Вы можете добавлять в избранное любые сообщения. Из быстрых действия для данного чата доступно только его "
         "закрепление"},
        {MockMessengerPage::messengerIntroCreateChannelKey, mainPage(true, true),
         MockMessengerPage::messengerIntroCreateGroupKey, narrowedUnion, 16, PositionTriangle::top,
         "Теперь при создании канала или группы вы можете добавлять участников по региону, департаменту или "
         "должности"},
        {C::messengerIntroSearchAppBarKey, searchPicture, C::messengerIntroGlobalSearchKey, raisedUnion, 0,
         PositionTriangle::top,
         "Начните вводить в строке поиска и появится новые фильтры соответствующие вашему запросу"},
        {C::messengerIntroFoundRoleKey, searchPicture, {}, grown(12), 16, PositionTriangle::top, "Выберите фильтр"},
        {C::messengerIntroSearchAppBarKey, is<C>([](C& p) {
             // The same element as two rows above, now after the choice: the search text is empty
             // again, and users, chips and the count in the title are there.
             return p.flags().showSelectedUsers && p.flags().showFilterChips && p.flags().showFoundUsers &&
                    p.flags().searchText.isEmpty() && p.flags().title == QStringLiteral("Выберите пользователей (3)");
         }),
         C::messengerIntroGlobalSearchKey, raisedUnion, 0, PositionTriangle::top,
         QStringLiteral("После выбора всех фильтров можно выделить всех пользователей и добавить в") + QChar(0xA0) +
             QStringLiteral("группу или канал")},
        {MockGroupCreateAndUpdatePage::messengerIntroInputGroupNameKey, is<MockGroupCreateAndUpdatePage>(),
         MockGroupCreateAndUpdatePage::messengerIntroInputGroupDescrKey, narrowedUnion, 16, PositionTriangle::top,
         "Добавьте название и описание для новой группы"},
        {MockRoomPage::messengerIntroChatAppBarKey, roomPage(none), {},
         [](const QRectF& b, const QRectF&) { return QRectF(b.left(), b.top(), kW, b.height()); }, 0,
         PositionTriangle::top, "Чтобы просмотреть информацию и вложения в группе/канале/ чате нажмите на название"},
        {MockRoomDetailsPage::messengerIntroRoomDetailsTabBarKey, is<MockRoomDetailsPage>([](MockRoomDetailsPage& p) {
             // The card with its menu must not be there yet, as it belongs to the next step. That
             // row needs no flag of its own, since its key has to be found on the picture.
             return !keyedWidget(&p, MockRoomDetailsPage::messengerIntroSelectedCardKey);
         }),
         {}, box, 0, PositionTriangle::top, "У вложений есть свое меню между которым можно переключаться"},
        {MockRoomDetailsPage::messengerIntroSelectedCardKey, is<MockRoomDetailsPage>(), {}, box, 16,
         PositionTriangle::top, "По долгому нажатию на элемент можно перейти к сообщению в чате или переслать его"},
        {MockRoomPage::messengerIntroHighlightMessageKey, roomPage([](const MockRoomPage::Flags& f) {
             // Tells this chat from the later ones with a forwarded message, which are the same
             // page type.
             return f.highlightMessage && !f.forwardedMessage && !f.showLinkMessage;
         }),
         {}, [](const QRectF& b, const QRectF&) { return QRectF(b.left(), b.top(), b.width(), b.height() - 4); }, 0,
         PositionTriangle::top,
         QStringLiteral("При переходе к сообщению в") + QChar(0xA0) +
             QStringLiteral("чате оно будет подсвечено светло зеленым цветом")},
        {MockRoomSelectionPage::messengerIntroRoomSelectionKey,
         is<MockRoomSelectionPage>([](MockRoomSelectionPage& p) { return !p.showForwardDialog(); }), {}, box, 0,
         PositionTriangle::top, "При пересылке вложения можно выбрать в какие чаты его переслать"},
        {MockRoomSelectionPage::messengerIntroForwardMessageDialogKey,
         is<MockRoomSelectionPage>([](MockRoomSelectionPage& p) { return p.showForwardDialog(); }), {}, dialogBand, 16,
         PositionTriangle::top, "Необходимо подтвердить пересылку сообщения"},
        {MockRoomPage::messengerIntroForwardMessageKey, roomPage([](const MockRoomPage::Flags& f) {
             // The forwarded message without link or dialog; the next two rows add one of these
             // each.
             return f.forwardedMessage && !f.showLinkMessage && !f.showLinkDialog;
         }),
         {}, narrowed(34, 14), 16, PositionTriangle::bottom,
         "Сообщение, которое вы переслали, в новом чате оно подсвечено голубым"},
        {MockRoomPage::messengerIntroFollowingALinkKey,
         roomPage([](const MockRoomPage::Flags& f) { return f.forwardedMessage && f.showLinkMessage; }), {},
         narrowed(14, 14), 12, PositionTriangle::bottom, "В разделе с ссылками можно перейти на внешние ресурсы"},
        {MockRoomPage::messengerIntroFollowingALinkDialogKey,
         roomPage([](const MockRoomPage::Flags& f) { return f.forwardedMessage && f.showLinkDialog; }), {}, dialogBand,
         16, PositionTriangle::top, "Необходимо подтвердить переход на внешний ресурс"},
        {MockRoomPage::messengerIntroChatKey, roomPage(none), {},
         [](const QRectF& b, const QRectF&) { return QRectF(b.left(), b.top(), kW, b.height() - kH / 3); }, 0,
         PositionTriangle::top,
         "Любое сообщение из ваших чатов, каналов и групп можно добавить в избранное, чтобы его не потерять и "
         "сохранить"},
        {MockRoomPage::messengerIntroSelectedMessageKey,
         roomPage([](const MockRoomPage::Flags& f) { return f.showSelectedMessage; }), {},
         [](const QRectF& b, const QRectF&) { return QRectF(b.left() + kW - 258, b.top(), 244, b.height()); }, 16,
         PositionTriangle::top,
         QStringLiteral("По долгому нажатию на") + QChar(0xA0) +
             QStringLiteral("сообщение можно вызвать меню, через которое сообщение можно добавить в избранное")},
        {MockRoomPage::messengerIntroFavoriteSnackBarKey,
         roomPage([](const MockRoomPage::Flags& f) { return f.showFavoriteSnackBar; }), {}, box, 20,
         PositionTriangle::bottom,
         QStringLiteral("Вы увидите уведомление об") + QChar(0xA0) +
             QStringLiteral("успешной отправке сообщения в избранное")},
    };
    // Together with the check after the loop this ties the rows to the tour: a missing row would
    // leave the tour running, and one too many would find it ended.
    ASSERT_EQ(std::size(rows), 24u);
    initialize(true);
    store->start(&window);
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << index++ << " " << row.key.toStdString());
        // Lets the change from the previous step end, so that the focus and the bubble belong to
        // this row.
        clock.advanceBy(1000ms);
        ASSERT_TRUE(store->isRunning());
        // Fatal, because once the order is off, each further comparison would be made against the
        // wrong row.
        ASSERT_EQ(store->currentStep()->targetKey, row.key);
        QWidget* picture = store->substrateLayer();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(row.picture(picture)) << picture->objectName().toStdString();
        // Counts the widgets that would be shown with the picture. A second visible one with the
        // same name would make it unclear which box the focus is drawn from.
        int carriers = 0;
        for (QWidget* w : picture->findChildren<QWidget*>(row.key))
            carriers += w->isVisibleTo(picture) ? 1 : 0;
        EXPECT_EQ(carriers, 1) << "the key on exactly one shown element";
        const QRectF b = keyedBox(picture, row.key);
        ASSERT_FALSE(b.isNull());
        const QRectF other = row.otherKey.isEmpty() ? QRectF() : keyedBox(picture, row.otherKey);
        if (!row.otherKey.isEmpty()) {
            ASSERT_FALSE(other.isNull());
        }
        // The expected focus is derived from the box as it was really laid out, so fonts and
        // styles may move the element without breaking the test.
        const IntroRRect expected{row.focus(b, other), row.radius};
        const IntroRRect focus = store->rRectFocus();
        EXPECT_NEAR(focus.rect.left(), expected.rect.left(), 0.01);
        EXPECT_NEAR(focus.rect.top(), expected.rect.top(), 0.01);
        EXPECT_NEAR(focus.rect.width(), expected.rect.width(), 0.01);
        EXPECT_NEAR(focus.rect.height(), expected.rect.height(), 0.01);
        EXPECT_EQ(focus.radius, expected.radius);
        ASSERT_TRUE(bubble());
        EXPECT_EQ(bubble()->settings().text, row.text);
        // Equal texts already have equal counts; a failure here shows that no-break spaces are
        // what differs, which is hard to see in two printed texts.
        EXPECT_EQ(bubble()->settings().text.count(QChar(0xA0)), row.text.count(QChar(0xA0)));
        EXPECT_EQ(bubble()->settings().positionTriangle, row.side);
        const QMargins margin = bubble()->settings().margin;
        // The gap of 12 lies on the side of the pointer, between the bubble and the focus.
        EXPECT_EQ(row.side == PositionTriangle::top ? margin.top() : margin.bottom(), 12);
        // The parent of the bubble is what is placed against the focus. With the pointer on top it
        // begins where the focus ends, within a pixel; with the pointer at the bottom it must
        // merely end no lower than the top of the focus.
        const QRect column = bubble()->parentWidget()->geometry();
        if (row.side == PositionTriangle::top)
            EXPECT_NEAR(column.top(), focus.rect.bottom(), 1);
        else
            EXPECT_LE(column.bottom(), focus.rect.top() + 1);
        store->next();
    }
    // The last pass of the loop called next() on step 23, which has no successor, so the tour is
    // over.
    clock.advanceBy(100ms);
    EXPECT_FALSE(store->isRunning());
}

// A pointer given from the focus stands at that x of the window on the bubble's edge: under the
// focus's centre on the centred steps, a third in from the right on the selected message's.
TEST_F(MessengerIntroTest, TheCentredPointersStandUnderTheFocus) {
    // The indices are those of the full tour of 24 steps, in the same order as the rows of the
    // test above. `tip` gives the expected x in the window from the focus.
    const struct {
        int index;
        std::function<double(const QRectF&)> tip;
    } cases[] = {
        {8, [](const QRectF& f) { return f.center().x(); }},
        {12, [](const QRectF& f) { return f.center().x(); }},
        {22, [](const QRectF& f) { return f.right() - f.width() / 3 + 12; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Each pass ends its tour and so empties the steps; showing all keeps the indices valid
        // whatever has been stored in between.
        initialize(true);
        // A range of one step, such as [8, 9), opens the tour directly at the step to be measured.
        store->start(&window, {}, c.index, c.index + 1);
        clock.advanceBy(1000ms);
        ASSERT_TRUE(bubble());
        const double left = bubble()->mapTo(&window, QPoint(0, 0)).x();
        // The tip is given within the bubble, so the bubble's left edge in the window is added. At
        // index 22 with a focus from 1022 to 1266, 244 wide, the pointer is expected at 1266 -
        // 81.33 + 12 = 1196.67.
        EXPECT_NEAR(left + bubble()->settings().pointsTriangle.tip.x(), c.tip(store->rRectFocus().rect), 0.5);
        store->finish();
        clock.advanceBy(100ms);
    }
}

} // namespace
} // namespace zanth::intro
