/*
 * Shows a route's name, with an optional text below it, in the middle of a page painted in the
 * theme's background colour. The texts get a function from theme to style, while the background is
 * read from the theme at each paint.
 */
#include "placeholder_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

// The kit is kept by reference and must outlive the page.
PlaceholderPage::PlaceholderPage(KitContext& kit, const QString& routeName, const QString& text,
                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_routeName(routeName) {
    // The route is part of the object name, so placeholders can be told apart by it: "news" gives
    // "placeholder:news".
    setObjectName(QStringLiteral("placeholder:") + routeName);
    setAccessibleName(routeName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // This stretch and the equal one at the end share the spare height and keep the texts in the
    // vertical middle.
    layout->addStretch(1);
    auto* title = themedText(
        kit, routeName, [](const ZanthTheme& theme) { return theme.text(TextRole::titleLarge); }, this);
    title->setObjectName(QStringLiteral("placeholderRoute"));
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    if (!text.isEmpty()) {
        auto* body = themedText(
            kit, text, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium); }, this);
        body->setObjectName(QStringLiteral("placeholderText"));
        body->setAlignment(Qt::AlignHCenter);
        body->setSoftWrap(true);
        layout->addSpacing(8);
        layout->addWidget(body);
    }
    layout->addStretch(1);
    // Without this, a new theme would not reach the background until something else caused a
    // paint. qOverload picks the update that takes no arguments.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void PlaceholderPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().scaffoldBackground));
}

} // namespace zanth
