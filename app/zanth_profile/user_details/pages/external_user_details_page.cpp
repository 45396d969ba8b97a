#include "external_user_details_page.h"

#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::profile {

ExternalUserDetailsPage::ExternalUserDetailsPage(KitContext& kit, std::optional<QString> email,
                                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ExternalUserDetailsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Данные пользователя");
    bar.onBack = std::move(close);
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);

    const QString address = email.value_or(QString());
    auto* person = new QWidget(this);
    person->setObjectName(QStringLiteral("ExternalUserRow"));
    person->setAccessibleName(address);
    auto* row = new QHBoxLayout(person);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(Avatar::fromName(kit, address, 60, person));
    TextView* text = themedText(kit, address,
                                [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge).withSize(16); },
                                person);
    text->setObjectName(QStringLiteral("@idExternalEmail"));
    text->setMaxLines(2);
    row->addWidget(text, 1, Qt::AlignVCenter);
    layout->addWidget(person);

    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    followTheme(kit, line, [line](const ZanthTheme& theme) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().divider));
        line->setPalette(palette);
    });
    layout->addWidget(line);
    layout->addStretch();
}

} // namespace zanth::profile
