/*
 * Describes the messenger tour as lists of steps, each pairing a target key and a text with
 * functions that build the picture, shape the hole and place the bubble. Making the lists creates
 * no widgets: small factories return closures, and step() wraps them into the builders of an
 * IntroStep. When the builders run, the state gives the target's box, the focus shape turns it
 * into the hole, and the bubble's edge and pointer are worked out from that hole. The closures
 * hold copies of their arguments, because the lists live in a static and outlast the calls that
 * made them.
 */
#include "messenger_intro.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_messenger/pages/intro/mock_forward_and_details_pages.h"
#include "zanth_messenger/pages/intro/mock_messenger_page.h"
#include "zanth_messenger/pages/intro/mock_room_page.h"

#include <functional>

namespace zanth::intro {

// Named apart from the other tours' helpers, which share a unity translation unit with these.
namespace messengertour {
namespace {

using messenger::MockContactSelectionPage;
using messenger::MockGroupCreateAndUpdatePage;
using messenger::MockMessengerPage;
using messenger::MockRoomDetailsPage;
using messenger::MockRoomPage;
using messenger::MockRoomSelectionPage;

// Called only inside closures, so the registry is asked when a picture or a bubble is built, not
// when the step lists are made. KitContext has to be registered by then.
KitContext& kit() { return ServiceRegistry::instance().get<KitContext>(); }

using Substrate = std::function<QWidget*()>;
using Focus = std::function<IntroRRect(IntroState& state, const QRectF& box)>;
using Pointer = std::function<PointsTriangle(const IntroRRect& focus, QSizeF screen)>;

// The bubble's side and pointer and the column's inset from the screen's sides.
struct Bubble {
    // Names the bubble's edge that carries the pointer, and so also the side of the hole: a
    // pointer on the top edge means the bubble stands below the hole.
    PositionTriangle position;
    Pointer pointer;
    // The corner radius of the bubble; the hole's radius comes from the Focus function.
    double radius = 16;
    double inset = 12;
    // The pointer is given in the bubble's own x (a fixed pointer), not from the window's.
    bool ownPointer = false;
};

// The scripts give a pointer's x in the bubble's coordinates on a phone, where the bubble stands
// 12 from the screen's left edge: the window's x is 12 more.
constexpr double kPhoneBubbleLeft = 12;

// Turns the short description of a step into the three builders. The key does double duty: it is
// the target that skipStep() looks for and the name under which the focus builder asks the state
// for the box.
IntroStepPtr step(const QString& key, Substrate substrate, Focus focus, QString text, Bubble bubble) {
    auto s = std::make_shared<IntroStep>();
    s->targetKey = key;
    s->substrateBuilder = [substrate](IntroState&) -> QWidget* { return substrate(); };
    s->focusBuilder = [key, focus](IntroState& state) {
        const QRectF box = state.boxOf(key);
        // A target without a box gives the zero focus, so the shape functions below are called
        // only with a real box and need no check of their own.
        return box.isNull() ? IntroRRect{} : focus(state, box);
    };
    s->mainLayerBuilder = [text, bubble](IntroState& state) -> QWidget* {
        // The hole is read back from the state instead of being computed again here, so the bubble
        // is placed against the same focus the state holds.
        const IntroRRect f = state.rRectFocus();
        const QSizeF screen = state.screenSize();
        ZanthIntroMessage::Settings message;
        message.text = text;
        message.borderRadius = bubble.radius;
        message.positionTriangle = bubble.position;
        const bool below = bubble.position == PositionTriangle::top;
        // The margin of 12 is on the side that faces the hole, the same side as the pointer.
        message.margin = below ? QMargins(0, 12, 0, 0) : QMargins(0, 0, 0, 12);
        IntroPlacement placement;
        placement.inset = bubble.inset;
        placement.above = !below;
        // The edge is measured from the side of the screen the bubble hangs on. Below, it is the
        // hole's bottom counted from the top; above, it is the distance from the screen's bottom
        // up to the hole's top: on a screen 800 high with the hole's top at 600, the edge is 200.
        placement.edge = below ? f.rect.top() + f.rect.height() : screen.height() - f.rect.top();
        PointsTriangle points = bubble.pointer(f, screen);
        // Pointers that follow the focus are moved 12 to the right first, and only then passed on
        // with the inset and radius. For a hole centred at 100, centreTop puts the tip at 88, and
        // the shift brings it to 100. A fixed pointer skips both steps, as its x is already the
        // bubble's own.
        if (!bubble.ownPointer) {
            for (QPointF* p : {&points.baseLeft, &points.tip, &points.baseRight})
                p->rx() += kPhoneBubbleLeft;
            points = pointerOnBubble(points, screen, placement.inset, message.borderRadius);
        }
        message.pointsTriangle = points;
        return introStepLayer(kit(), state, message, placement);
    };
    return s;
}

double cx(const IntroRRect& f) { return f.rect.center().x(); }

// ---- pointers
PointsTriangle centreTop(const IntroRRect& f, QSizeF) { return {{cx(f) - 24, 12}, {cx(f) - 12, 3}, {cx(f), 12}}; }
// Ignores the focus and the screen. These x values belong to the bubble itself, so this pointer
// goes with ownPointer set, as in belowFixed(); otherwise it would be shifted by 12 and converted
// like a window position.
PointsTriangle fixedTop(const IntroRRect&, QSizeF) { return {{25, 13}, {40, 3}, {55, 13}}; }
// Stands near the hole's left side whatever its width: with the left at 16 the points are at 52,
// 64 and 76 before the shift. The tip's y of 21 lies under the base's 12, so the pointer looks
// down; the top pointers have their tip at 3, over the base.
PointsTriangle leftBottom(const IntroRRect& f, QSizeF) {
    const double l = f.rect.left();
    return {{l + 36, 12}, {l + 48, 21}, {l + 60, 12}};
}
PointsTriangle centreBottom(const IntroRRect& f, QSizeF) { return {{cx(f) - 12, 12}, {cx(f), 21}, {cx(f) + 12, 12}}; }

Bubble belowCentre() { return {PositionTriangle::top, centreTop}; }
// The values fill Bubble in the order of its fields: 16 is the radius, then the inset, and the
// last true is ownPointer. Inserting a field into Bubble would change what they mean.
Bubble belowFixed(double inset = 12) { return {PositionTriangle::top, fixedTop, 16, inset, true}; }
Bubble aboveLeft() { return {PositionTriangle::bottom, leftBottom}; }

// ---- focus shapes
IntroRRect rr(const QRectF& r, double radius) { return {r, radius}; }
Focus box(double radius) {
    return [radius](IntroState&, const QRectF& b) { return rr(b, radius); };
}
// Moves each side outwards by d, so a 40 by 40 box grown by 5 becomes 50 by 50 around the same
// centre.
Focus grown(double d, double radius) {
    return [d, radius](IntroState&, const QRectF& b) { return rr(b.adjusted(-d, -d, d, d), radius); };
}
// Cuts a from the left and b from the right: narrowed(34, 14, 16) turns a width of 300 into 252.
// The width stops at zero when the box is narrower than both cuts together.
Focus narrowed(double a, double b, double radius) {
    return [a, b, radius](IntroState&, const QRectF& r) {
        return rr(QRectF(r.left() + a, r.top(), std::max(0.0, r.width() - a - b), r.height()), radius);
    };
}
// The union with another keyed element of the same screen, then narrowed or its bottom raised.
Focus unionWith(const QString& other, double narrowLeft, double narrowRight, double raiseByHeightOver,
                double radius) {
    // When the other element has no box, united() with the null rectangle gives back b, so the
    // shape falls back to the target alone.
    return [=](IntroState& state, const QRectF& b) {
        QRectF u = b.united(state.boxOf(other));
        u.setLeft(u.left() + narrowLeft);
        u.setRight(u.right() - narrowRight);
        // The divisor says which part of the screen's height is taken off the bottom: 3.2 on a
        // screen 800 high raises it by 250. Zero means no raise, and the check also keeps it out
        // of the division.
        if (raiseByHeightOver > 0)
            u.setBottom(u.bottom() - state.screenSize().height() / raiseByHeightOver);
        // Narrowing or raising can push one side past the opposite one; normalized() swaps them so
        // that the width and height don't go negative.
        return rr(u.normalized(), radius);
    };
}
// The width of the picture under an element that starts at its left: the screen's when the
// picture fills it; beside the program's rail the picture starts after the rail, and a shape
// measured from the box's left by the whole screen's width would run off the window.
double pictureWidth(IntroState& state, const QRectF& b) {
    // A screen 1000 wide with the box starting at 80 gives 920. A box that starts left of the
    // window counts as starting at 0, so the result is never wider than the screen.
    return std::max(0.0, state.screenSize().width() - std::max(0.0, b.left()));
}
// Across the picture from the box's left, the box's height less the given part of the screen's.
Focus band(double heightLessOver, double radius) {
    // With heightLessOver 3 on a screen 900 high, a box 900 high is cut to 600. Zero keeps the
    // full height; the box's own width is not used.
    return [=](IntroState& state, const QRectF& b) {
        const QSizeF screen = state.screenSize();
        const double less = heightLessOver > 0 ? screen.height() / heightLessOver : 0;
        return rr(QRectF(b.left(), b.top(), pictureWidth(state, b), std::max(0.0, b.height() - less)), radius);
    };
}
// From the box's left plus lead, the picture's width less widthLess.
Focus fromLeft(double lead, double widthLess, double radius) {
    // For a dialog centred in the picture: fromLeft(24, 48, 16) over a picture 400 wide that
    // starts at 0 gives x 24 and width 352, leaving 24 free on both sides.
    return [=](IntroState& state, const QRectF& b) {
        return rr(QRectF(b.left() + lead, b.top(), std::max(0.0, pictureWidth(state, b) - widthLess), b.height()),
                  radius);
    };
}

// ---- the pictures
Substrate mainPage(bool menu, bool folder = false) {
    // Makes a new page without a parent at each call, so steps that use the same arguments still
    // don't share a widget.
    return [menu, folder] { return new MockMessengerPage(kit(), menu, folder); };
}
Substrate room(MockRoomPage::Flags flags = {}) {
    return [flags] { return new MockRoomPage(kit(), flags); };
}
Substrate contacts(MockContactSelectionPage::Flags flags) {
    return [flags] { return new MockContactSelectionPage(kit(), flags); };
}

QList<IntroStepPtr> version2() {
    using P = MockMessengerPage;
    // The room key is the target of two steps in a row: the hole keeps its shape and only the text
    // changes.
    return {
        step(P::messengerIntroIconCreateKey, mainPage(true), grown(5, 60),
             QStringLiteral("Кликнув на эту кнопку Вы сможете отправить личное сообщение, создать группу или канал"),
             {PositionTriangle::top,
              [](const IntroRRect& f, QSizeF screen) {
                  // The base is tied to the window's right edge and the tip to the hole's centre.
                  // At a width of 360 the base points are 298 and 324, or 310 and 336 after the
                  // shift in step(), while the tip ends exactly on the centre.
                  const double w = screen.width();
                  return PointsTriangle{{w - 62, 12}, {cx(f) - 12, 3}, {w - 36, 12}};
              }}),
        step(P::messengerIntroIconCreateExpandedKey, mainPage(true), box(0),
             QStringLiteral("Также в выпадающем меню Вам доступны архивные чаты"), aboveLeft()),
        step(P::messengerIntroInvitationsKey, mainPage(false), box(16),
             QStringLiteral("Здесь Вы можете увидеть все приглашения в чаты"), belowFixed(24)),
        step(P::messengerIntroFieldSearchKey, mainPage(false), grown(5, 60),
             QStringLiteral("Здесь расположен поиск по чатам, каналам или группам"), belowFixed(24)),
        step(P::messengerIntroRoomKey, mainPage(false), box(16),
             QStringLiteral("Это сам чат. Вам доступны быстрые действия по долгому нажатию:\n"
                            "- пометить чат, как непрочитанный\n"
                            "- выключить уведомления\n"
                            "- закрепить чат"),
             aboveLeft()),
        step(P::messengerIntroRoomKey, mainPage(false), box(16),
             QStringLiteral("Также вы можете смахнуть влево, чтобы выйти из чата и смахнуть вправо, чтобы добавить в "
                            "чат новых участников"),
             aboveLeft()),
        step(P::messengerIntroFavoriteRoomKey, mainPage(false), box(16),
             QStringLiteral("Вы можете добавлять в избранное любые сообщения. Из быстрых действия для данного чата "
                            "доступно только его закрепление"),
             aboveLeft()),
    };
}

QList<IntroStepPtr> version3() {
    using C = MockContactSelectionPage;
    // Two states of the same selection page, before and after a choice. contacts() copies the
    // flags into its closure, so these locals may go when the function returns.
    C::Flags search;
    search.searchText = QStringLiteral("Ста");
    search.title = QStringLiteral("Выберите пользователей");
    C::Flags chosen;
    chosen.showSelectedUsers = true;
    chosen.showFilterChips = true;
    chosen.showFoundUsers = true;
    chosen.title = QStringLiteral("Выберите пользователей (3)");
    return {
        step(MockMessengerPage::messengerIntroCreateChannelKey, mainPage(true, true),
             unionWith(MockMessengerPage::messengerIntroCreateGroupKey, 12, 12, 0, 16),
             QStringLiteral("Теперь при создании канала или группы вы можете добавлять участников по региону, "
                            "департаменту или должности"),
             belowFixed()),
        step(C::messengerIntroSearchAppBarKey, contacts(search), unionWith(C::messengerIntroGlobalSearchKey, 0, 0, 3.2, 0),
             QStringLiteral("Начните вводить в строке поиска и появится новые фильтры соответствующие вашему запросу"),
             belowCentre()),
        step(C::messengerIntroFoundRoleKey, contacts(search), grown(12, 16), QStringLiteral("Выберите фильтр"),
             belowCentre()),
        step(C::messengerIntroSearchAppBarKey, contacts(chosen), unionWith(C::messengerIntroGlobalSearchKey, 0, 0, 3.2, 0),
             QStringLiteral("После выбора всех фильтров можно выделить всех пользователей и добавить в\u00A0группу "
                            "или канал"),
             belowCentre()),
        step(MockGroupCreateAndUpdatePage::messengerIntroInputGroupNameKey,
             [] { return new MockGroupCreateAndUpdatePage(kit()); },
             unionWith(MockGroupCreateAndUpdatePage::messengerIntroInputGroupDescrKey, 12, 12, 0, 16),
             QStringLiteral("Добавьте название и описание для новой группы"), belowCentre()),
    };
}

QList<IntroStepPtr> version4() {
    using R = MockRoomPage;
    R::Flags highlight;
    highlight.highlightMessage = true;
    R::Flags forwarded;
    forwarded.forwardedMessage = true;
    // link and dialog start as copies of forwarded, so the forwarded message is present in them
    // too. The copies have to come after forwardedMessage is set.
    R::Flags link = forwarded;
    link.showLinkMessage = true;
    R::Flags dialog = forwarded;
    dialog.showLinkDialog = true;
    // Differs from the other bubbles in this tour by its radius of 12 instead of 16; the inset
    // stays at its default.
    const Bubble aboveTight{PositionTriangle::bottom, centreBottom, 12};
    return {
        step(R::messengerIntroChatAppBarKey, room(), band(0, 0),
             QStringLiteral("Чтобы просмотреть информацию и вложения в группе/канале/ чате нажмите на название"),
             belowCentre()),
        step(MockRoomDetailsPage::messengerIntroRoomDetailsTabBarKey, [] { return new MockRoomDetailsPage(kit(), false); },
             box(0), QStringLiteral("У вложений есть свое меню между которым можно переключаться"), belowCentre()),
        step(MockRoomDetailsPage::messengerIntroSelectedCardKey, [] { return new MockRoomDetailsPage(kit(), true); },
             box(16), QStringLiteral("По долгому нажатию на элемент можно перейти к сообщению в чате или переслать его"),
             belowCentre()),
        step(R::messengerIntroHighlightMessageKey, room(highlight),
             [](IntroState&, const QRectF& b) { return rr(QRectF(b.left(), b.top(), b.width(), std::max(0.0, b.height() - 4)), 0); },
             QStringLiteral("При переходе к сообщению в\u00A0чате оно будет подсвечено светло зеленым цветом"),
             belowCentre()),
        step(MockRoomSelectionPage::messengerIntroRoomSelectionKey, [] { return new MockRoomSelectionPage(kit(), false); },
             box(0), QStringLiteral("При пересылке вложения можно выбрать в какие чаты его переслать"), belowCentre()),
        step(MockRoomSelectionPage::messengerIntroForwardMessageDialogKey,
             [] { return new MockRoomSelectionPage(kit(), true); }, fromLeft(24, 48, 16),
             QStringLiteral("Необходимо подтвердить пересылку сообщения"), belowCentre()),
        step(R::messengerIntroForwardMessageKey, room(forwarded), narrowed(34, 14, 16),
             QStringLiteral("Сообщение, которое вы переслали, в новом чате оно подсвечено голубым"), aboveTight),
        step(R::messengerIntroFollowingALinkKey, room(link), narrowed(14, 14, 12),
             QStringLiteral("В разделе с ссылками можно перейти на внешние ресурсы"), aboveTight),
        step(R::messengerIntroFollowingALinkDialogKey, room(dialog), fromLeft(24, 48, 16),
             QStringLiteral("Необходимо подтвердить переход на внешний ресурс"), belowCentre()),
    };
}

QList<IntroStepPtr> version5() {
    using R = MockRoomPage;
    // Each flag set shows one addition to the room page; the first step uses the page with default
    // flags.
    R::Flags selected;
    selected.showSelectedMessage = true;
    R::Flags snack;
    snack.showFavoriteSnackBar = true;
    return {
        step(R::messengerIntroChatKey, room(), band(3, 0),
             QStringLiteral("Любое сообщение из ваших чатов, каналов и групп можно добавить в избранное, чтобы его не "
                            "потерять и сохранить"),
             belowCentre()),
        step(R::messengerIntroSelectedMessageKey, room(selected),
             [](IntroState& state, const QRectF& b) {
                 // The hole is measured from the picture's right side, not from the box's width.
                 // With the box at 0 and a picture 400 wide it starts at 142 and is 244 wide, so
                 // it ends at 386, 14 short of the right side.
                 const double w = pictureWidth(state, b);
                 return rr(QRectF(b.left() + w - 258, b.top(), 258 - 14, b.height()), 16);
             },
             QStringLiteral("По долгому нажатию на\u00A0сообщение можно вызвать меню, через которое сообщение можно "
                            "добавить в избранное"),
             {PositionTriangle::top,
              [](const IntroRRect& f, QSizeF) {
                  // Points at a spot one third of the hole's width in from its right side: for a
                  // hole that ends at 386 and is 244 wide, p is about 304.7, and the shift in
                  // step() then adds 12.
                  const double p = f.rect.right() - f.rect.width() / 3;
                  return PointsTriangle{{p - 12, 12}, {p, 3}, {p + 12, 12}};
              }}),
        step(R::messengerIntroFavoriteSnackBarKey, room(snack), box(20),
             QStringLiteral("Вы увидите уведомление об\u00A0успешной отправке сообщения в избранное"), aboveLeft()),
    };
}

} // namespace
} // namespace messengertour

const IntroVersions& messengerIntroVersions() {
    // The empty first list holds position 0, so position 1 is version2() and so on; dropping it
    // would move every later version to another position. The static is initialised once, even
    // with several threads calling, and the returned reference stays valid for later calls.
    static const IntroVersions versions{{}, messengertour::version2(), messengertour::version3(),
                                        messengertour::version4(), messengertour::version5()};
    return versions;
}

} // namespace zanth::intro
