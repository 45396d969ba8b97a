#pragma once

#include "stand.h"

#include <string_view>

// The favourite employees of each user, kept by the user service and written by the user-actions
// events of the content module (objType "users", type "favourites").
namespace teststand::userService {

// Marks (or unmarks) the employee `upn` as a favourite of `login`; both compare without regard to
// case. The employee search with "isFavourite" lists the marks from then on.
void setFavouriteEmployee(Stand& stand, std::string_view login, std::string_view upn, bool favourite);

} // namespace teststand::userService
