#pragma once

class QObject;

namespace zanth {

class KitContext;
class ZanthRouter;

// A driver's hold on the real program's router, for the end-to-end route walk; nothing happens
// unless LUMO_DEBUG_ROUTES names a FIFO. Each line read from it is a command, answered in the log
// under "lumo.debug.routes":
//   routes     "route <name> <path>" for every named route that has a screen of its own, then
//              "routes end"; screens are registered at different moments, so this asks the table now
//   go <loc>   goes to the location
//   check      "page <location> ok", or "page <location> shows <what>" for a placeholder, the error
//              page or a route's name among the window's visible texts
//   widgets    "widget <@id> id=<it> in=<holder> at=<x>,<y> name=<accessible name, _ for spaces>
//              text=<text>" for every shown widget named by a semantic id, centres in screen
//              pixels, then "widgets end"
//   widgets <name>  the same for the shown widgets of that object name
//   contrast   "contrast <ink>_on_<ground>,_<ratio>:1 kept=<the kit's pair the design keeps, or no>
//              text=<text>" for every shown text under 4.5:1 (3:1 when large) on what lies under
//              it in kit's theme, then "contrast end theme=<dark or light>"
void installRouteDebug(ZanthRouter& router, QObject* owner, const KitContext& kit);

} // namespace zanth
