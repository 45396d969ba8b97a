/*
 * Runs the blocking of a pass: a list of reasons, a sending page and a PIN page. Navigation goes
 * through callbacks in the shared context, which a page copies out before a call that may destroy
 * it. A tapped reason opens the sending page; there warn() leads to confirmPassBlockWithPinCode(),
 * the PIN page answers through its callback, and only a right PIN reaches send(). PassBlockState
 * holds the text, validity and loading flag, and the sending page redraws itself from them.
 * Dialogs and requests can outlast a page, so code resumed after them checks a QPointer first.
 */
#include "pass_block_pages.h"

#include "zanth_claims/forms/stores/pass_block/pass_block_state.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/forms/ui/alerts/form_alert.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_multi_line_text_field.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/claim_forms_styles.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

// Both code points lie in Unicode's private use area, so they draw the right picture only with the
// theme's icon family.
constexpr char32_t kPassLostGlyph = 59393;
constexpr char32_t kPassOtherGlyph = 59414;

// A rounded square of the reason's colour with its white glyph.
class PassReasonSquare : public QWidget {
public:
    // The size is fixed so the squares line up in both rows; a 24 px glyph centred in 44 px leaves
    // 10 px on each side.
    PassReasonSquare(Argb colour, char32_t glyph, QWidget* parent = nullptr) : QWidget(parent), m_colour(colour) {
        setFixedSize(44, 44);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), glyph, 24, qcolor(kClaimFormsStyle.squareGlyph), this), 0,
                          Qt::AlignCenter);
    }

protected:
    // Qt paints a parent before its children, so the glyph lands on top of this fill. NoPen
    // matters because the default pen would add an outline.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(m_colour));
        p.drawRoundedRect(rect(), 12, 12);
    }

private:
    Argb m_colour;
};

// Takes the role's style from the theme and changes at most the weight. A caller that needs
// another colour restyles the returned view, as PassBlock does with its caption.
TextView* passText(KitContext& kit, const QString& value, TextRole role, bool medium = false, QWidget* parent = nullptr) {
    TextStyle style = kit.theme().text(role);
    if (medium)
        style.weight = 500;
    auto* view = new TextView(value, style, parent);
    return view;
}

// Numbered lines, each number in its own column beside its wrapped text.
QWidget* passNumbered(KitContext& kit, const QStringList& lines, const char* name) {
    // The box has no parent yet, so the caller has to add it to a layout. Row i holds the number i
    // + 1: three lines give "1. ", "2. " and "3. ", and an empty list gives an empty box.
    auto* box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < lines.size(); ++i) {
        grid->addWidget(passText(kit, QStringLiteral("%1. ").arg(i + 1), TextRole::bodyLarge, false, box), i, 0, Qt::AlignTop);
        auto* line = passText(kit, lines[i], TextRole::bodyLarge, false, box);
        line->setAccessibleName(lines[i]);
        grid->addWidget(line, i, 1);
    }
    // All spare width goes to the text column; the numbers keep their natural width and wrapped
    // lines stay clear of them.
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

// The kit is dereferenced at once, so the context must carry one. The parameter has been moved
// from by now, which is why the body reads m_context.
PassBlock::PassBlock(PassBlockPagesContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("PassBlock"));
    KitContext& kit = *m_context.claims.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* caption = passText(kit, QStringLiteral("Выберите причину"), TextRole::bodyMedium, false, content);
    // A copy of the style is changed and set back, so the caption keeps the size and weight of its
    // role and only turns grey.
    TextStyle grey = caption->style();
    grey.colour = qcolor(kit.theme().pick(kClaimFormsStyle.sectionCaption));
    caption->setStyle(grey);
    column->addWidget(caption);
    // The order here is the order on the screen. A further reason needs a row here, and its own
    // branches in PassBlockSending, which treats whatever is not lost or other by a mix of
    // defaults.
    const struct {
        PassBlockingType type;
        Argb colour;
        char32_t glyph;
        const char* name;
    } reasons[] = {
        {PassBlockingType::lost, kClaimFormsStyle.passLostSquare, kPassLostGlyph, "PassBlockLostRow"},
        {PassBlockingType::other, kClaimFormsStyle.passOtherSquare, kPassOtherGlyph, "PassBlockOtherRow"},
    };
    for (const auto& reason : reasons) {
        ZanthMenuListTile::Settings s;
        s.title = passBlockingTypeTitle(reason.type);
        s.semanticLabel = s.title;
        s.borderColour = qcolor(kit.theme().pick(kClaimsStyle.menuBorder));
        s.borderWidth = 1;
        s.leading = new PassReasonSquare(reason.colour, reason.glyph);
        // The type and the callback are copied because the tap comes long after the constructor,
        // when the local array behind the loop reference is gone.
        const PassBlockingType type = reason.type;
        auto open = m_context.openSending;
        // An empty std::function throws when called, so a context without openSending makes the
        // tap do nothing.
        s.onTap = [open, type] {
            if (open)
                open(type);
        };
        auto* tile = new ZanthMenuListTile(kit, std::move(s), content);
        tile->setObjectName(QString::fromLatin1(reason.name));
        column->addWidget(tile);
    }
    // The stretch takes the spare height and keeps the rows at the top.
    column->addStretch(1);
    ZanthCmsContentPageWrapper::Settings page;
    page.title = QStringLiteral("Блокировка пропуска");
    page.imageUrl = QStringLiteral("packages/zanth_common/assets/images/pages/block_pass.png");
    page.content = content;
    page.contentPadding = QMargins(24, 24, 24, 24);
    layout->addWidget(new ZanthCmsContentPageWrapper(kit, std::move(page), this));
}

// The store is a child of this page until the destructor detaches it. The first frame is drawn
// before the claims state is ready, so the user sees the skeleton meanwhile.
PassBlockSending::PassBlockSending(PassBlockPagesContext context, PassBlockingType type, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_type(type) {
    setObjectName(QStringLiteral("PassBlockSending"));
    PassBlockState::Collaborators c;
    c.repository = m_context.claims.repository;
    ClaimsState* claims = m_context.claims.state;
    // The store gets the same ClaimsState that this page waits for, through a getter that captures
    // the pointer and not the page.
    c.claims = [claims] { return claims; };
    c.unitGuid = m_context.claims.unitGuid;
    c.goNamed = m_context.claims.goNamed;
    m_store = new PassBlockState(std::move(c), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Comes before the bindings so that their handlers find m_frame, m_bottom and m_button already
    // made.
    rebuild();
    bind(this, m_store->bindableIsInitialized(), [this](bool) {
        if (!m_closing)
            rebuild();
    });
    // Validity can change while the user types, so only the button is replaced; a full rebuild
    // would recreate the text field and lose its focus and cursor.
    bind(this, m_store->bindableIsValid(), [this](bool) {
        if (!m_closing)
            followValidity();
    });
    bind(this, m_store->bindableIsLoading(), [this](bool) {
        if (!m_closing)
            rebuild();
    });
    if (claims) {
        // Bound before the loading is started, so the change to initialized cannot slip by unseen.
        // Without a claims state this page does not initialise its store.
        bind(this, claims->bindableIsInitialized(), [this](bool) { startWhenClaimsReady(); });
        spawn(this, [claims] { return ClaimsStateManagementMixin::ensureClaimsStateInitialized(*claims); },
              "PassBlockSending::ensureClaimsStateInitialized");
    }
}

// The store has to outlive the page while its asynchronous dispose() runs. Detaching it stops the
// QObject destructor from deleting it as a child, and the coroutine deletes it once dispose() has
// ended. m_closing is set first so the bound handlers leave the half-destroyed page alone.
PassBlockSending::~PassBlockSending() {
    m_closing = true;
    // The coroutine may resume after the page is gone, so it works with this copy and not with
    // m_store.
    PassBlockState* store = m_store;
    store->setParent(nullptr);
    spawn(store, [store]() -> QCoro::Task<void> {
        auto ending = store->dispose();
        co_await std::move(ending);
        store->deleteLater();
    }, "PassBlockState::dispose");
}

// May be called for each change of the claims state; stateInitStarted lets just one call through
// to initialize().
void PassBlockSending::startWhenClaimsReady() {
    if (m_closing || !m_context.claims.state || !m_context.claims.state->isInitialized() || m_store->stateInitStarted())
        return;
    // Set now and not inside the timer, or a second notification arriving before the timer fires
    // would queue another initialize().
    m_store->setStateInitStarted(true);
    QPointer<PassBlockSending> self(this);
    // Waits for the next pass of the event loop, so the store does not start changing in the
    // middle of the notification that led here.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), [self] { return self->m_store->initialize(self->m_type); }, "PassBlockState::initialize");
    });
}

// Builds a whole new frame from the store and puts it in the place of the old one. The typed
// reason survives because its controller belongs to the store and not to the field.
void PassBlockSending::rebuild() {
    KitContext& kit = *m_context.claims.kit;
    BottomSheetPageWrapper::Settings s;
    s.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
    s.title = QStringLiteral("Блокировка");
    s.contentPadding = QMargins(24, 24, 24, 24);
    s.loading = m_store->isLoading();
    if (!m_store->isInitialized()) {
        s.children << claimCreationSkeleton(kit, QMargins());
    } else {
        // Only another reason is explained in words; a lost pass goes straight to the information.
        if (m_type == PassBlockingType::other) {
            ZanthMultiLineTextField::Settings field;
            field.hint = QStringLiteral("Укажите причину");
            field.semanticLabel = QStringLiteral("PassBlockLostReasonField");
            auto* reason = new ZanthMultiLineTextField(kit, m_store->reasonController(), std::move(field));
            reason->setObjectName(QStringLiteral("PassBlockLostReasonField"));
            s.children << reason;
            auto* gap = new QWidget;
            gap->setFixedHeight(28);
            s.children << gap;
        }
        s.children << information();
    }
    m_bottom = new QWidget;
    auto* bottomLayout = new QVBoxLayout(m_bottom);
    bottomLayout->setContentsMargins(24, 12, 24, 24);
    // The old button sits in the old frame and goes with it. Cleared so that followValidity() adds
    // a button to the new, empty bottom instead of looking there for one to replace.
    m_button = nullptr;
    s.bottomAction = m_bottom;
    auto* next = new BottomSheetPageWrapper(kit, std::move(s), this);
    if (m_frame) {
        layout()->replaceWidget(m_frame, next);
        // Hidden at once because deleteLater() leaves it alive until the event loop runs. Deleting
        // it here could destroy a widget whose own signal led to this rebuild.
        m_frame->hide();
        m_frame->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    m_frame = next;
    followValidity();
}

// Both reasons share the first step; a lost pass then has three steps and another reason two. The
// box is made anew for each frame, so it keeps no state.
QWidget* PassBlockSending::information() {
    KitContext& kit = *m_context.claims.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PassBlockSending__information"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(passText(kit, QStringLiteral("Что делать после блокировки пропуска?"), TextRole::titleMedium, true, box));
    const QString first = QStringLiteral("Обратиться в бюро пропусков для получения дежурной электронной карты.");
    if (m_type == PassBlockingType::lost) {
        column->addWidget(passNumbered(kit,
                                   {first,
                                    QStringLiteral("Подготовить и направить служебную записку в Департамент внутренней "
                                                   "безопасности и режима, с приложением объяснения по факту утраты пропуска."),
                                    QStringLiteral("Получить в бюро пропусков новый пропуск.")},
                                   "PassBlockSending__lostDescriptionInfo"));
    } else {
        column->addWidget(passNumbered(kit,
                                   {first, QStringLiteral("По окончанию рабочего дня сдать дежурную электронную карту в "
                                                          "бюро пропусков.")},
                                   "PassBlockSending__otherDescriptionInfo"));
    }
    column->addSpacing(12);
    column->addWidget(passText(kit, QStringLiteral("Предупреждение"), TextRole::titleMedium, true, box));
    // The sites are inserted between the colon and the full stop, so officeSites should come
    // without closing punctuation: "A, B" reads as "... по адресам: A, B."
    const QString notice = QStringLiteral("В настоящий момент сервис доступен только для сотрудников ГО, рабочее место "
                                          "которых находится по адресам: ") +
                           m_context.officeSites +
                           QStringLiteral(".\nМы работаем над расширением функционала приложения для Вас.");
    auto* noticeView = passText(kit, notice, TextRole::bodyLarge, false, box);
    noticeView->setObjectName(QStringLiteral("PassBlockSending__notice"));
    noticeView->setAccessibleName(notice);
    column->addWidget(noticeView);
    return box;
}

// Makes a new button for the current state and swaps it in. It gets a tap handler only when the
// store is initialised, valid and not loading, so a second request cannot be started from it while
// one is running.
void PassBlockSending::followValidity() {
    if (!m_bottom)
        return;
    QPointer<PassBlockSending> self(this);
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Отправить заявку");
    button.semanticLabel = QStringLiteral("PassBlockSendButtonKey");
    if (m_store->isInitialized() && m_store->isValid() && !m_store->isLoading())
        button.onTap = [self] {
            if (self)
                spawn(self.data(), self->warn(), "PassBlockSending::warn");
        };
    auto* next = new ZanthActionButton(*m_context.claims.kit, std::move(button), m_bottom);
    next->setObjectName(QStringLiteral("PassBlockSendButtonKey"));
    if (m_button) {
        // Read before hide(), because hiding a focused widget takes its focus away. Passing it on
        // keeps keyboard users on the button.
        const bool focused = m_button->hasFocus();
        m_bottom->layout()->replaceWidget(m_button, next);
        m_button->hide();
        m_button->deleteLater();
        if (focused)
            next->setFocus();
    } else {
        m_bottom->layout()->addWidget(next);
    }
    m_button = next;
}

// Without modals the warning cannot be shown, and the sending stops here instead of going on
// unconfirmed.
QCoro::Task<void> PassBlockSending::warn() {
    ZanthModals* modals = m_context.claims.modals;
    if (!modals)
        co_return;
    QPointer<PassBlockSending> self(this);
    ZanthAlertDialog::Settings d;
    d.title = QStringLiteral("Внимание");
    d.description = QStringLiteral("Вы уверены что хотите инициировать процесс блокировки пропуска? После блокировки "
                                   "воспользоваться пропуском будет невозможно.");
    d.level = AlertLevel::error;
    d.format = AlertFormat::doubleButton;
    d.confirmText = QStringLiteral("Блокировать");
    d.cancelText = QStringLiteral("Отмена");
    auto showing = showFormAlert(*m_context.claims.kit, *modals, std::move(d), QStringLiteral("PassBlockWarningDialog"));
    const bool answer = co_await std::move(showing);
    // The page may have closed while the dialog was open, so self is tested before it is used.
    // Cancelling gives false and changes nothing.
    if (self && answer)
        self->confirmPassBlockWithPinCode();
}

// Sends nothing itself: without openPinCheck the claim stays unsent, so the PIN step cannot be
// skipped.
void PassBlockSending::confirmPassBlockWithPinCode() {
    if (!m_context.openPinCheck)
        return;
    QPointer<PassBlockSending> self(this);
    // The store's subtype is optional; when it is unset the PIN page is opened for the other
    // reason.
    const PassBlockingType type = m_store->subType().value_or(PassBlockingType::other);
    // The answer comes from a different page at a later time, so the callback holds a QPointer and
    // sends only for true while this page still lives.
    m_context.openPinCheck(type, PinCheckCallback{[self](bool right) {
                               if (self && right)
                                   spawn(self.data(), self->send(), "PassBlockSending::send");
                           }});
}

// Success leaves the flow, failure shows a dialog and keeps the page for another try, and any
// other outcome ends without a message.
QCoro::Task<void> PassBlockSending::send() {
    QPointer<PassBlockSending> self(this);
    PassBlockState* store = m_store;
    auto sending = store->sendRequest();
    const PassBlockOutcome outcome = co_await std::move(sending);
    // If the page is gone its destructor has begun disposing of the store, so neither may be
    // touched.
    if (!self)
        co_return;
    if (outcome == PassBlockOutcome::success) {
        // Copied first: going back to the first route may destroy this page together with
        // m_context, and the message is shown after that.
        const auto snack = m_context.showSnackBar;
        if (m_context.popUntilFirstRoute)
            m_context.popUntilFirstRoute();
        if (snack)
            snack(QStringLiteral("Запрос на блокировку пропуска отправлен."));
        co_return;
    }
    if (outcome != PassBlockOutcome::failure || !m_context.claims.modals)
        co_return;
    KitContext& kit = *m_context.claims.kit;
    ZanthAlertDialog::Settings d;
    d.title = QStringLiteral("Заявка не принята");
    d.description = store->error() + QStringLiteral("\nПопробуйте отправить заявку повторно");
    d.level = AlertLevel::error;
    d.format = AlertFormat::singleButton;
    d.confirmText = QStringLiteral("Хорошо");
    d.barrierDismissible = false;
    // The copy button appears only when the request got an identifier.
    if (!store->requestId().isEmpty())
        d.copyButton = new CopyToClipboardButton(kit, store->requestId(), QStringLiteral("x-request-id"));
    auto showing = showFormAlert(kit, *m_context.claims.modals, std::move(d), QStringLiteral("PassBlockFailedDialog"));
    co_await std::move(showing);
    // Cleared only after the dialog closes, and only if the page, which owns the store, is still
    // there.
    if (self)
        store->clearError();
}

// Ends in one of three ways: exit, right PIN or refusal. m_done is set by whichever comes first
// and stops a later success or refusal. The callback is called only for a right PIN, so the opener
// hears nothing about the other two.
CheckPinPage::CheckPinPage(PassBlockPagesContext context, PinCheckCallback callback, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_callback(std::move(callback)) {
    setObjectName(QStringLiteral("CheckPinPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    StorageSettings* storage = m_context.storage;
    LockScreen::Settings s;
    s.mode = LockScreenMode::checkPin;
    s.title = QStringLiteral("Введите код доступа");
    s.repeatTitle = QStringLiteral("Повторите код доступа");
    s.showHintButton = false;
    s.exitButtonOnPressed = [this] {
        m_done = true;
        if (m_context.closePin)
            m_context.closePin();
    };
    // Counted with the PIN change's: three wrong codes anywhere but the unlock close both.
    const int counted = storage ? storage->pinChangeAttempts() : 0;
    s.callbacks.attemptsCount = counted;
    // Stored at each change, so closing and reopening the page gives no fresh tries: with a limit
    // of three and 2 stored, one more wrong code is the last.
    s.callbacks.onAttemptsCountChanged = [storage](int count) {
        if (storage)
            storage->setPinChangeAttempts(count);
    };
    // An empty stored PIN is no hash: nothing matches it.
    s.callbacks.onCheckPin = [storage](QString code) {
        // The stored PIN is read when a code is checked, not when the page opens.
        return pin_hash::verifyOnWorker(storage ? storage->pinCode() : QString(), std::move(code));
    };
    s.callbacks.onSuccess = [this](bool) {
        if (m_done)
            return;
        // The attempts are reset and the callback copied before closePin(), which may destroy this
        // page; no member is read afterwards. Closing first also means the request starts with the
        // PIN page out of the way.
        m_done = true;
        if (m_context.storage)
            m_context.storage->setPinChangeAttempts(0);
        const PinCheckCallback callback = m_callback;
        if (m_context.closePin)
            m_context.closePin();
        if (callback.call)
            callback.call(true);
    };
    // Deferred so that the lock screen can return from its own handler before refuse() closes the
    // page around it.
    s.callbacks.onAttemptsExhausted = [this] { QTimer::singleShot(0, this, [this] { refuse(); }); };
    m_screen = new LockScreen(*m_context.claims.kit, std::move(s), this);
    layout->addWidget(m_screen);
    // The limit may have been reached before this opening. Refusing waits for the event loop,
    // because the page has to be built and shown before closePin() can take it away.
    if (counted >= LockScreenStateLocal::kAttemptsMaxCount)
        QTimer::singleShot(0, this, [this] { refuse(); });
}

// Both timers can lead here, and the user may have left in the meantime; m_done lets only the
// first ending act. The message callback is copied before closing and called after it, for the
// same reason as in onSuccess.
void CheckPinPage::refuse() {
    if (m_done)
        return;
    m_done = true;
    const auto info = m_context.showInfo;
    if (m_context.closePin)
        m_context.closePin();
    if (info)
        info(QStringLiteral("Вы превысили допустимое количество попыток ввода пин-кода"));
}

} // namespace zanth::claims
