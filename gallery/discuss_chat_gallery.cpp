// "Обсудить в чате", the element content pages put under a piece of content, in its three forms.

#include "gallery.h"

#include "zanth_messenger/ui/discuss_in_chat/zanth_discuss_chat.h"

namespace {

using zanth::KitContext;
using zanth::messenger::ZanthDiscussChat;
using zanth::messenger::ZanthDiscussChatType;

// Every form is built here from the same room, so the samples differ only in type, inset and
// picture. The picture argument may be left out, and just one sample passes it. The second
// constructor argument is null throughout: the widget is shown without whatever object normally
// goes there.
QWidget* discuss(KitContext& kit, ZanthDiscussChatType type, int inset, const QString& image = {}) {
    ZanthDiscussChat::Settings settings;
    settings.roomId = QStringLiteral("!office--lumo.test");
    settings.type = type;
    settings.horizontalInset = inset;
    settings.image = image;
    return new ZanthDiscussChat(kit, nullptr, settings);
}

const gallery::Registration discussGallery("discuss_chat", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_discuss_chat",
         {
             {"tile, inset 24 (campaign pages)",
              [](KitContext& kit) { return discuss(kit, ZanthDiscussChatType::none, 24); }, 360},
             {"tile, no inset (education page)",
              [](KitContext& kit) { return discuss(kit, ZanthDiscussChatType::none, 0); }, 360},
             {"tile with a picture",
              [](KitContext& kit) {
                  // Uses the same type and inset as the first tile, so the picture is the only
                  // difference between them. The path is a packaged asset, not a web address, so
                  // the sample names no network source.
                  return discuss(kit, ZanthDiscussChatType::none, 24,
                                 QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png"));
              },
              360},
             {"link row", [](KitContext& kit) { return discuss(kit, ZanthDiscussChatType::link, 0); }, 360},
             {"text button", [](KitContext& kit) { return discuss(kit, ZanthDiscussChatType::textButton, 0); }},
         }});
    return elements;
});

} // namespace
