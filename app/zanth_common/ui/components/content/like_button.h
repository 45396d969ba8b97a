#pragma once

#include "like_state_local.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class TextView;
class ZanthIconButton;

// What the like button's failure dialog shows: the error and the request id to copy.
struct LikeErrorDialog {
    QString title = QStringLiteral("Произошла ошибка");
    QString text;
    QString requestId;
    QString confirmText = QStringLiteral("Хорошо");
};

// The heart and the count of a content item. A failure of its store opens the error dialog after
// the frame; the store's error is cleared when the dialog closes.
class LikeButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t glyph = 59400;
    // Shows the dialog and completes when it closes.
    using ShowError = std::function<QCoro::Task<void>(LikeErrorDialog dialog)>;

    // Without showError the modal service of the kit's hooks shows the kit's failure dialog; without
    // that service, the screen's alert dialog hook (without the copy button).
    LikeButton(KitContext& kit, LikeStateLocal& state, double size = 20, ShowError showError = {},
               QWidget* parent = nullptr);

    ZanthIconButton* icon() const { return m_icon; }
    TextView* countView() const { return m_countView; }
    QColor shownColour() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildIcon();
    void errorChanged(bool hasError);

    KitContext& m_kit;
    QPointer<LikeStateLocal> m_state;
    double m_size;
    ShowError m_showError;
    ZanthIconButton* m_icon = nullptr;
    TextView* m_countView = nullptr;
    bool m_dialogOpen = false;
};

} // namespace zanth
