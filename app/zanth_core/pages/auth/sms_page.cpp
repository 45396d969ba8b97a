/*
 * Builds the one-time code page once, then redraws it from the store each time the store emits
 * changed. refresh() copies the texts, the verdict and the checking state into fixed widgets,
 * while rebuildResend() swaps the one widget that is now a spinner, now a button. Typed characters
 * take another way: the cells work on the store's own text controller, so the page passes no code
 * along. The page is the store's parent and disposes of it when it goes.
 */
#include "sms_page.h"

#include "auth_frame.h"
#include "zanth_common/ui/components/code_cells_field.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/text_tones.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr char32_t kSmsInfoGlyph = 0xE96A;

// The dark layer with a spinner over the page while a code is checked.
class SmsCheckingVeil : public QWidget {
public:
    SmsCheckingVeil(KitContext& kit, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("SmsPage__checking"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new ZanthCircularProgressIndicator(kit, {}, this), 0, Qt::AlignCenter);
    }

protected:
    // 0x4D is 77 of 255, about 30 percent black, so the form still shows through.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 0x4D)); }
};

} // namespace

SmsPage::SmsPage(KitContext& kit, SmsPageStateLocal* store, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_store(store) {
    // Being its parent, the page deletes the store through Qt; a caller must not delete it too or
    // give it to a second page.
    m_store->setParent(this);
    setObjectName(QStringLiteral("SmsPage"));
    const ZanthTheme& theme = kit.theme();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(36, 0, 36, 0);
    auto* column = new QWidget(content);
    column->setMaximumWidth(320);
    row->addStretch();
    // The column has the row's one stretch factor, so it takes the width first, up to its 320, and
    // the spacers share the rest.
    row->addWidget(column, 1);
    row->addStretch();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // This stretch and the equal one after the resend slot keep the form in the middle of the
    // height.
    layout->addStretch(1);

    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(
        new TextView(QStringLiteral("Подтверждение"), theme.text(TextRole::headlineSmall), column));
    auto* info =
        new GlyphIcon(ZanthTheme::iconFamily(), kSmsInfoGlyph, 20, qcolor(theme.colors().brandGreen), column);
    info->setObjectName(QStringLiteral("SmsPage__info"));
    // The tags make Qt read the tool tip as rich text, so the plain advice has to be escaped
    // before it is joined on.
    info->setToolTip(QStringLiteral("<b>Код не приходит на телефон</b><br>") +
                     m_store->missCodeInfo().toHtmlEscaped());
    titleRow->addWidget(info);
    titleRow->addStretch();
    layout->addLayout(titleRow);

    m_message = new TextView({}, theme.text(TextRole::bodyLarge), column);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setObjectName(QStringLiteral("SmsPage__userMessage"));
    layout->addWidget(m_message);

    CodeCellsField::Settings cells;
    cells.cells = SmsPageStateLocal::kCodeLength;
    cells.key = QStringLiteral("SmsPage__smsCodeField");
    cells.label = QStringLiteral("Проверочный код");
    // The field gets the address of the store's controller, so a store that clears its code after
    // a wrong one empties the cells as well.
    m_field = new CodeCellsField(kit, &m_store->smsCodeController(), cells, column);
    layout->addWidget(m_field);

    m_error =
        new TextView({}, theme.text(TextRole::bodyLarge).withColour(qcolor(theme.pick(errorMessageText))), column);
    m_error->setAlignment(Qt::AlignHCenter);
    m_error->setObjectName(QStringLiteral("SmsPage__errorMessage"));
    layout->addWidget(m_error);

    // A fixed height keeps the form from jumping when the spinner and the button change places.
    m_resendSlot = new QWidget(column);
    m_resendSlot->setFixedHeight(48);
    auto* slot = new QVBoxLayout(m_resendSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_resendSlot);
    layout->addStretch(1);

    m_frame = new AuthFrame(kit, QStringLiteral("SmsPage"), content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // The veil is in no layout, since it has to cover the frame instead of standing beside it;
    // resizeEvent() and refresh() give it the page's size.
    m_veil = new SmsCheckingVeil(kit, this);
    m_veil->hide();
    // Keys typed anywhere on the page reach the cells.
    setFocusProxy(m_field);
    // A signal sent before this connect is lost, so the direct refresh() after it picks up what
    // the store already holds.
    connect(m_store, &SmsPageStateLocal::changed, this, &SmsPage::refresh);
    refresh();
}

// Qt deletes the children after this body has run. Disposing first stops the store's timers and
// ends its lifetime while the page's own members still exist.
SmsPage::~SmsPage() {
    m_store->dispose();
}

void SmsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

void SmsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

void SmsPage::refresh() {
    m_message->setText(m_store->userMessage());
    // The verdict has three states: empty before there is one, true, and false. Only false shows
    // the error, so the store hides the text by emptying the verdict, without touching the
    // message.
    const bool failed = m_store->succeeded() == std::optional<bool>(false);
    m_error->setText(failed ? m_store->errorMessage() : QString());
    m_error->setVisible(failed);
    m_veil->setVisible(m_store->isChecking());
    if (m_store->isChecking()) {
        m_veil->setGeometry(rect());
        m_veil->raise();
    }
    rebuildResend();
}

// The text to show doubles as a key for what stands in the slot. The countdown changes it each
// second, say from 00:59 to 00:58, and the widget is built anew; a signal about something else
// leaves the key alone and the widget stays.
void SmsPage::rebuildResend() {
    QString shown;
    if (m_store->isRequestingCode())
        shown = QStringLiteral("spinner");
    else if (m_store->canSendAgain())
        shown = QStringLiteral("Запросить код повторно");
    else
        shown = QStringLiteral("Запросить через ") + m_store->durationBeforeResend().value_or(QString());
    if (shown == m_resendShown && m_resend)
        return;
    m_resendShown = shown;
    delete m_resend;
    if (m_store->isRequestingCode()) {
        m_resend = new ZanthCircularProgressIndicator(m_kit, {}, m_resendSlot);
    } else {
        ZanthActionButton::Settings button;
        button.text = shown;
        if (m_store->canSendAgain()) {
            SmsPageStateLocal* store = m_store;
            // The task belongs to the store and the handler captures the store, not the page or
            // the button, which the next rebuild replaces. While the countdown runs no handler is
            // set, so a tap cannot ask for a code early.
            button.onTap = [store] { spawn(store, store->requestCode(), "SmsPage resend"); };
        }
        button.semanticLabel = QStringLiteral("SmsPage__resendButton");
        m_resend = new ZanthActionButton(m_kit, button, m_resendSlot);
    }
    // Spinner and button share the name, so a lookup finds whichever of them is there.
    m_resend->setObjectName(QStringLiteral("SmsPage__resendButton"));
    m_resendSlot->layout()->addWidget(m_resend);
    m_resend->show();
}

} // namespace zanth
