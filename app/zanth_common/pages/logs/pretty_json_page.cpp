#include "pretty_json_page.h"

#include "log_entry_texts.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace zanth {

namespace {

constexpr char32_t kDownGlyph = 59412;
constexpr int kJumpInset = 24;

} // namespace

PrettyJsonPage::PrettyJsonPage(LogsPagesContext context, PrettyJsonPageInit init, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("PrettyJsonPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = init.title;
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close();
    };
    column->addWidget(new ZanthAppBar(kit, bar));

    QString text = logs::prettyText(init.data);
    if (text.size() > logs::kShownTextLimit)
        text = text.left(logs::kShownTextLimit) + QStringLiteral("\n…");
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 100);
    m_text = new TextView(text, theme.text(TextRole::bodyMedium).withSize(12));
    m_text->setObjectName(QStringLiteral("prettyJsonText"));
    bodyLayout->addWidget(m_text);
    bodyLayout->addStretch();
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    ZanthIconButton::Settings down;
    down.icon = kDownGlyph;
    down.onTap = [this] { jumpToEnd(); };
    m_jump = new ZanthIconButton(kit, down, m_scroll);
    m_jump->setObjectName(QStringLiteral("prettyJsonToEnd"));
    m_jump->raise();
    // A text shorter than the page never changes the range: its size places the button too.
    m_scroll->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeJumpButton(); });
    placeJumpButton();
}

bool PrettyJsonPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll && event->type() == QEvent::Resize)
        placeJumpButton();
    return QWidget::eventFilter(watched, event);
}

void PrettyJsonPage::placeJumpButton() {
    m_jump->adjustSize();
    m_jump->move(m_scroll->width() - m_jump->width() - kJumpInset,
                 m_scroll->height() - m_jump->height() - kJumpInset);
}

QString PrettyJsonPage::shownText() const {
    return m_text->text();
}

void PrettyJsonPage::jumpToEnd() {
    m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
}

} // namespace zanth
