#include "error_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

ErrorPage::ErrorPage(KitContext& kit, Navigation navigation, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_navigation(std::move(navigation)) {
    setObjectName(QStringLiteral("ErrorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addStretch(1);
    ZanthEmptyResult::Settings empty;
    empty.topGap = 0;
    layout->addWidget(new ZanthEmptyResult(kit, empty, this), 0, Qt::AlignHCenter);
    layout->addSpacing(40);
    auto* code =
        new TextView(QStringLiteral("404"), kit.theme().text(TextRole::bodyLarge).withSize(24), this);
    code->setObjectName(QStringLiteral("ErrorPageCode"));
    code->setAlignment(Qt::AlignHCenter);
    layout->addWidget(code);
    layout->addSpacing(40);
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Назад");
    button.type = ZanthActionButtonType::main;
    button.onTap = [this] { back(); };
    button.minWidth = 240;
    m_back = new ZanthActionButton(kit, button, this);
    m_back->setObjectName(QStringLiteral("ErrorPageBack"));
    layout->addWidget(m_back, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void ErrorPage::paintEvent(QPaintEvent*) {
    // Nothing of the page below shows through.
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().scaffoldBackground));
}

void ErrorPage::back() {
    const std::optional<bool> first =
        m_navigation.lastRouteIsFirst ? m_navigation.lastRouteIsFirst() : std::nullopt;
    if (!first || *first) {
        if (m_navigation.goHome)
            m_navigation.goHome();
        return;
    }
    if (m_navigation.canPop && m_navigation.canPop() && m_navigation.pop)
        m_navigation.pop();
}

} // namespace zanth
