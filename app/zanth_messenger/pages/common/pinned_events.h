#pragma once

#include "zanth_messenger/models/event.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;

namespace zanth {
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

class MessageSummaryView;
class RoomState;

// The height of each dot beside the pinned messages: 16 for two, 9 for three, 6 for more.
int pinnedDotHeight(int count);

// The pinned messages one at a time: a tap steps to the next (from the last back to the first)
// and reports it; the unpin button, when given, unpins the one shown and steps back.
class PinnedEvents : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void(const Event& event)> onTap;
        std::function<void(const Event& event)> onUnpin; // none: no unpin button
        int height = 64;
        QMargins margin{24, 12, 16, 12};
    };

    PinnedEvents(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The index stays where it is when the list changes; past the end it shows the last.
    void setEvents(const QList<Event>& events);
    int currentIndex() const { return m_index; }
    std::optional<Event> current() const;
    QList<QWidget*> dots() const { return m_dots; }
    QWidget* unpinButton() const { return m_unpin; }

    void tap();
    void unpin();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showCurrent();

    KitContext& m_kit;
    Settings m_settings;
    QList<Event> m_events;
    int m_index = 0;
    QWidget* m_dotColumn = nullptr;
    QList<QWidget*> m_dots;
    TextView* m_sender = nullptr;
    MessageSummaryView* m_summary = nullptr;
    QWidget* m_unpin = nullptr;
};

// The bar under the chat's app bar: a channel's rules card and the pinned messages, one page
// each; none while the room is not loaded or has neither. 56 high with the rules alone, else 64.
class RoomPinnedMessages : public QWidget {
    Q_OBJECT
public:
    RoomPinnedMessages(KitContext& kit, RoomState& state,
                       std::function<void(const QString& roomId)> openDetails, QWidget* parent = nullptr);

    int cardCount() const;
    QWidget* rulesCard() const { return m_rules; }
    PinnedEvents* pinned() const { return m_pinned; }
    // Only with two cards: the other one.
    bool swipe();
    // Only with two cards: the rules (0) or the pins (1); false when it stays.
    bool showCard(int index);
    int currentCard() const;

protected:
    // A drag across a card turns the page and is no tap; a tap stays a tap.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A wheel step down or right shows the pins, up or left the rules.
    void wheelEvent(QWheelEvent* event) override;
    // The arrows turn the page; Return or Space taps the card shown.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply();
    bool turnByWheel(QWheelEvent& event);

    KitContext& m_kit;
    QPointer<RoomState> m_state;
    std::function<void(const QString&)> m_openDetails;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_rules = nullptr;
    TextView* m_rulesText = nullptr;
    QWidget* m_rulesIcon = nullptr;
    PinnedEvents* m_pinned = nullptr;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};

} // namespace zanth::messenger
