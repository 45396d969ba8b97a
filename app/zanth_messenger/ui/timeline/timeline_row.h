#pragma once

#include "zanth_messenger/models/event.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// One row of the chat timeline: a message, a divider or a placeholder. The timeline keeps rows only
// for what is on screen and recycles them among the events of the same kind, so a row shows
// whatever event it is given last and keeps nothing of the one before.
class TimelineRow : public QWidget {
    Q_OBJECT
public:
    // A screen reader reads each row as an item of the timeline's list, once, as a whole.
    explicit TimelineRow(QWidget* parent = nullptr);

    // newer: the event drawn right below this one (none for the newest).
    virtual void setEvent(const Event& event, const std::optional<Event>& newer) = 0;
    // Drawn as the jump target for a while (the kit's auto-scroll highlight).
    virtual void setHighlighted(bool on) {
        m_highlighted = on;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }
    // Enter on the timeline's current row; false when the row opens nothing.
    virtual bool activate() { return false; }
    // Shift+F10 or the Menu key on the current row: its quick-actions menu; false without one.
    virtual bool openMenu() { return false; }
    // Space on the current row in selection mode: in or out of the selection, as a click does.
    virtual bool toggleSelected() { return false; }

    bool hasHeightForWidth() const override { return true; }

Q_SIGNALS:
    // The row's height for its width changed while its event did not (a part unfolded).
    void heightChanged();

private:
    bool m_highlighted = false;
};

// What makes the timeline's rows. The timeline asks for the kind of each event and recycles rows
// within a kind; another set of message views plugs in by giving the chat screen its own factory.
class TimelineRowFactory {
public:
    virtual ~TimelineRowFactory() = default;
    virtual int kindOf(const Event& event) const = 0;
    virtual TimelineRow* create(int kind, QWidget* parent) = 0;
    // Bumped when every row's height may have changed (the text scale, the theme): the timeline
    // measures again.
    virtual int generation() const { return 0; }
};

// The stand-in rows: the sender and the plain text of each message, the day and unread dividers.
class PlainTimelineRowFactory final : public TimelineRowFactory {
public:
    enum Kind { message = 0, divider = 1 };

    // openThread: what the thread line under a post opens (none: no thread line).
    using OpenThread = std::function<void(const QString& roomId, const QString& eventId)>;
    explicit PlainTimelineRowFactory(KitContext& kit, OpenThread openThread = {})
        : m_kit(kit), m_openThread(std::move(openThread)) {}
    int kindOf(const Event& event) const override;
    TimelineRow* create(int kind, QWidget* parent) override;

private:
    KitContext& m_kit;
    OpenThread m_openThread;
};

// The text of a day divider: "Сегодня", the day and month this year, else with the year.
QString messageDateDividerText(const QDateTime& sent, const QDateTime& now);

} // namespace zanth::messenger
