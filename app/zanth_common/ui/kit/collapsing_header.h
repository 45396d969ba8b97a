#pragma once

namespace zanth {

// What a collapsing (flexible) header tells the elements inside it: how tall it is now and between
// which heights it moves. The scroll container with the collapsing header implements it on the
// header's widget (a QWidget that also derives from this), so that a descendant finds it by
// walking up its parents.
class CollapsingHeader {
public:
    virtual ~CollapsingHeader() = default;

    virtual double currentExtent() const = 0;
    virtual double minExtent() const = 0;
    virtual double maxExtent() const = 0;

    bool isCollapsed() const { return currentExtent() <= minExtent(); }
};

} // namespace zanth
