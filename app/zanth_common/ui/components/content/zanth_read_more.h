#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_read_more_state_local.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace zanth {

class ZanthReadMoreButtonText;

// A content element cut to 240 px under the read-more band until its store says it is shown
// whole; then the content at its own height. The content is taken, the store is not.
class ZanthReadMore : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCutHeight = 240;

    ZanthReadMore(KitContext& kit, ZanthReadMoreStateLocal& state, QWidget* content,
                  std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr);

    bool isCut() const { return m_band != nullptr; }
    ZanthReadMoreButtonText* band() const { return m_band; }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(bool show);
    int contentHeight(int width) const;

    KitContext& m_kit;
    QPointer<ZanthReadMoreStateLocal> m_state;
    QWidget* m_content;
    std::optional<QColor> m_background;
    ZanthReadMoreButtonText* m_band = nullptr;
};

} // namespace zanth
