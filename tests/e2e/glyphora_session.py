"""Drives the real program on a private X display and reads it through its accessibility tree.

    with GlyphoraSession() as session:              # Xvfb, openbox, accessibility bus
        program = session.launch(workdir)           # the program, started in workdir
        window = program.wait_window(MAIN_TITLE)    # its top-level, in the tree and active
        fonts = program.find("list", "Fonts", within=window)
        session.click_center(rows(fonts)[1])        # real input, through xdotool
        wait_for(lambda: ..., message="...")       # poll a state, with a timeout
        session.close_window(program.wait_x_window("Drevik"))   # WM_DELETE_WINDOW
        assert program.wait_exit() == 0

GlyphoraSession: launch(workdir, env), windows(title_pattern), window_title, active_window,
    geometry, frame_extents, screen_size, close_window, iconify, restore, wm_state, atoms,
    stacking_order, above, key, bind_key, type_text, click, click_center, screenshot, xdotool.
Program (one run): wait_window, window, top_levels, find, wait_find, focused, accessible,
    x_windows, wait_x_window, running, wait_exit, stderr, stdout, kill.
Reading accessibles: find, find_all (by role name and name), name_of, text_of, value_of,
    has_state, rows, row_names, extents, children, describe (the tree as text).
Scale (QT_SCALE_FACTOR): scale_factor, scaled (logical pixels to the screen's), logical (back),
    logical_frame, within_a_logical_pixel.

A session owns a headless X server (Xvfb) with a window manager (openbox), so that new windows
get the focus. The private D-Bus session bus and the accessibility bus on it live as long as the
Python process, since libatspi can be initialised only once per process: later sessions in the
same process reuse them. Everything started is ended when its session closes (or the process
exits, or gets SIGTERM), even after a failure.

Run with Debian's /usr/bin/python3 (python3-gi, gir1.2-atspi-2.0). GLYPHORA_BINARY names the
program unless launch() is given another.
"""

import atexit
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

POLL_INTERVAL = 0.05
# The main window's title, and a pattern that finds the program's two titled windows by it.
MAIN_TITLE = "Drevik's Program - Orvak - Glyphora..."
TITLE_PATTERN = re.escape("Drevik's Program")
DEFAULT_TIMEOUT = 10.0


class TimeoutExpired(AssertionError):
    """A state waited for did not come in time."""


def wait_for(predicate, timeout=DEFAULT_TIMEOUT, message=None, interval=POLL_INTERVAL):
    """Calls predicate every interval seconds until it returns a true value, and returns that value.

    Raises TimeoutExpired (an AssertionError) naming message and the last exception, if any,
    when timeout seconds pass first.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except ProgramEnded:
            raise
        except Exception as error:  # the tree or a window may be changing under us
            last_error = error
        if time.monotonic() >= deadline:
            detail = message or getattr(predicate, "__name__", "condition")
            if last_error is not None:
                detail += f" (last error: {last_error!r})"
            raise TimeoutExpired(f"timed out after {timeout:.1f} s waiting for {detail}")
        time.sleep(interval)


# ---------------------------------------------------------------------------------------------
# Processes


def _family(pid):
    """Every process below pid or in its process group (pid leads a group of its own), read from
    /proc: daemons that detach from their parent, like the accessibility registry, stay in the
    group."""
    children, group = {}, []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
            if int(fields[2]) == pid and int(entry) != pid:
                group.append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    found, pending = [], [pid] + group
    found.extend(group)
    while pending:
        for child in children.get(pending.pop(), []):
            if child not in found:
                found.append(child)
                pending.append(child)
    return found


def _alive(pid):
    """Whether pid is a process that has not ended (a zombie has ended)."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            return stat.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except (OSError, IndexError):
        return False


def _signal_all(pids, signum):
    for pid in pids:
        try:
            os.kill(pid, signum)
        except OSError:
            pass


def _terminate(process, grace=2.0):
    """Ends process and all its descendants (SIGTERM, then SIGKILL after grace seconds), and
    collects their exit statuses."""
    if process is None:
        return
    victims = _family(process.pid)
    if process.poll() is None:
        victims.insert(0, process.pid)
    _signal_all(victims, signal.SIGTERM)
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and any(_alive(pid) for pid in victims):
        process.poll()
        _reap(victims, 0)
        time.sleep(POLL_INTERVAL)
    _signal_all([pid for pid in victims if _alive(pid)], signal.SIGKILL)
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        pass
    _reap(victims, grace)


def _reap(pids, timeout):
    """Collects the exit statuses of ended descendants: orphans come to this process, which is
    their subreaper, so that none is left a zombie."""
    pending = set(pids)
    deadline = time.monotonic() + timeout
    while pending:
        for pid in list(pending):
            try:
                if os.waitpid(pid, os.WNOHANG)[0] == pid:
                    pending.discard(pid)
            except ChildProcessError:  # not ours (yet), or already collected
                if not _alive(pid):
                    pending.discard(pid)
        if not pending or time.monotonic() >= deadline:
            return
        time.sleep(POLL_INTERVAL)


_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36
_libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)


def _die_with_parent():
    # Runs in the child before exec: ends it should the test process itself be killed.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _spawn(argv, env, **kwargs):
    return subprocess.Popen(argv, env=env, start_new_session=True, preexec_fn=_die_with_parent,
                            **kwargs)


def _private_dir(prefix):
    path = tempfile.mkdtemp(prefix=prefix)
    os.chmod(path, 0o700)
    return path


# ---------------------------------------------------------------------------------------------
# The accessibility bus: one per Python process.


class _AccessibilityBus:
    """A private session bus and the accessibility bus on it, kept until the process ends."""

    def __init__(self):
        self.runtime_dir = _private_dir("glyphora-a11y-")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.processes = []
        try:
            bus = _spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            self.processes.append(bus)
            self.address = bus.stdout.readline().decode().strip()
            if not self.address:
                raise RuntimeError("the session bus did not start")
            env["DBUS_SESSION_BUS_ADDRESS"] = self.address
            self.processes.append(_spawn(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"], env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_for(lambda: self._name_owned("org.a11y.Bus"), 10, "the accessibility bus")
            # libatspi reads the bus address from the environment when it starts.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
            os.environ.pop("AT_SPI_BUS_ADDRESS", None)
            if Atspi.init() not in (0, 1):
                raise RuntimeError("libatspi did not start")
        except BaseException:
            self.close()
            raise

    def _name_owned(self, name):
        reply = subprocess.run(
            ["dbus-send", f"--bus={self.address}", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
            capture_output=True, text=True, timeout=5)
        return "boolean true" in reply.stdout

    def close(self):
        for process in reversed(self.processes):
            _terminate(process)
        self.processes = []
        shutil.rmtree(self.runtime_dir, ignore_errors=True)


_bus = None


def _accessibility_bus():
    global _bus
    if _bus is None:
        _bus = _AccessibilityBus()
    return _bus


# ---------------------------------------------------------------------------------------------
# Reading the accessibility tree


def _role(accessible):
    return accessible.get_role_name()


def _name(accessible):
    return accessible.get_name() or ""


def children(accessible):
    """The accessible's children, read afresh."""
    count = accessible.get_child_count()
    result = []
    for index in range(count):
        child = accessible.get_child_at_index(index)
        if child is not None:
            result.append(child)
    return result


def walk(accessible, max_depth=40):
    """Every accessible below accessible (itself excluded), depth first."""
    pending = [(child, 1) for child in reversed(children(accessible))]
    while pending:
        node, depth = pending.pop()
        yield node
        if depth < max_depth:
            pending.extend((child, depth + 1) for child in reversed(children(node)))


def _matches(accessible, role, name):
    if role is not None and _role(accessible) != role:
        return False
    if name is None:
        return True
    if isinstance(name, re.Pattern):
        return name.search(_name(accessible)) is not None
    return _name(accessible) == name


def find_all(root, role=None, name=None):
    """Accessibles below root with that role name (e.g. "push button", "list", "label") and name
    (a string for an exact match, a compiled regular expression for a search, None for any)."""
    root.clear_cache()
    return [node for node in walk(root) if _matches(node, role, name)]


def find(root, role=None, name=None):
    """The first accessible below root with that role and name, or None."""
    root.clear_cache()
    for node in walk(root):
        if _matches(node, role, name):
            return node
    return None


def name_of(accessible):
    accessible.clear_cache()
    return _name(accessible)


def text_of(accessible):
    """The whole text of an accessible with the Text interface (a line edit's contents)."""
    accessible.clear_cache()
    if "Text" not in accessible.get_interfaces():
        raise ValueError(f"{_role(accessible)} {_name(accessible)!r} has no text")
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def value_of(accessible):
    """The current value of an accessible with the Value interface (a gauge, a slider)."""
    accessible.clear_cache()
    if "Value" not in accessible.get_interfaces():
        raise ValueError(f"{_role(accessible)} {_name(accessible)!r} has no value")
    return Atspi.Value.get_current_value(accessible)


def has_state(accessible, state):
    """Whether the accessible has state, an Atspi.StateType or its name ("focused", "checked")."""
    if isinstance(state, str):
        state = getattr(Atspi.StateType, state.upper().replace(" ", "_").replace("-", "_"))
    accessible.clear_cache()
    return accessible.get_state_set().contains(state)


def rows(list_accessible):
    """The row accessibles of a list or other item view."""
    list_accessible.clear_cache()
    return [child for child in children(list_accessible)
            if _role(child) in ("list item", "table cell", "tree item")]


def row_names(list_accessible):
    """The display texts of a list's rows, in order."""
    return [_name(row) for row in rows(list_accessible)]


def scale_factor():
    """The program's scale factor (QT_SCALE_FACTOR): its logical pixels to the screen's."""
    return float(os.environ.get("QT_SCALE_FACTOR") or 1)


def _round_half_away(value):
    # As Qt rounds logical pixels to the screen's: halves away from zero, where Python's round()
    # takes them to the even neighbour.
    return int(value + 0.5) if value >= 0 else int(value - 0.5)


def scaled(logical):
    """A length or a tuple of them (a size, a place) in the program's logical pixels, in the
    screen's pixels."""
    scale = scale_factor()
    if isinstance(logical, tuple):
        return tuple(_round_half_away(value * scale) for value in logical)
    return _round_half_away(logical * scale)


def logical(length):
    """A length in the screen's pixels (one scaled() gave) in the program's logical pixels."""
    return _round_half_away(length / scale_factor())


def logical_frame(frame):
    """A window manager's frame (left, right, top, bottom in the screen's pixels) as the program
    knows it: Qt gives it in logical pixels, each rounded."""
    return tuple(logical(width) for width in frame)


def within_a_logical_pixel(got, expected):
    """Whether the numbers of got (in the screen's pixels) are each less than one of the
    program's logical pixels away from those of expected: where the program reckons in logical
    pixels a place that the window manager's frame puts at a screen pixel, it can come only that
    near. At scale 1, whether they are equal."""
    return len(got) == len(expected) and all(
        abs(value - wanted) < scale_factor() for value, wanted in zip(got, expected))


def extents(accessible):
    """(x, y, width, height) of the accessible on the screen, in the screen's pixels: Qt's
    accessibility bridge gives them in the program's logical pixels."""
    accessible.clear_cache()
    rect = accessible.get_extents(Atspi.CoordType.SCREEN)
    return scaled((rect.x, rect.y, rect.width, rect.height))


def describe(root, max_depth=40):
    """The tree under root as indented text: handy in failure messages."""
    lines = []

    def visit(node, depth):
        lines.append("  " * depth + f"[{_role(node)}] {_name(node)!r}")
        if depth < max_depth:
            for child in children(node):
                visit(child, depth + 1)

    root.clear_cache()
    visit(root, 0)
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------
# X11: WM_DELETE_WINDOW through libX11, as a window manager's close box sends it.


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_CURRENT_TIME = 0
_SUBSTRUCTURE_NOTIFY = 1 << 19
_SUBSTRUCTURE_REDIRECT = 1 << 20
_NET_WM_STATE_ADD = 1


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    lib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    lib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    lib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    lib.XStringToKeysym.restype = ctypes.c_ulong
    lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    lib.XFree.argtypes = [ctypes.c_void_p]
    return lib


def bind_spare_key(display, keysym_name):
    """Binds the keysym to a key that has none, for as long as the server runs. (xdotool binds
    one only for the time of a press and takes it back at once, and a program still reading
    its events may then see the key with no symbol at all.)"""
    lib = _xlib()
    connection = lib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        keysym = lib.XStringToKeysym(keysym_name.encode())
        if not keysym:
            raise ValueError(f"no keysym is named {keysym_name!r}")
        low, high = ctypes.c_int(), ctypes.c_int()
        lib.XDisplayKeycodes(connection, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_key = ctypes.c_int()
        mapping = lib.XGetKeyboardMapping(connection, low.value, count, ctypes.byref(per_key))
        try:
            table = [mapping[index] for index in range(count * per_key.value)]
        finally:
            lib.XFree(mapping)
        keys = [table[key * per_key.value:(key + 1) * per_key.value] for key in range(count)]
        if any(keysym in symbols for symbols in keys):
            return
        spare = next((key for key in reversed(range(count)) if not any(keys[key])), None)
        if spare is None:
            raise RuntimeError("no key is free to bind")
        symbols = (ctypes.c_ulong * 2)(keysym, keysym)
        lib.XChangeKeyboardMapping(connection, low.value + spare, 2, symbols, 1)
        lib.XSync(connection, 0)
    finally:
        lib.XCloseDisplay(connection)


def _send_client_message(display, window, message_type, data, to_root=False):
    """Sends a client message about the window: to the window itself, or to the root window as a
    request to the window manager. data holds atom names (str) or numbers."""
    lib = _xlib()
    connection = lib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.send_event = 1
        event.xclient.display = connection
        event.xclient.window = window
        event.xclient.message_type = lib.XInternAtom(connection, message_type.encode(), 0)
        event.xclient.format = 32
        for index, value in enumerate(data):
            event.xclient.data[index] = (lib.XInternAtom(connection, value.encode(), 0)
                                         if isinstance(value, str) else value)
        if to_root:
            target = lib.XDefaultRootWindow(connection)
            mask = _SUBSTRUCTURE_REDIRECT | _SUBSTRUCTURE_NOTIFY
        else:
            target, mask = window, 0
        if not lib.XSendEvent(connection, target, 0, mask, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        lib.XSync(connection, 0)
    finally:
        lib.XCloseDisplay(connection)


def send_delete_window(display, window):
    """Sends the client window the WM_DELETE_WINDOW message, as a close box does."""
    _send_client_message(display, window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", _CURRENT_TIME])


def request_maximise(display, window):
    """Asks the window manager to maximise the window, as a key binding or a title-bar
    double-click does (_NET_WM_STATE, source: a user's tool)."""
    _send_client_message(display, window, "_NET_WM_STATE",
                         [_NET_WM_STATE_ADD, "_NET_WM_STATE_MAXIMIZED_VERT",
                          "_NET_WM_STATE_MAXIMIZED_HORZ", 2], to_root=True)


# ---------------------------------------------------------------------------------------------
# The session


_open_sessions = set()


@atexit.register
def _close_everything():
    for session in list(_open_sessions):
        session.close()
    if _bus is not None:
        _bus.close()


def _stop_on_signal(signum, frame):
    # Turns a termination request (a test runner's timeout) into an exception, so that every
    # session is closed on the way out.
    raise KeyboardInterrupt(f"signal {signum}")


for _signal in (signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(_signal) in (signal.SIG_DFL, None):
        signal.signal(_signal, _stop_on_signal)


def _screen_at_scale(width, height):
    """An X screen of width x height logical pixels for a program scaled by QT_SCALE_FACTOR."""
    scale = scale_factor()
    return f"{round(width * scale)}x{round(height * scale)}x24"


class GlyphoraSession:
    """A private desktop: X display, window manager, accessibility bus. Use it with `with`."""

    def __init__(self, screen=None, binary=None, window_manager=True, title_font_size=None):
        """screen: the X screen, by default 1280x1024 logical pixels at the program's scale factor
        (QT_SCALE_FACTOR); window_manager: whether openbox runs; title_font_size: a larger
        title-bar font than openbox's own, for frames as tall as other desktops draw them (at the
        scale factor, as many times taller)."""
        self.screen = screen or _screen_at_scale(1280, 1024)
        self.with_window_manager = window_manager
        self.title_font_size = scaled(title_font_size) if title_font_size else None
        self.binary = binary or os.environ.get("GLYPHORA_BINARY")
        self.display = None
        self.home = None
        self._processes = []
        self.programs = []

    # -- life cycle

    def start(self):
        """Starts the display, the window manager and (once per process) the accessibility bus.
        Returns the session; close() ends it. `with GlyphoraSession() as session` does both."""
        _open_sessions.add(self)
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc_info):
        self.close()
        return False

    def _start(self):
        self.home = _private_dir("glyphora-session-")
        self.runtime_dir = os.path.join(self.home, "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        bus = _accessibility_bus()
        read_end, write_end = os.pipe()
        try:
            with open(os.path.join(self.home, "xvfb.log"), "wb") as log:
                xvfb = _spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                               "-nolisten", "tcp"], None,
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
            self._processes.append(xvfb)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise RuntimeError("Xvfb did not report its display in time")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb ended before reporting its display")
                number += chunk
            self.display = ":" + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.base_env = self._base_environment(bus.address)
        if self.with_window_manager:
            self._start_window_manager()

    def _start_window_manager(self, attempts=3):
        """Starts openbox, again if it ends before it has taken the display (seen now and then
        on a loaded machine), and waits until it manages the screen."""
        log_path = os.path.join(self.home, "openbox.log")
        command = ["openbox", "--sm-disable"]
        if self.title_font_size:
            configuration = os.path.join(self.home, "openbox-rc.xml")
            with open(configuration, "w") as rc:
                fonts = "".join(f'<font place="{place}"><size>{self.title_font_size}</size></font>'
                                for place in ("ActiveWindow", "InactiveWindow"))
                rc.write('<?xml version="1.0"?>\n<openbox_config '
                         f'xmlns="http://openbox.org/3.4/rc"><theme>{fonts}</theme>'
                         '</openbox_config>\n')
            command += ["--config-file", configuration]
        for _ in range(attempts):
            with open(log_path, "ab") as log:
                openbox = _spawn(command, self.base_env, stdout=log, stderr=log)
            self._processes.append(openbox)

            def ready_or_ended():
                return self._window_manager_running() or openbox.poll() is not None
            wait_for(ready_or_ended, 30, "the window manager")
            if self._window_manager_running():
                return
        with open(log_path, errors="replace") as log:
            raise RuntimeError(f"openbox did not start; its output:\n{log.read()}")

    def _base_environment(self, bus_address):
        env = dict(os.environ)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SESSION_MANAGER", None)
        env.update(
            DISPLAY=self.display,
            DBUS_SESSION_BUS_ADDRESS=bus_address,
            XDG_RUNTIME_DIR=self.runtime_dir,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        )
        env.setdefault("LANG", "C.UTF-8")
        env.setdefault("LC_ALL", "C.UTF-8")
        return env

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "-display", self.display,
                                 "_NET_SUPPORTING_WM_CHECK"],
                                capture_output=True, text=True, timeout=5)
        return "window id" in result.stdout

    def close(self):
        """Ends every program and server the session started and removes its files."""
        for program in self.programs:
            program.kill()
        for process in reversed(self._processes):
            _terminate(process)
        self._processes = []
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None
        _open_sessions.discard(self)

    # -- programs

    def launch(self, workdir, env=None, args=(), binary=None):
        """Starts the program in workdir; env entries are added to (or, when None, removed from)
        the session's environment. Returns a Program."""
        binary = binary or self.binary
        if not binary:
            raise RuntimeError("no program to start: set GLYPHORA_BINARY")
        full_env = dict(self.base_env)
        for key, value in (env or {}).items():
            if value is None:
                full_env.pop(key, None)
            else:
                full_env[key] = value
        program = Program(self, [binary, *args], workdir, full_env)
        self.programs.append(program)
        return program

    # -- X11 helpers

    def xdotool(self, *args, check=True):
        """Runs xdotool on the session's display and returns what it printed."""
        result = subprocess.run(["xdotool", *map(str, args)], env=self.base_env,
                                capture_output=True, text=True, timeout=10)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def windows(self, title_pattern, pid=None, visible=True):
        """X ids of the client windows whose title matches the regular expression."""
        # xdotool matches any one condition unless told to require them all.
        args = ["search", "--all"]
        if visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", pid]
        args += ["--name", title_pattern]
        output = self.xdotool(*args, check=False)
        return [int(line) for line in output.split()]

    def window_title(self, window):
        return self.xdotool("getwindowname", window).rstrip("\n")

    def active_window(self):
        output = self.xdotool("getactivewindow", check=False).strip()
        return int(output) if output else None

    def geometry(self, window):
        """(x, y, width, height) of the client window's inside on the screen, from xwininfo."""
        output = subprocess.run(["xwininfo", "-id", str(window)], env=self.base_env,
                                capture_output=True, text=True, timeout=10).stdout
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", output, re.M))
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def wait_settled(self, window, timeout=DEFAULT_TIMEOUT):
        """Waits until the window has a frame and has stopped moving: a window is placed again
        once the window manager has framed it."""
        seen = []

        def settled():
            seen.append((self.geometry(window), self.frame_extents_or_none(window)))
            return len(seen) >= 3 and seen[-1][1] is not None and seen[-1] == seen[-2] == seen[-3]
        wait_for(settled, timeout, f"window {window} to settle")

    def frame_extents_or_none(self, window):
        try:
            return self.frame_extents(window)
        except ValueError:
            return None

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame around the window."""
        output = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"],
                                env=self.base_env, capture_output=True, text=True,
                                timeout=10).stdout
        numbers = re.findall(r"\d+", output.partition("=")[2])
        if len(numbers) != 4:
            raise ValueError(f"window {window} has no frame extents: {output.strip()}")
        return tuple(int(n) for n in numbers)

    def outer_rect(self, window):
        """(x, y, width, height) of the window with its frame."""
        x, y, width, height = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, width + left + right, height + top + bottom

    def screen_size(self):
        width, height = self.screen.split("x")[:2]
        return int(width), int(height)

    def close_window(self, window):
        """Asks the window to close, as its close box does (WM_DELETE_WINDOW)."""
        send_delete_window(self.display, window)

    def request_maximise(self, window):
        request_maximise(self.display, window)

    def iconify(self, window):
        """Iconifies the window as the window manager's minimise box does."""
        self.xdotool("windowminimize", window)

    def restore(self, window):
        """Brings an iconified window back, as its task-bar button does."""
        self.xdotool("windowactivate", window, check=False)

    def _property(self, window, name):
        return subprocess.run(["xprop", "-id", str(window), name], env=self.base_env,
                              capture_output=True, text=True, timeout=10).stdout

    def wm_state(self, window):
        """"Normal", "Iconic" or "Withdrawn", as the window manager's WM_STATE tells, or None."""
        found = re.search(r"window state:\s*(\w+)", self._property(window, "WM_STATE"))
        return found.group(1) if found else None

    def stacking_order(self):
        """The client windows the window manager manages, from the bottom of the stack to its
        top (the root's _NET_CLIENT_LIST_STACKING)."""
        output = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"],
                                env=self.base_env, capture_output=True, text=True,
                                timeout=10).stdout
        return [int(window, 16) for window in re.findall(r"0x[0-9a-f]+", output)]

    def above(self, upper, lower):
        """Whether the window manager stacks the window upper above the window lower."""
        order = self.stacking_order()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def atoms(self, window, name):
        """The atom names an atom-list property of the window holds, such as _NET_WM_STATE."""
        output = self._property(window, name)
        if "=" not in output:
            return set()
        return {atom.strip() for atom in output.partition("=")[2].split(",") if atom.strip()}

    def size_limits(self, window):
        """((min width, min height), (max width, max height)) of the window's size hints, each
        None when not given."""
        hints = self._property(window, "WM_NORMAL_HINTS")

        def limit(kind):
            found = re.search(rf"program specified {kind} size: (\d+) by (\d+)", hints)
            return (int(found.group(1)), int(found.group(2))) if found else None
        return limit("minimum"), limit("maximum")

    def key(self, *keys):
        """Presses keys on whatever has the keyboard focus, e.g. key("Return"), key("ctrl+q")."""
        self.xdotool("key", "--delay", 30, *keys)

    def bind_key(self, keysym_name):
        """Gives the keysym (e.g. "U2603") a key of its own, so that key(keysym_name) types it."""
        bind_spare_key(self.display, keysym_name)

    def type_text(self, text):
        self.xdotool("type", "--delay", 20, text)

    def pointer_location(self):
        fields = dict(line.split("=", 1) for line in
                      self.xdotool("getmouselocation", "--shell").split())
        return int(fields["X"]), int(fields["Y"])

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) and waits until it is there. (xdotool's --sync waits for a
        motion, so it would wait forever when the pointer is there already.)"""
        if self.pointer_location() != (int(x), int(y)):
            self.xdotool("mousemove", "--sync", int(x), int(y))

    def click(self, x, y, button=1, repeat=1):
        self.move_pointer(x, y)
        if repeat > 1:
            self.xdotool("click", "--repeat", repeat, "--delay", 60, button)
        else:
            self.xdotool("click", button)

    def click_center(self, accessible, button=1, repeat=1):
        """Clicks the middle of an accessible's on-screen extents."""
        x, y, width, height = extents(accessible)
        if width <= 0 or height <= 0:
            raise ValueError(f"{_role(accessible)} {_name(accessible)!r} is not on screen")
        self.click(x + width // 2, y + height // 2, button, repeat)

    def grab(self, rect, target):
        """A rectangle (x, y, width, height) of the screen in 8-bit channels, written where
        ImageMagick's target says ("png:PATH", or "ppm:-" for the bytes returned)."""
        x, y, width, height = rect
        return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                               "+repage", "-depth", "8", target],
                              env=self.base_env, check=True, capture_output=True,
                              timeout=30).stdout

    def save_window(self, window, path):
        """Saves the window with its frame as a PNG file."""
        self.grab(self.outer_rect(window), f"png:{path}")
        return path


class Program:
    """One run of the program, started by GlyphoraSession.launch."""

    def __init__(self, session, argv, workdir, env):
        self.session = session
        self.workdir = workdir
        self._stdout_path = os.path.join(session.home, f"stdout-{len(session.programs)}.txt")
        self._stderr_path = os.path.join(session.home, f"stderr-{len(session.programs)}.txt")
        with open(self._stdout_path, "wb") as out, open(self._stderr_path, "wb") as err:
            self.process = _spawn(argv, env, cwd=workdir, stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=err)
        self.pid = self.process.pid
        self._stderr_text = None
        self._stdout_text = None

    # -- process

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutExpired(
                f"the program was still running after {timeout:.1f} s") from None

    def kill(self):
        if self.process.poll() is None:
            self._read_outputs()
        _terminate(self.process, grace=1.0)
        self._read_outputs()

    def _read_outputs(self):
        for attribute, path in (("_stdout_text", self._stdout_path),
                                ("_stderr_text", self._stderr_path)):
            try:
                with open(path, "rb") as stream:
                    setattr(self, attribute, stream.read().decode("utf-8", "replace"))
            except OSError:
                pass

    def stderr(self):
        """What the program has written on its standard error so far."""
        self._read_outputs()
        return self._stderr_text or ""

    def stdout(self):
        self._read_outputs()
        return self._stdout_text or ""

    # -- accessibility

    def accessible(self):
        """The program's application node in the accessibility tree, or None while it has none."""
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        for app in children(desktop):
            try:
                if app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def wait_accessible(self, timeout=DEFAULT_TIMEOUT):
        return wait_for(self.accessible, timeout, "the program in the accessibility tree")

    def top_levels(self):
        """The program's top-level accessibles (windows, dialogs)."""
        app = self.accessible()
        return children(app) if app is not None else []

    def window(self, title, role=None):
        """The top-level accessible named title (exact string or compiled pattern), or None."""
        for node in self.top_levels():
            if _matches(node, role, title):
                return node
        return None

    def wait_window(self, title, role=None, active=True, timeout=DEFAULT_TIMEOUT):
        """Waits for the top-level named title to be in the tree (and active, if asked)."""
        def ready():
            self._check_alive()
            node = self.window(title, role)
            if node is not None and (not active or has_state(node, "active")):
                return node
            return None
        return self._wait(ready, timeout, f"window {title!r}")

    def _wait(self, predicate, timeout, what):
        """wait_for, with the program's accessibility tree in the failure message."""
        try:
            return wait_for(predicate, timeout, what)
        except TimeoutExpired as error:
            try:
                app = self.accessible()
                tree = describe(app) if app is not None else "(not in the accessibility tree)"
            except Exception as reading_error:
                tree = f"(unreadable: {reading_error!r})"
            raise TimeoutExpired(f"{error}\nthe program's tree:\n{tree}") from None

    def find(self, role=None, name=None, within=None):
        """The first accessible of the program (or under within) with that role and name."""
        root = within if within is not None else self.accessible()
        return find(root, role, name) if root is not None else None

    def wait_find(self, role=None, name=None, within=None, timeout=DEFAULT_TIMEOUT):
        def found():
            self._check_alive()
            return self.find(role, name, within)
        return self._wait(found, timeout, f"{role or 'accessible'} {name!r}")

    def focused(self):
        """The accessible that has the keyboard focus, or None."""
        app = self.accessible()
        if app is None:
            return None
        for node in find_all(app):
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                return node
        return None

    # -- X11

    def x_windows(self, title_pattern=".", visible=True):
        """X ids of the program's client windows whose titles match the regular expression."""
        return self.session.windows(title_pattern, pid=self.pid, visible=visible)

    def wait_x_window(self, title_pattern, timeout=DEFAULT_TIMEOUT):
        def found():
            self._check_alive()
            ids = self.x_windows(title_pattern)
            return ids[0] if ids else None
        return wait_for(found, timeout, f"an X window titled {title_pattern!r}")

    def _check_alive(self):
        if self.process.poll() is not None:
            raise ProgramEnded(self.process.returncode, self.stderr())


class ProgramEnded(AssertionError):
    def __init__(self, code, stderr):
        super().__init__(f"the program ended with code {code}; stderr:\n{stderr}")
        self.code = code


def scratch_workdir(test, with_icon=False):
    """A fresh working directory for a program start, removed when the test ends; with_icon puts
    a copy of the good Glyphora.ico in it."""
    workdir = tempfile.mkdtemp(prefix="glyphora-cwd-")
    test.addCleanup(shutil.rmtree, workdir, True)
    if with_icon:
        shutil.copyfile(os.environ["GLYPHORA_ICON"], os.path.join(workdir, "Glyphora.ico"))
    return workdir


def start_module_session(required=("GLYPHORA_BINARY", "GLYPHORA_ICON", "FONTCONFIG_FILE"),
                         window_manager=True):
    """A session for a whole test module, closed when the module's tests are done; fails at once
    when one of the environment variables the tests need is missing."""
    for variable in required:
        if not os.environ.get(variable):
            raise RuntimeError(f"{variable} is not set")
    session = GlyphoraSession(window_manager=window_manager).start()
    unittest.addModuleCleanup(session.close)
    return session
