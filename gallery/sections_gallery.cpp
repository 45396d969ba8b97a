// Sections, the empty, retry and draft states.

#include "gallery.h"

#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_empty_section.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/primitives/text_view.h"

namespace {

using zanth::KitContext;

constexpr int sectionWidth = 360;

zanth::TextView* body(KitContext& kit, const QString& text) {
    return new zanth::TextView(text, kit.theme().text(zanth::TextRole::bodyLarge));
}

gallery::Sample sectionSample(const QString& state, std::optional<int> count, bool link) {
    return {state,
            [count, link](KitContext& kit) -> QWidget* {
                zanth::ZanthSectionWrapper::Settings s;
                s.title = QStringLiteral("Популярные каналы");
                auto* child = body(kit, QStringLiteral("Содержимое раздела"));
                child->setContentsMargins(24, 0, 24, 0);
                s.child = child;
                s.childPadding = QMargins(24, 16, 24, 16);
                s.itemCount = count;
                if (link)
                    s.onShowAll = [] {};
                return new zanth::ZanthSectionWrapper(kit, s);
            },
            sectionWidth};
}

const gallery::Registration sectionsGallery("sections", [] {
    QList<gallery::Element> elements;
    elements.push_back({"zanth_section_wrapper",
                        {
                            sectionSample("link, 3 items: Все", 3, true),
                            sectionSample("link, 12 items", 12, true),
                            sectionSample("no link", 12, false),
                        }});
    elements.push_back({"info_section_wrapper",
                        {
                            {"centred child, link",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::InfoSectionWrapper::Settings s;
                                 s.title = QStringLiteral("Информация");
                                 s.child = body(kit, QStringLiteral("По центру"));
                                 s.onShowAll = [] {};
                                 return new zanth::InfoSectionWrapper(kit, s);
                             },
                             sectionWidth},
                        }});
    elements.push_back(
        {"zanth_section",
         {
             {"label, value, spacing 4",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthSection(kit, {QStringLiteral("Тип заявки"),
                                                       QStringLiteral("Справка с места работы"), nullptr, 4});
              },
              sectionWidth},
             {"empty value: label only",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthSection(kit, {QStringLiteral("Комментарий"), QString(), nullptr, 4});
              },
              sectionWidth},
         }});
    elements.push_back({"zanth_section_node",
                        {
                            {"contacts",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthSectionNode::Settings s;
                                 s.title = QStringLiteral("Контакты");
                                 s.body = {body(kit, QStringLiteral("Иван Петров")),
                                           body(kit, QStringLiteral("+7 (900) 000-00-00"))};
                                 return new zanth::ZanthSectionNode(kit, s);
                             },
                             sectionWidth},
                        }});
    elements.push_back(
        {"zanth_empty_section",
         {
             {"title only",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthEmptySection::Settings s;
                  s.title = QStringLiteral("Встречи не запланированы");
                  return new zanth::ZanthEmptySection(kit, s);
              },
              sectionWidth},
             {"with add button",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthEmptySection(
                      kit, {{}, QStringLiteral("Встреч нет"), QStringLiteral("5 мая"), [] {}, true});
              },
              sectionWidth},
         }});
    elements.push_back(
        {"zanth_empty_result",
         {
             {"large picture, title, description",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthEmptyResult::Settings s;
                  s.title = QStringLiteral("Ничего не найдено");
                  s.description = QStringLiteral("Попробуйте изменить запрос или сбросить фильтры");
                  s.bottomGap = 24;
                  return new zanth::ZanthEmptyResult(kit, s);
              },
              sectionWidth},
             {"small picture, action",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthEmptyResult::Settings s;
                  s.largePicture = false;
                  s.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
                  s.title = QStringLiteral("Список пуст");
                  zanth::ZanthActionButton::Settings b;
                  b.text = QStringLiteral("Обновить");
                  b.onTap = [] {};
                  b.minWidth = 160;
                  s.action = new zanth::ZanthActionButton(kit, b);
                  return new zanth::ZanthEmptyResult(kit, s);
              },
              sectionWidth},
         }});
    elements.push_back({"zanth_retry_view",
                        {
                            {"error and button",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthRetryView::Settings s;
                                 s.errorText = QStringLiteral("Не удалось загрузить данные");
                                 s.onRetry = [] {};
                                 return new zanth::ZanthRetryView(kit, s);
                             }},
                            {"error and icon",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthRetryView::Settings s;
                                 s.errorText = QStringLiteral("Ошибка сети");
                                 s.onRetry = [] {};
                                 s.buttonType = zanth::ZanthRetryViewButtonType::icon;
                                 return new zanth::ZanthRetryView(kit, s);
                             }},
                            {"no callback: error only",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthRetryView::Settings s;
                                 s.errorText = QStringLiteral("Ошибка сети");
                                 return new zanth::ZanthRetryView(kit, s);
                             }},
                        }});
    elements.push_back(
        {"zanth_draft",
         {
             {"full", [](KitContext& kit) -> QWidget* { return zanth::ZanthDraft::full(kit); }},
             {"icon", [](KitContext& kit) -> QWidget* { return zanth::ZanthDraft::icon(kit); }},
             {"without background",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthDraft(kit, zanth::DraftViewMode::withoutBackground);
              }},
         }});
    return elements;
});

} // namespace
