#pragma once

#include "zanth_common/ui/bind/once_per_turn.h"
#include "zanth_sport/pages/sport_pages_context.h"

#include <QWidget>

#include <memory>

namespace zanth {
class ForHomiesActionButton;
class ForHomiesContentWrapper;
class TextView;
class ZanthLink;
}

namespace zanth::sport {

// "Спорт": the button to the sport events, then the newest text about sport and its chat's link.
class ForHomiesSportPage : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesSportPage(SportPagesContext context, QWidget* parent = nullptr);
    ~ForHomiesSportPage() override;

    CmsSportState& state() const { return *m_state; }
    ForHomiesContentWrapper* frame() const { return m_frame; }
    // Null unless the content shows.
    ForHomiesActionButton* eventsButton() const { return m_events; }
    TextView* titleView() const { return m_title; }
    // Null without a discussion room.
    ZanthLink* discussLink() const { return m_discuss; }

private:
    void schedule();
    void rebuild();
    QWidget* column();

    SportPagesContext m_c;
    std::unique_ptr<CmsSportState> m_state;
    ForHomiesContentWrapper* m_frame = nullptr;
    ForHomiesActionButton* m_events = nullptr;
    TextView* m_title = nullptr;
    ZanthLink* m_discuss = nullptr;
    OncePerTurn m_turn{this, [this] { rebuild(); }};
};

} // namespace zanth::sport
