#pragma once

// Finding and pressing the kit's elements in widget tests, the way a person would: by their
// "@id…" label or their text, clicking the press surface inside.

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

namespace testsupport {

// The visible widget labelled name under root, or null.
inline QWidget* labelled(const QWidget* root, const QString& name) {
    for (QWidget* widget : root->findChildren<QWidget*>(name)) {
        if (widget->isVisibleTo(root->window()))
            return widget;
    }
    return nullptr;
}

// The visible text views under root showing exactly text.
inline QList<zanth::TextView*> textsShowing(const QWidget* root, const QString& text) {
    QList<zanth::TextView*> found;
    for (zanth::TextView* view : root->findChildren<zanth::TextView*>()) {
        if (view->text() == text && view->isVisibleTo(root->window()))
            found.append(view);
    }
    return found;
}

// Clicks the press surface of the widget: itself, or the nearest one around or inside it.
inline void tap(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    if (!widget)
        return;
    QWidget* target = nullptr;
    for (QWidget* up = widget; up && !target; up = up->parentWidget()) {
        if (auto* surface = qobject_cast<zanth::InkSurface*>(up); surface && surface->isInteractive())
            target = surface;
    }
    if (!target) {
        for (auto* surface : widget->findChildren<zanth::InkSurface*>()) {
            if (surface->isInteractive()) {
                target = surface;
                break;
            }
        }
    }
    if (!target)
        target = widget;
    QTest::mouseClick(target, button, {}, target->rect().center());
    QCoreApplication::processEvents();
}

// The taps the text is shown on.
inline void tapText(const QWidget* root, const QString& text) {
    const auto found = textsShowing(root, text);
    if (!found.isEmpty())
        tap(found.first());
}

// Runs the event loop a few turns, so that awaited results resume.
inline void settle(int turns = 4) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What a task ended with, read after it ran.
template <typename T> struct Outcome {
    bool done = false;
    std::optional<T> value;
};

template <typename T> QCoro::Task<void> recordInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    T value = co_await std::move(task);
    outcome->value = std::move(value);
    outcome->done = true;
}

inline QCoro::Task<void> recordVoidInto(QCoro::Task<void> task, std::shared_ptr<Outcome<bool>> outcome) {
    co_await std::move(task);
    outcome->value = true;
    outcome->done = true;
}

template <typename T> std::shared_ptr<Outcome<T>> track(QCoro::Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    recordInto<T>(std::move(task), outcome);
    return outcome;
}

inline std::shared_ptr<Outcome<bool>> trackVoid(QCoro::Task<void> task) {
    auto outcome = std::make_shared<Outcome<bool>>();
    recordVoidInto(std::move(task), outcome);
    return outcome;
}

} // namespace testsupport
