#pragma once

// The gallery's registration: each <family>_gallery.cpp holds one static Registration that lists
// its elements and their states. kit_gallery draws each element in all its states, light and
// dark, into <out>/<element>.png and adds a thumbnail of it to index.png.

#include "zanth_common/ui/kit/kit_context.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace gallery {

struct Sample {
    QString state; // "normal", "pressed", "long text", ...
    std::function<QWidget*(zanth::KitContext& kit)> make;
    int width = 0;           // 0: the widget's size hint; else this width and its height for it
    int height = 0;          // 0: from the width
    bool mayBeEmpty = false; // a state that shows nothing on purpose
};

struct Element {
    QString name; // file name: <name>.png
    QList<Sample> samples;
};

using Family = std::function<QList<Element>()>;

struct Registration {
    Registration(const char* family, Family elements);
};

struct RegisteredFamily {
    QString name;
    Family elements;
};
const QList<RegisteredFamily>& families();

} // namespace gallery
