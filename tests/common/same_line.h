#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdlib>

// Whether a title beside a back arrow sits on the arrow's line. A text view draws from its own
// top, so a box taller than its text puts the text above the line whatever the box's centre.
inline ::testing::AssertionResult onTheLineOf(const QWidget& title, const QWidget& back) {
    const QWidget* window = title.window();
    const QRect text(title.mapTo(window, QPoint(0, 0)), title.size());
    const QRect arrow(back.mapTo(window, QPoint(0, 0)), back.size());
    if (text.height() > title.sizeHint().height())
        return ::testing::AssertionFailure() << "the title's box is " << text.height() << " px high for "
                                             << title.sizeHint().height() << " px of text";
    if (std::abs(text.center().y() - arrow.center().y()) > 2)
        return ::testing::AssertionFailure() << "the title's centre is at " << text.center().y()
                                             << ", the arrow's at " << arrow.center().y();
    return ::testing::AssertionSuccess();
}
