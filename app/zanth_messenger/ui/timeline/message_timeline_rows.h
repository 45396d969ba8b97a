#pragma once

#include "timeline_row.h"

namespace zanth::messenger {

class MessageView;

// The chat's rows drawn by the message views: bubbles with their content and system lines; the day
// and unread dividers keep the plain rows, whose day text the date label shares. A view is made
// from fixed inputs, so a recycled row keeps its widget and builds a new view inside it for the
// event it is given.
class MessageTimelineRowFactory final : public TimelineRowFactory {
public:
    explicit MessageTimelineRowFactory(KitContext& kit, PlainTimelineRowFactory::OpenThread openThread = {})
        : m_kit(kit), m_openThread(openThread), m_plain(kit, std::move(openThread)) {}
    // The element the event is drawn as; the dividers share one kind.
    int kindOf(const Event& event) const override;
    TimelineRow* create(int kind, QWidget* parent) override;

private:
    static constexpr int dividerKind = -1;

    KitContext& m_kit;
    PlainTimelineRowFactory::OpenThread m_openThread;
    PlainTimelineRowFactory m_plain;
};

// The view a message row shows now; none for a row of another factory or one not given an event.
MessageView* messageViewOf(const TimelineRow* row);

} // namespace zanth::messenger
