#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class TextView;

enum class ZanthRetryViewButtonType { icon, button };

// A failed load: the error in red and, with a retry callback, a retry icon or an outlined button.
class ZanthRetryView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> errorText;
        QString buttonText = QStringLiteral("Повторить");
        std::function<void()> onRetry; // none: no button
        ZanthRetryViewButtonType buttonType = ZanthRetryViewButtonType::button;
    };

    static constexpr char32_t retryGlyph = 59685;

    ZanthRetryView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* errorView() const { return m_error; }
    // The icon button or the action button; null without a retry callback.
    QWidget* retryButton() const { return m_retry; }

private:
    TextView* m_error = nullptr;
    QWidget* m_retry = nullptr;
};

} // namespace zanth
