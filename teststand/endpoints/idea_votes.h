#pragma once

#include "stand.h"

#include <string_view>

// The votes for the ideas of a voting, kept by the ideas module and written by the user-actions
// events of the content module (systemCode "lumo-bi", type "like_dislike").
namespace teststand::ideas {

// One like of `login` for the voting idea `ideaId`: raises the idea's count in every voting that
// holds it, and the voting's total, once per user. A repeat or an unknown idea changes nothing.
void voteForIdea(Stand& stand, std::string_view login, std::string_view ideaId);

} // namespace teststand::ideas
