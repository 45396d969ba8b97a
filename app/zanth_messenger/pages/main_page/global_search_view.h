#pragma once

#include "zanth_common/ui/bind/bind.h"

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class Event;
class MessengerGlobalSearchState;
class MessengerState;
struct PublicRoomEntry;

// "1 234 участника": the count with blanks between groups of three, and the noun's form.
QString membersCountText(qint64 count);

// A public directory entry's row: avatar, name and members count.
class PublicChannelListTile : public QWidget {
    Q_OBJECT
public:
    PublicChannelListTile(KitContext& kit, const PublicRoomEntry& entry, std::function<void()> onTap,
                          QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
};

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
        std::function<void(const QString& roomId, const QString& eventId)> openRoomAtEvent;
    };

    GlobalSearchView(KitContext& kit, MessengerState& state, Links links, QWidget* parent = nullptr);

    // The section headers' titles as shown, e.g. "Чаты, группы, каналы (11)".
    QStringList sectionTitles() const;
    bool showsNothingFound() const;

private:
    void follow(MessengerGlobalSearchState* search);
    void rebuild();
    void addSection(const QString& title, std::optional<int> count, bool canToggle, bool expanded,
                    std::function<void()> toggle);

    KitContext& m_kit;
    MessengerState& m_state;
    Links m_links;
    MessengerGlobalSearchState* m_search = nullptr;
    Binding m_following;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    bool m_nothingFound = false;
};

} // namespace zanth::messenger
