#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class InkSurface;
class TextView;

// Shows a value (the request id of a failed call) that a press copies to the clipboard, without a
// snack bar. An absent or blank value shows nothing: a zero-size box.
class CopyToClipboardButton : public QWidget {
    Q_OBJECT
public:
    CopyToClipboardButton(KitContext& kit, std::optional<QString> value,
                          std::optional<QString> semanticLabel = std::nullopt, QWidget* parent = nullptr);

    bool showsValue() const { return m_caption != nullptr; }
    TextView* caption() const { return m_caption; }
    InkSurface* surface() const { return m_surface; }
    QSize sizeHint() const override;

private:
    InkSurface* m_surface = nullptr;
    TextView* m_caption = nullptr;
};

} // namespace zanth
