#!/usr/bin/python3
"""What a screen reader reads of a program, over AT-SPI on the session's accessibility bus.

    atspi_read.py dump PID          one line per object that shows: role, name, states (tab-separated)
    atspi_read.py press PID NAME [ROLE]
                                    runs the press (or toggle) of the showing object of that name
                                    (and role: a row and the box in it may share a name)
    atspi_read.py where PID NAME [ROLE]
                                    "x y width height" on the screen of each showing object of
                                    that name (and role), one a line

Exit code 1 when the program is not on the bus or nothing of that name shows.
"""
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def walk(node, depth=0):
    """The showing objects under node, depth first, in the order the tree holds them."""
    if depth > 60:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or not showing(child):
            continue
        yield child
        yield from walk(child, depth + 1)


def line(node):
    states = sorted(s.value_nick for s in node.get_state_set().get_states())
    name = (node.get_name() or '').replace('\t', ' ').replace('\n', ' ')
    return f"{node.get_role_name()}\t{name}\t{','.join(states)}"


def main(argv):
    if len(argv) < 2 or argv[0] not in ('dump', 'press', 'where'):
        print(__doc__, file=sys.stderr)
        return 2
    app = application(int(argv[1]))
    if app is None:
        print(f'no application of process {argv[1]} on the accessibility bus', file=sys.stderr)
        return 1
    if argv[0] == 'dump':
        for node in walk(app):
            print(line(node))
        return 0
    wanted = argv[2]
    if argv[0] == 'where':
        found = 0
        role = argv[3] if len(argv) > 3 else None
        for node in walk(app):
            if node.get_name() == wanted and (role is None or node.get_role_name() == role):
                box = node.get_extents(Atspi.CoordType.SCREEN)
                print(f'{box.x} {box.y} {box.width} {box.height}')
                found += 1
        if not found:
            print(f'nothing named "{wanted}" shows', file=sys.stderr)
        return 0 if found else 1
    role = argv[3] if len(argv) > 3 else None
    for node in walk(app):
        if node.get_name() == wanted and (role is None or node.get_role_name() == role):
            action = node.get_action_iface()
            if action is None or action.get_n_actions() == 0:
                print(f'"{wanted}" has no action', file=sys.stderr)
                return 1
            names = [action.get_action_name(i) for i in range(action.get_n_actions())]
            # What a reader's "activate" runs: the press or the toggle, not the focus.
            chosen = next((i for i, n in enumerate(names) if n in ('Press', 'Toggle', 'press', 'toggle')), 0)
            action.do_action(chosen)
            return 0
    print(f'nothing named "{wanted}" shows' + (f' as a {role}' if role else ''), file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
