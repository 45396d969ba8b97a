/*
 * Stacks a picture, optional texts and an optional action between two equal stretches, and resizes
 * the picture as the keyboard comes and goes. The insets' signal leads to setKeyboardVisible(),
 * which works out a new target and either jumps to it or animates. Each step stores m_size and
 * calls applySize(), so m_size is the size shown now and targetPictureSize() the one it is heading
 * for.
 */
#include "zanth_empty_result.h"

#include "theme_follow.h"
#include "ui_image_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_keyboard_visibility.h"
#include "zanth_typography.h"

#include <QVBoxLayout>

#include <cmath>

namespace zanth {

ZanthEmptyResult::ZanthEmptyResult(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped texts make the height depend on the width, so parent layouts are told to ask for it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The keyboard watcher's flag: the keyboard shows while it covers part of the view.
    if (const ZanthKeyboardInsets* insets = ZanthKeyboardInsets::of(kit)) {
        // Read before the first size is computed, so a widget created with the keyboard open
        // starts with the shrunk picture and no animation.
        m_keyboard = insets->bottomInset() > 0;
        connect(insets, &ZanthKeyboardInsets::metricsChanged, this, [this] {
            const ZanthKeyboardInsets* now = ZanthKeyboardInsets::of(m_kit);
            setKeyboardVisible(now && now->bottomInset() > 0);
        });
    }
    m_size = targetPictureSize();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addSpacing(m_settings.topGap);
    UIImageView::Settings picture;
    picture.source = m_settings.picture;
    picture.fit = BoxFit::cover;
    picture.width = m_size.width();
    picture.height = m_size.height();
    m_picture = new UIImageView(kit, picture);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    if (m_settings.title) {
        column->addSpacing(12);
        m_title = themedText(
            kit, *m_settings.title, [](const ZanthTheme& theme) { return theme.text(TextRole::headlineSmall); },
            nullptr);
        m_title->setAlignment(Qt::AlignHCenter);
        m_title->setObjectName(QStringLiteral("@idNotFoundText"));
        m_title->setAccessibleName(QStringLiteral("@idNotFoundText"));
        column->addWidget(m_title);
    }
    if (m_settings.description) {
        column->addSpacing(12);
        m_description = ZanthBodyLargeText(kit, *m_settings.description,
                                           qcolor(kit.theme().colors().mutedOrLight), 5, Qt::AlignHCenter);
        followThemeStyle(kit, m_description, [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().mutedOrLight));
        });
        column->addWidget(m_description);
    }
    if (m_settings.action)
        column->addWidget(m_settings.action, 0, Qt::AlignHCenter);
    if (m_settings.bottomGap > 0)
        column->addSpacing(m_settings.bottomGap);
    column->addStretch(1);
    applySize();

    m_resize.setDuration(resizeMs);
    connect(&m_resize, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_size = v.toSizeF();
        applySize();
    });
}

QSizeF ZanthEmptyResult::targetPictureSize() const {
    if (!m_settings.largePicture)
        return smallSize;
    // 182 x 203 divided by 1.6 is 113.75 x 126.875, which applySize() rounds to 114 x 127.
    return m_keyboard ? largeSize / keyboardShrink : largeSize;
}

void ZanthEmptyResult::setKeyboardVisible(bool visible) {
    // The insets can change while the keyboard stays open; returning here keeps a running resize
    // from being restarted.
    if (visible == m_keyboard)
        return;
    m_keyboard = visible;
    const QSizeF target = targetPictureSize();
    // Stopped first, so that the old run cannot write over the new size. The next run starts from
    // m_size, wherever the old one had got to.
    m_resize.stop();
    // This is the case of the small picture, whose target does not depend on the keyboard.
    if (target == m_size)
        return;
    if (m_kit.optimizedGraphics()) {
        m_size = target;
        applySize();
        return;
    }
    m_resize.setStartValue(m_size);
    m_resize.setEndValue(target);
    m_resize.start();
}

void ZanthEmptyResult::applySize() {
    // Only the widget gets whole pixels; m_size keeps its fractions for the animation.
    m_picture->setFixedSize(static_cast<int>(std::lround(m_size.width())),
                            static_cast<int>(std::lround(m_size.height())));
}

} // namespace zanth
