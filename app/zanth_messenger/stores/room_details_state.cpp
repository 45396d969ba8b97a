/*
 * Holds the display state of a room details page as Qt property bindings. The room is read from
 * the messenger root's room state; the header flag and room title follow from the room, while the
 * title and tab bar switches compare the scroll offset with heights the page reports. The app bar
 * title combines both sides. Scrolling arrives through the controller's scrolled signal, which
 * copies the offset into the property the bindings read. initialize() creates that controller and
 * starts the search, and dispose() undoes both.
 */
#include "room_details_state.h"

#include "messenger_state.h"
#include "room_state.h"

#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/utils/binding_guard.h"

namespace zanth::messenger {

namespace {

const QString kDetailsInformationTitle = QStringLiteral("Информация");

} // namespace

// Emits scrolled() itself, so a jump made from code updates the store just as a move by the user
// does. With no position attached it neither moves nor signals.
void RoomDetailsScrollController::jumpTo(double offset) {
    if (!hasClients())
        return;
    m_position.jumpTo(offset);
    Q_EMIT scrolled();
}

RoomDetailsState::RoomDetailsState(QString roomId, MessengerState& root, QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_root(root) {
    RoomState* state = m_root.getRoomState(m_roomId);
    // The pointer is looked up once and kept by the binding, so that room state has to live as
    // long as this property; roomState() looks it up anew on each call.
    m_room.setBinding([state] { return state->bindableRoom().value(); });
    m_showHeader.setBinding([this] {
        reserveBindingDependencies();
        const RoomPtr current = m_room.value();
        // False for a favorite room and also while there is no room.
        return current && !current->bindableIsFavorite().value();
    });
    m_roomTitle.setBinding([this] {
        reserveBindingDependencies();
        const RoomPtr current = m_room.value();
        return current ? current->bindableTitle().value() : kDetailsInformationTitle;
    });
    // Strictly greater: with a title height of 40 the limit is 168, so offset 168 still counts as
    // visible and 169 as hidden.
    m_isTitleHidden.setBinding([this] { return m_topOffset.value() > kTitleTop + m_titleHeight.value(); });
    m_appbarTitle.setBinding([this] {
        // All three values are read before the choice, so the binding depends on each of them
        // whichever branch is taken.
        const bool hidden = m_isTitleHidden.value();
        const bool header = m_showHeader.value();
        const QString title = m_roomTitle.value();
        return !hidden && header ? kDetailsInformationTitle : title;
    });
    // With a header height of 0 this already holds at offset 0, which is how a page without a
    // header has its tab bar stuck from the start.
    m_isTabbarSticky.setBinding([this] { return m_topOffset.value() >= m_headerHeight.value(); });
}

RoomDetailsState::~RoomDetailsState() = default;

RoomState* RoomDetailsState::roomState() const {
    return m_root.getRoomState(m_roomId);
}

bool RoomDetailsState::canEdit() const {
    const RoomPtr current = m_room.value();
    return current && current->canEdit();
}

bool RoomDetailsState::canGenerateLink() const {
    const RoomPtr current = m_room.value();
    return current && current->canGenerateLink();
}

std::optional<QString> RoomDetailsState::description() const {
    const RoomPtr current = m_room.value();
    return current ? current->topic() : std::nullopt;
}

std::optional<QString> RoomDetailsState::rules() const {
    const RoomPtr current = m_room.value();
    if (!current)
        return std::nullopt;
    return current->rules();
}

std::optional<QString> RoomDetailsState::avatarLink() const {
    const RoomPtr current = m_room.value();
    if (!current)
        return std::nullopt;
    const std::optional<QUrl> uri = current->avatarUri();
    if (!uri)
        return std::nullopt;
    return getDownloadLink(*uri).toString();
}

QList<User> RoomDetailsState::allMembers() const {
    const RoomPtr current = m_room.value();
    return current ? current->members() : QList<User>();
}

bool RoomDetailsState::isSyncLoading() const {
    return m_root.syncState().isLoading();
}

QCoro::Task<void> RoomDetailsState::initialize() {
    initializeScrollController();
    if (!m_showHeader.value()) {
        setHeaderHeight(0);
        pinTabbar();
    }
    auto searching = initializeSearch(true);
    co_await std::move(searching);
}

QCoro::Task<void> RoomDetailsState::dispose() {
    disposeSearch();
    if (m_scrollController) {
        // Disconnected before it is destroyed; the empty pointer then lets a later initialize()
        // create a new controller.
        m_scrollController->disconnect(this);
        m_scrollController.reset();
    }
    co_return;
}

void RoomDetailsState::initializeScrollController() {
    if (m_scrollController)
        return;
    m_scrollController = std::make_unique<RoomDetailsScrollController>();
    connect(m_scrollController.get(), &RoomDetailsScrollController::scrolled, this,
            [this] { handleScrolling(); });
}

void RoomDetailsState::handleScrolling() {
    setTopOffset(isScrollControllerReady() ? m_scrollController->offset() : 0.0);
}

double RoomDetailsState::setHeaderHeight(double height) {
    m_headerHeight = height;
    return height;
}

double RoomDetailsState::setTitleHeight(double height) {
    m_titleHeight = height;
    return height;
}

double RoomDetailsState::setTopOffset(double offset) {
    m_topOffset = offset;
    return offset;
}

void RoomDetailsState::pinTabbar() {
    if (!isScrollControllerReady())
        return;
    const double header = m_headerHeight.value();
    // The offset is stored before the jump, but the jump's scrolled() signal makes
    // handleScrolling() read the position back. If the page stops short of the header height, the
    // offset it really reached is what stays.
    setTopOffset(header);
    m_scrollController->jumpTo(header);
}

QString RoomDetailsState::toString() const {
    // Absent values print as "null", and members are given as a count only.
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); };
    const RoomPtr current = m_room.value();
    QStringList lines;
    lines << QStringLiteral("headerHeight: %1").arg(m_headerHeight.value())
          << QStringLiteral("titleHeight: %1").arg(m_titleHeight.value())
          << QStringLiteral("topOffset: %1").arg(m_topOffset.value())
          << QStringLiteral("room: %1").arg(current ? current->id() : QStringLiteral("null"))
          << QStringLiteral("isSyncLoading: %1").arg(flag(isSyncLoading()))
          << QStringLiteral("showHeader: %1").arg(flag(m_showHeader.value()))
          << QStringLiteral("roomTitle: %1").arg(m_roomTitle.value())
          << QStringLiteral("canEdit: %1").arg(flag(canEdit()))
          << QStringLiteral("rules: %1").arg(text(rules()))
          << QStringLiteral("description: %1").arg(text(description()))
          << QStringLiteral("canGenerateLink: %1").arg(flag(canGenerateLink()))
          << QStringLiteral("isTabbarSticky: %1").arg(flag(m_isTabbarSticky.value()))
          << QStringLiteral("allMembers: %1").arg(allMembers().size())
          << QStringLiteral("isTitleHidden: %1").arg(flag(m_isTitleHidden.value()))
          << QStringLiteral("avatarLink: %1").arg(text(avatarLink()))
          << QStringLiteral("appbarTitle: %1").arg(m_appbarTitle.value());
    return lines.join(QLatin1Char('\n'));
}

} // namespace zanth::messenger
