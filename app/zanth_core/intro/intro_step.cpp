/*
 * Ties a tour step to a real widget: the step's key is looked up by object name in its background
 * screen, and the same lookup decides both the step's box and whether the step is skipped.
 */
#include "intro_step.h"

#include <QWidget>

namespace zanth::intro {

IntroRRect IntroRRect::lerp(const IntroRRect& a, const IntroRRect& b, double t) {
    const auto mix = [t](double from, double to) { return from + (to - from) * t; };
    return {QRectF(mix(a.rect.left(), b.rect.left()), mix(a.rect.top(), b.rect.top()),
                   mix(a.rect.width(), b.rect.width()), mix(a.rect.height(), b.rect.height())),
            mix(a.radius, b.radius)};
}

QWidget* keyedWidget(const QWidget* root, const QString& key) {
    if (!root || key.isEmpty())
        return nullptr;
    if (root->objectName() == key)
        return const_cast<QWidget*>(root);
    // Several descendants may share the key, so hidden ones are passed over; visibility is judged
    // relative to root, which need not be on screen itself.
    for (QWidget* widget : root->findChildren<QWidget*>(key))
        if (widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

QRectF keyedBox(const QWidget* root, const QString& key) {
    const QWidget* widget = keyedWidget(root, key);
    if (!widget || widget->width() <= 0 || widget->height() <= 0)
        return {};
    const QWidget* window = widget->window();
    return QRectF(widget->mapTo(window, QPoint(0, 0)), QSizeF(widget->size()));
}

bool IntroStep::skipStep(const QWidget* substrate) const {
    return keyedWidget(substrate, targetKey) == nullptr;
}

int getTotalStepsLength(const IntroVersions& versions, const QList<int>& positions) {
    int total = 0;
    // A position given twice counts twice.
    for (int position : positions)
        if (position >= 0 && position < versions.size())
            total += int(versions[position].size());
    return total;
}

} // namespace zanth::intro
