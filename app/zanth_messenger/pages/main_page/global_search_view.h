#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/pages/public_channels/public_channel_list_tile.h"

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace zanth {
class KitContext;
class StickyHeaders;
} // namespace zanth

namespace zanth::messenger {

class Event;
class MessengerGlobalSearchState;
class MessengerState;
struct PublicRoomEntry;

// A found message: its room's avatar and title, the text with the term marked, the date.
class MessageListTile : public QWidget {
    Q_OBJECT
public:
    MessageListTile(KitContext& kit, const Event& event, const QString& term, std::function<void()> onTap,
                    QWidget* parent = nullptr);
    // The text as shown: the found pieces marked, everything else plain.
    QString shownHtml() const { return m_html; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
    QString m_html;
};

// What the global search found for the field's term: the user's rooms, public channels and
// messages, each a section with its count and a show-all toggle past ten rows.
class GlobalSearchView : public QScrollArea {
    Q_OBJECT
public:
    struct Links {
        std::function<void(const QString& roomId)> openRoom;
        // A public channel opens under the name the directory gives it.
        std::function<void(const QString& roomId, const QString& name)> openPublicRoom;
        std::function<void(const QString& roomId, const QString& eventId)> openRoomAtEvent;
    };

    GlobalSearchView(KitContext& kit, MessengerState& state, Links links, QWidget* parent = nullptr);
    // Follows the search the property holds (none: an empty view).
    GlobalSearchView(KitContext& kit, QBindable<MessengerGlobalSearchState*> search, Links links,
                     QWidget* parent = nullptr);

    // The section headers' titles as shown, e.g. "Чаты, группы, каналы (11)".
    QStringList sectionTitles() const;
    bool showsNothingFound() const;
    StickyHeaders* stickyHeaders() const { return m_sticky; }

private:
    void follow(MessengerGlobalSearchState* search);
    void rebuild();
    void addSection(const QString& title, std::optional<int> count, bool canToggle, bool expanded,
                    std::function<void()> toggle);

    KitContext& m_kit;
    Links m_links;
    MessengerGlobalSearchState* m_search = nullptr;
    Binding m_following;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    bool m_nothingFound = false;
    StickyHeaders* m_sticky = nullptr;
    QList<QWidget*> m_headers;
};

} // namespace zanth::messenger
