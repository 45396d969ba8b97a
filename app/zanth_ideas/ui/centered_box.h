#pragma once

#include <QVBoxLayout>
#include <QWidget>

namespace zanth::ideas {

// The child in the middle of a box that takes the room left, so a short state view (a retry, an
// empty result) neither sticks to the top nor stretches what is above it.
inline QWidget* centeredBox(QWidget* child) {
    auto* box = new QWidget;
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return box;
}

} // namespace zanth::ideas
