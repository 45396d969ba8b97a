#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/router/router_state.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/pages/contact_selection_page_init_data.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {
class ZanthRouter;
}

namespace zanth::messenger {

// Names of the pages that have no route of their own.
namespace routeless {
inline const QString thread = QStringLiteral("thread_page");
inline const QString roomSource = QStringLiteral("room_source_page");
inline const QString eventSource = QStringLiteral("event_source_page");
inline const QString pollResult = QStringLiteral("poll_result_page");
inline const QString createPoll = QStringLiteral("create_poll_page");
inline const QString photoGallery = QStringLiteral("photo_gallery_page");
inline const QString roomSelection = QStringLiteral("room_selection_page");
} // namespace routeless

// Where a page without a route goes: the calling screen's navigator or the root one above the
// workspace shell.
enum class RoutelessNavigator { context, root };
// plain: an ordinary page; fullScreen: marked as a full-screen dialog; zoom: grows as it opens.
enum class RoutelessForm { plain, fullScreen, zoom };

// What a page without a route is opened with; each page reads the fields it needs.
struct RoutelessPage {
    QString name;
    RoutelessNavigator navigator = RoutelessNavigator::context;
    RoutelessForm form = RoutelessForm::plain;

    QString roomId;
    QString eventId;
    RoomPtr room;
    std::optional<Event> event;
    std::optional<MessagePoll> poll;
    // The poll form: the message being replied to, and whether the channel posts it.
    std::optional<Event> replyEvent;
    bool onBehalfOfChannel = false;
    // The gallery.
    QList<PhotoMessage> photos;
    int initialIndex = 0;
    QString text;
    std::function<void(const PhotoMessage& photo)> onDelete;
    std::function<void(const PhotoMessage& photo)> onShare;
    // The room picker: its title and the items it sends.
    QString title;
    QList<Event> messages;
    std::optional<ZanthUser> contact;
    QVariant activity;
    QVariant discount;
    QVariant news;
    QVariant story;
};

// The screens of the messenger's pages, set by the screens as they come. A route without one
// shows the router's placeholder; a page without a route and without an opener is not opened.
class MessengerPages {
public:
    using PageFactory = std::function<QWidget*(const RouterState& state)>;
    using PickerFactory = std::function<QWidget*(const RouterState& state, const ContactSelectionPageInitData& data)>;
    // Shows the page on its navigator in its form; the result is the page's.
    using RoutelessOpener = std::function<QCoro::Task<QVariant>(ZanthRouter& router, const RoutelessPage& page)>;

    static MessengerPages& instance();
    void set(const QString& routeName, PageFactory factory) { m_pages.insert(routeName, std::move(factory)); }
    void setPicker(PickerFactory factory) { m_picker = std::move(factory); }
    void setRouteless(const QString& pageName, RoutelessOpener opener);
    QWidget* build(const QString& routeName, const RouterState& state) const;
    QWidget* buildPicker(const RouterState& state, const ContactSelectionPageInitData& data) const;
    bool hasRouteless(const QString& pageName) const;
    // Without an opener: nothing, a null result, and one log line per page name.
    QCoro::Task<QVariant> open(ZanthRouter& router, RoutelessPage page);

private:
    QHash<QString, PageFactory> m_pages;
    PickerFactory m_picker;
    QHash<QString, RoutelessOpener> m_routeless;
    QSet<QString> m_reportedMissing;
};

} // namespace zanth::messenger
