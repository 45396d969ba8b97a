#include "mailbox_message_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/mail_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/icu_date_format.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_mail/stores/dazez_mail_state.h"
#include "zanth_mail/stores/mailbox_message_state.h"
#include "zanth_mail/utils/mail_html.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::mail {

namespace {

QWidget* divider(KitContext& kit, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    followTheme(kit, line, [line](const ZanthTheme& theme) {
        QPalette palette = line->palette();
        // The grey thinned, so that it reads as a hairline on either theme's ground.
        QColor hairline = qcolor(theme.colors().typographyGrey);
        hairline.setAlphaF(0.35);
        palette.setColor(QPalette::Window, hairline);
        line->setPalette(palette);
    });
    return line;
}

TextView* greyText(KitContext& kit, const QString& text, QWidget* parent) {
    return themedText(kit, text,
                      [](const ZanthTheme& theme) {
                          TextStyle style = theme.text(TextRole::bodySmall);
                          style.colour = qcolor(theme.colors().typographyGrey);
                          return style;
                      },
                      parent);
}

// A person of the letter: the initial on the name's colours, then the name; nothing for no name.
QWidget* person(KitContext& kit, const QString& name, QWidget* parent) {
    if (name.isEmpty())
        return nullptr;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("MailboxMessagePage__person"));
    box->setAccessibleName(name.left(512));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 2, 8, 2);
    row->setSpacing(6);
    row->addWidget(new MailNameDisc(22, QColor::fromRgb(text::stringLightColor(name)), name.left(1).toUpper(),
                                    QColor::fromRgb(text::stringDarkColor(name)), box),
                   0, Qt::AlignTop);
    auto* text = themedText(kit, name.left(512), [](const ZanthTheme& theme) { return theme.text(TextRole::bodySmall); }, box);
    text->setMaxLines(2);
    text->setEllipsis(true);
    row->addWidget(text);
    return box;
}

} // namespace

MailBodyView::MailBodyView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("MailboxMessageBody"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
}

QVariant MailBodyView::loadResource(int type, const QUrl&) {
    ++m_refused;
    // A picture refused takes no room and draws no broken-picture mark.
    if (type == QTextDocument::ImageResource) {
        QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
        none.fill(Qt::transparent);
        return none;
    }
    return {};
}

QSize MailBodyView::sizeHint() const {
    return QSize(QTextBrowser::sizeHint().width(), height());
}

void MailBodyView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    fitHeight();
}

void MailBodyView::fitHeight() {
    document()->setTextWidth(viewport()->width());
    const int wanted = int(document()->size().height()) + 8;
    if (wanted != height())
        setFixedHeight(wanted);
}

MailboxMessagePage::MailboxMessagePage(KitContext& kit, DazezMailState& mail, QString href, MailboxMessagePageHooks hooks,
                                       QWidget* parent)
    : QWidget(parent), m_kit(kit), m_mail(mail), m_hooks(std::move(hooks)),
      m_state(std::make_unique<MailboxMessageState>(
          [&mail]() -> DazezMailRepository* { return mail.repository(); }, &mail.mailboxState())) {
    setObjectName(QStringLiteral("MailboxMessagePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bind(this, m_state->bindableIsLoading(), [this](bool) { rebuild(); });
    bind(this, m_state->bindableHasNetworkError(), [this](bool failed) {
        if (failed)
            QTimer::singleShot(0, this, [this] { maybeShowError(); });
    });
    MailboxMessageState* state = m_state.get();
    spawn(state, [state, href] { return state->initialize(href); }, "_MailboxMessageState.initialize");
}

MailboxMessagePage::~MailboxMessagePage() = default;

QString MailboxMessagePage::dateLine(const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    return local.toString(QStringLiteral("H:mm")) + QStringLiteral(", ") +
           helpers::capitalizeFirstLetter(icu_format::formatPattern(local, QStringLiteral("EE, d MMMM y"))) + QStringLiteral("г.");
}

void MailboxMessagePage::maybeShowError() {
    if (m_dialogShowing || !m_state->hasNetworkError() || !m_hooks.showError)
        return;
    m_dialogShowing = true;
    QPointer<MailboxMessagePage> self(this);
    spawn(this, [self, show = m_hooks.showError, error = m_state->error()]() -> QCoro::Task<void> {
        auto showing = show(error);
        co_await std::move(showing);
        if (!self)
            co_return;
        self->m_dialogShowing = false;
        self->m_state->clearError();
    }, "MailboxMessagePage::showError");
}

void MailboxMessagePage::rebuild() {
    delete m_shown;
    m_shown = nullptr;
    if (m_state->isLoading()) {
        auto* skeleton = new QWidget(this);
        skeleton->setObjectName(QStringLiteral("MailboxMessageSkeleton"));
        auto* column = new QVBoxLayout(skeleton);
        column->setContentsMargins(0, 0, 0, 0);
        ZanthAppBar::Settings bar;
        bar.title = QStringLiteral("Загрузка...");
        column->addWidget(new ZanthAppBar(m_kit, bar, skeleton));
        auto* shapes = new QVBoxLayout;
        shapes->setContentsMargins(16, 16, 16, 16);
        shapes->setSpacing(12);
        for (auto [height, width] : {std::pair{28.0, 0.0}, {14.0, 120.0}, {80.0, 0.0}, {14.0, 0.0}, {14.0, 0.0}, {14.0, 0.0}, {14.0, 0.0}, {14.0, 0.0}})
            shapes->addWidget(new InfoCardSkeleton(m_kit, height, 6, width, skeleton));
        shapes->addStretch(1);
        column->addLayout(shapes, 1);
        skeleton->setAccessibleName(QStringLiteral("Загрузка"));
        m_shown = skeleton;
    } else {
        ZanthAppBar::Settings bar;
        bar.title = m_mail.mailboxState().currentFolder()
                        ? mailbox_link_type::title(folderKind(*m_mail.mailboxState().currentFolder()))
                        : QStringLiteral("Почта");
        bar.backButtonKey = QStringLiteral("MailboxMessageBackButton");
        BottomSheetPageWrapper::Settings frame;
        frame.appBar = new ZanthAppBar(m_kit, bar);
        frame.contentPadding = QMargins(16, 12, 16, 16);
        frame.children = makeContent();
        auto* wrapper = new BottomSheetPageWrapper(m_kit, std::move(frame), this);
        wrapper->setObjectName(QStringLiteral("MailboxMessageFrame"));
        QWidget* ground = wrapper->scrollView()->viewport();
        followTheme(m_kit, ground, [ground](const ZanthTheme& theme) {
            QPalette palette = ground->palette();
            palette.setColor(QPalette::Window, qcolor(theme.colors().background));
            palette.setColor(QPalette::Base, qcolor(theme.colors().background));
            ground->setPalette(palette);
        });
        m_shown = wrapper;
    }
    layout()->addWidget(m_shown);
}

QList<QWidget*> MailboxMessagePage::makeContent() {
    const auto& details = m_state->details();
    if (!details || !details->body) {
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
        empty.title = QStringLiteral("Не удалось загрузить письмо");
        auto* view = new ZanthEmptyResult(m_kit, empty);
        view->setObjectName(QStringLiteral("MailboxMessageNotLoaded"));
        view->setAccessibleName(QStringLiteral("Не удалось загрузить письмо"));
        return {view};
    }
    const MailboxMessageDetailsBody& body = *details->body;
    QList<QWidget*> column;
    auto* subject = themedText(m_kit, body.subject.left(4096), [](const ZanthTheme& theme) { return theme.text(TextRole::titleLarge); }, nullptr);
    subject->setObjectName(QStringLiteral("MailboxMessageSubject"));
    subject->setAccessibleName(body.subject.left(512));
    column << subject;
    if (body.date) {
        auto* date = greyText(m_kit, dateLine(*body.date), nullptr);
        date->setObjectName(QStringLiteral("MailboxMessageDate"));
        column << date;
    }
    column << divider(m_kit, nullptr) << makeParticipants(nullptr);
    if (body.attachment) {
        auto* clip = new InkSurface;
        clip->setObjectName(QStringLiteral("MailboxMessagePage__clip"));
        clip->setAccessibleName(QStringLiteral("Вложение"));
        clip->setFocusPolicy(Qt::StrongFocus);
        auto* clipColumn = new QVBoxLayout(clip);
        clipColumn->setContentsMargins(0, 4, 0, 4);
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/mail/clip.png");
        picture.fit = BoxFit::contain;
        picture.width = 28;
        picture.height = 28;
        clipColumn->addWidget(new UIImageView(m_kit, picture, clip), 0, Qt::AlignLeft);
        clipColumn->addWidget(greyText(m_kit, QStringLiteral("Вложение"), clip));
        clip->setOnTap([this] {
            if (m_hooks.showAttachmentNotice)
                m_hooks.showAttachmentNotice();
        });
        column << clip << divider(m_kit, nullptr);
    }
    auto* html = new MailBodyView;
    const QString text = body.content.isEmpty() ? QStringLiteral("Содержимое письма отсутствует") : body.content.first().data;
    // Links take their colour as the text is laid out: a theme switch lays it out again.
    followTheme(m_kit, html, [html, prepared = prepareMailHtml(text)](const ZanthTheme& theme) {
        QPalette palette = html->palette();
        palette.setColor(QPalette::Text, qcolor(theme.pick(kMailboxStyle.bodyText)));
        html->setPalette(palette);
        html->document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(qcolor(theme.colors().brandGreen).name()));
        html->setHtml(prepared);
    });
    connect(html, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (m_hooks.showLinkActions)
            m_hooks.showLinkActions(url.toString());
    });
    column << html;
    return column;
}

QWidget* MailboxMessagePage::makeParticipants(QWidget* parent) {
    const MailboxMessageDetailsBody& body = *m_state->details()->body;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("MailboxMessagePage__participants"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(greyText(m_kit, QStringLiteral("От:"), box));
    if (QWidget* sender = person(m_kit, body.from ? body.from->displayName : QString(), box))
        fromRow->addWidget(sender);
    fromRow->addStretch(1);
    auto* toggle = new InkSurface(box);
    toggle->setObjectName(QStringLiteral("MailboxMessageRecipientsToggle"));
    toggle->setFocusPolicy(Qt::StrongFocus);
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(8, 4, 8, 4);
    auto* toggleText = themedText(m_kit, QStringLiteral("Подробнее"),
                                  [](const ZanthTheme& theme) {
                                      TextStyle style = theme.text(TextRole::labelLarge);
                                      style.colour = qcolor(theme.colors().accentText);
                                      return style;
                                  },
                                  toggle);
    toggleRow->addWidget(toggleText);
    toggle->setAccessibleName(QStringLiteral("Подробнее"));
    fromRow->addWidget(toggle);
    column->addLayout(fromRow);
    column->addWidget(divider(m_kit, box));

    auto* recipients = new QWidget(box);
    recipients->setObjectName(QStringLiteral("MailboxMessageRecipients"));
    auto* sections = new QVBoxLayout(recipients);
    sections->setContentsMargins(0, 0, 0, 0);
    const std::pair<QString, const std::optional<QList<MailboxUser>>*> lists[] = {
        {QStringLiteral("Кому:"), &body.to}, {QStringLiteral("Копия:"), &body.cc}, {QStringLiteral("СК:"), &body.bcc}};
    for (const auto& [label, list] : lists) {
        if (!*list)
            continue;
        auto* row = new QHBoxLayout;
        row->addWidget(greyText(m_kit, label, recipients), 0, Qt::AlignTop);
        auto* people = new QVBoxLayout;
        for (const MailboxUser& user : **list)
            if (QWidget* p = person(m_kit, user.displayName, recipients))
                people->addWidget(p);
        row->addLayout(people, 1);
        sections->addLayout(row);
        sections->addWidget(divider(m_kit, recipients));
    }
    column->addWidget(recipients);
    MailboxMessageState* state = m_state.get();
    const auto show = [recipients, toggleText, toggle](bool shown) {
        recipients->setVisible(shown);
        const QString text = shown ? QStringLiteral("Скрыть") : QStringLiteral("Подробнее");
        toggleText->setText(text);
        toggle->setAccessibleName(text);
    };
    show(state->isShowCopyTo());
    toggle->setOnTap([state, show] { show(state->toggleShowCopyTo()); });
    return box;
}

} // namespace zanth::mail
