#pragma once

// The room-administration stand with a window for pages and the dialogs and snack bars they open,
// its animations driven by hand.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QVariantAnimation>
#include <QWidget>

#include <chrono>
#include <memory>

namespace messenger_stand {

class ModalPagesStand : public RoomAdminStand {
protected:
    void SetUp() override {
        RoomAdminStand::SetUp();
        // An animation started after all others stopped would jump to its end: one idle one runs.
        idle.setDuration(1'000'000'000);
        idle.setStartValue(0.0);
        idle.setEndValue(1.0);
        idle.start();
        window.resize(windowSize());
        prepareWindow();
        host = new zanth::ZanthOverlayHost(kit, &window);
        modals = std::make_unique<zanth::ZanthModals>(kit, *host);
        window.show();
    }
    // A fixture that holds a page drops it first, while the dialogs' host still stands.
    void TearDown() override {
        modals.reset();
        RoomAdminStand::TearDown();
    }
    virtual QSize windowSize() const { return QSize(420, 800); }
    // What the window holds before the overlay host is laid over it.
    virtual void prepareWindow() {}
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        testsupport::settle();
    }

    testsupport::ManualAnimationDriver animations;
    QVariantAnimation idle;
    zanth::KitContext kit;
    QWidget window;
    zanth::ZanthOverlayHost* host = nullptr;
    std::unique_ptr<zanth::ZanthModals> modals;
};

} // namespace messenger_stand
