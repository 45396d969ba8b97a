#pragma once

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::ideas {

// The app-bar button of the service's rules and questions; a null open leaves it disabled.
QWidget* yourIdeasFaqButton(KitContext& kit, std::function<void()> open);

} // namespace zanth::ideas
