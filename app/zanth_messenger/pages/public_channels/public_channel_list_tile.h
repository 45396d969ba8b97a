#pragma once

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

struct PublicRoomEntry;

// "1 234 участника": the count with blanks between groups of three, and the noun's form.
QString membersCountText(qint64 count);

// A public directory entry's row: avatar, name, members count and topic. A tap on the avatar opens
// the room's details instead of the room.
class PublicChannelListTile : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> onTap;
        std::function<void()> onAvatarTap;
        // The user is a member: the count is drawn in the text colour, else in grey.
        bool joined = false;
    };

    PublicChannelListTile(KitContext& kit, const PublicRoomEntry& entry, Settings settings,
                          QWidget* parent = nullptr);

    // Null when the entry has no such line.
    TextView* titleView() const { return m_title; }
    TextView* membersView() const { return m_members; }
    TextView* topicView() const { return m_topic; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Settings m_settings;
    TextView* m_title = nullptr;
    TextView* m_members = nullptr;
    TextView* m_topic = nullptr;
};

} // namespace zanth::messenger
