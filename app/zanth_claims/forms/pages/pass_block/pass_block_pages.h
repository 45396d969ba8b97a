#pragma once

#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QMetaType>
#include <QWidget>

#include <functional>

namespace zanth {
class LockScreen;
class StorageSettings;
class ZanthActionButton;
} // namespace zanth

namespace zanth::claims {

class PassBlockState;

// The PIN page's answer: called with true once the right PIN was typed (the page has closed).
struct PinCheckCallback {
    std::function<void(bool)> call;
};

// What the pass-blocking pages use beside the claims area's context.
struct PassBlockPagesContext {
    ClaimsPagesContext claims;
    // Where the PIN and its wrong attempts are kept; none: no PIN matches.
    StorageSettings* storage = nullptr;
    // The office sites the service serves, from the deployment.
    QString officeSites;
    std::function<void(PassBlockingType type)> openSending;
    std::function<void(PassBlockingType type, PinCheckCallback callback)> openPinCheck;
    // The PIN page on top goes.
    std::function<void()> closePin;
    std::function<void()> popUntilFirstRoute;
    std::function<void(QString text)> showSnackBar;
    // An information dialog without a title and with "Понятно".
    std::function<void(QString text)> showInfo;
};

// The reasons a pass is blocked for, one row each.
class PassBlock : public QWidget {
    Q_OBJECT
public:
    explicit PassBlock(PassBlockPagesContext context, QWidget* parent = nullptr);

private:
    PassBlockPagesContext m_context;
};

// The reason's text (for another reason), what to do after the blocking, the notice, and the
// sending confirmed by a warning and the PIN.
class PassBlockSending : public QWidget {
    Q_OBJECT
public:
    PassBlockSending(PassBlockPagesContext context, PassBlockingType type, QWidget* parent = nullptr);
    ~PassBlockSending() override;

    PassBlockState& store() const { return *m_store; }
    ZanthActionButton* sendButton() const { return m_button; }

    // The warning's "Блокировать": the PIN page, whose right PIN sends the claim.
    void confirmPassBlockWithPinCode();

private:
    void startWhenClaimsReady();
    void rebuild();
    QWidget* information();
    void followValidity();
    QCoro::Task<void> warn();
    QCoro::Task<void> send();

    PassBlockPagesContext m_context;
    PassBlockingType m_type;
    PassBlockState* m_store = nullptr;
    QWidget* m_frame = nullptr;
    QWidget* m_bottom = nullptr;
    ZanthActionButton* m_button = nullptr;
    bool m_closing = false;
};

// The app's PIN asked once more; three wrong ones in a row, counted across openings, close it.
class CheckPinPage : public QWidget {
    Q_OBJECT
public:
    CheckPinPage(PassBlockPagesContext context, PinCheckCallback callback, QWidget* parent = nullptr);

    LockScreen* lockScreen() const { return m_screen; }

private:
    void refuse();

    PassBlockPagesContext m_context;
    PinCheckCallback m_callback;
    LockScreen* m_screen = nullptr;
    bool m_done = false;
};

} // namespace zanth::claims

Q_DECLARE_METATYPE(zanth::claims::PinCheckCallback)
