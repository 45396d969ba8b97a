#pragma once

#include "common/run_sync.h"
#include "zanth_common/router/main_router.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QCoroTask>

#include <deque>
#include <memory>
#include <optional>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace router_testing {

// The stored facts, as plain flags.
struct Facts {
    // With these defaults a start at /messenger stays there and is not redirected.
    bool pin = true;
    bool user = true;
    bool unlocked = true;
    bool initialized = true;
    bool tokenValid = false;
    bool twoFactor = false;
};

class NullEntry final : public zanth::OverlayEntry {
public:
    void remove() override {}
};
class NullHost final : public zanth::OverlayHost {
public:
    void insert(zanth::OverlayEntry&) override {}
};

// The program's router and its view offscreen at 1280 x 720, over the flags above; a recording
// and the confirmation's answers are the test's.
struct RouterRig {
    explicit RouterRig(Facts initial = {}, bool withView = true) : facts(initial) {
        router->setRecordingGuard({[this] { return recording; },
                                   [this] {
                                       ++discarded;
                                       // Clearing the flag makes the next check see no recording,
                                       // so one discard is enough to let navigation go on.
                                       recording = false;
                                   },
                                   [this]() -> QCoro::Task<std::optional<bool>> {
                                       ++asked;
                                       // Each question uses up one queued answer, front first;
                                       // with the queue empty it yields nullopt, not false.
                                       std::optional<bool> answer;
                                       if (!answers.empty()) {
                                           answer = answers.front();
                                           answers.pop_front();
                                       }
                                       co_return answer;
                                   }});
        // Without a view the rig attaches no observers, so a test that passes false should compare
        // the location, not the route names.
        if (withView) {
            view = std::make_unique<zanth::RouterView>(*router, kit);
            view->setObservers(&rootObserver, &workspaceObserver);
            zanth::BackContext back;
            back.overlay = &overlay;
            back.isRecording = [this] { return recording; };
            back.rootObserver = &rootObserver;
            back.workspaceObserver = &workspaceObserver;
            back.router = router.get();
            back.workspace = &workspace;
            view->setBackContext(back);
            view->resize(1280, 720);
        }
    }

    // The closures read facts when called, so a flag changed after construction still counts. The
    // list is positional and its order differs from Facts: initialized comes last here. Swapping
    // two entries would still compile.
    zanth::RedirectFacts redirectFacts() {
        return {[this] { return facts.pin; },       [this] { return facts.user; },
                [this] { return facts.unlocked; },  [this] { return facts.tokenValid; },
                [this] { return facts.twoFactor; }, [this] { return facts.initialized; }};
    }

    QStringList rootNames() const { return rootObserver.routes(); }
    QStringList workspaceNames() const { return workspaceObserver.routes(); }
    QString location() const { return router->location(); }

    // Members are built in this order: redirects reads facts, router needs redirects, and
    // workspace needs router. The view stands last so that it is destroyed first, while the
    // router, kit and observers it was given still exist.
    Facts facts;
    bool recording = false;
    int asked = 0;
    int discarded = 0;
    std::deque<std::optional<bool>> answers;
    zanth::KitContext kit;
    zanth::RedirectState redirects{redirectFacts()};
    std::unique_ptr<zanth::ZanthRouter> router = zanth::buildMainRouter(redirects);
    zanth::GlobalDispatchingObserver rootObserver;
    zanth::DispatchingObserver workspaceObserver;
    zanth::WorkspaceState workspace{zanth::allTabs(), router.get()};
    NullHost overlayHost;
    zanth::ZanthOverlayState overlay{[this] { return &overlayHost; }};
    std::unique_ptr<zanth::RouterView> view;
};

// Keeps a push's result once it comes.
struct Awaited {
    // Empty means the push is still pending; a push that ended without a value leaves an invalid
    // QVariant here instead.
    std::optional<QVariant> result;
    std::shared_ptr<QCoro::Task<void>> running;
};

inline std::shared_ptr<Awaited> await(QCoro::Task<QVariant> task) {
    auto awaited = std::make_shared<Awaited>();
    // The lambda captures nothing and takes both values as parameters, because a coroutine keeps
    // its parameters in its frame but not the captures of a lambda that has gone. The frame shares
    // ownership of the Awaited, so a caller may drop the returned pointer.
    auto body = [](QCoro::Task<QVariant> pushed, std::shared_ptr<Awaited> into) -> QCoro::Task<void> {
        into->result = co_await std::move(pushed);
    };
    awaited->running = std::make_shared<QCoro::Task<void>>(body(std::move(task), awaited));
    return awaited;
}

} // namespace router_testing
