#pragma once

#include "zanth_activities/stores/activities_by_tag_page_state_local.h"
#include "zanth_common/ui/bind/once_per_turn.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class KitContext;
}

namespace zanth::activities {

// The events of one tag as preview cards, 10 a page; the title is the tag as "#tag".
class ActivityByTagPage : public QWidget {
    Q_OBJECT
public:
    struct Context {
        KitContext* kit = nullptr;
        ActivitiesByTagPageStateLocal::RepositoryLookup repository;
        std::function<void(std::int64_t id)> openActivity;
    };

    ActivityByTagPage(Context context, QString tag, QWidget* parent = nullptr);
    ~ActivityByTagPage() override;

    ActivitiesByTagPageStateLocal& state() { return *m_state; }
    QString title() const { return m_title; }

private:
    void rebuild();
    void schedule();

    Context m_c;
    std::unique_ptr<ActivitiesByTagPageStateLocal> m_state;
    QString m_title;
    QWidget* m_body = nullptr;
    OncePerTurn m_turn{this, [this] { rebuild(); }};
    // The count when the loading row last asked: a row rebuilt after a failure waits for a pull.
    int m_askedAt = -1;
};

} // namespace zanth::activities
