#!/usr/bin/python3
"""Closes a window as a window manager does when the user closes it: the end-to-end tests' X server has
no window manager, so this sends the window WM_DELETE_WINDOW itself.

  x11_window.py close WINDOW     (WINDOW: the X window id, as xdotool prints it; DISPLAY names the server)

Used by tests/e2e/e2e_lib.sh (e2e_close_window) and by the random explorer (tools/explorer).
"""
import ctypes
import os
import sys


class X11:
    """Sends WM_DELETE_WINDOW as a window manager does when the user closes a window (there is none); one
    message per object, whose connection ends with it."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                        ctypes.c_void_p]
        self.lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(display.encode())

    def close_window(self, window):
        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]
        event = ClientMessage(type=33, window=window, format=32,
                              message_type=self.lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0))
        event.data[0] = self.lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        # Waits until the server has handled the request, then says goodbye properly.
        # Without it, under load about a third of the messages never reached the client.
        self.lib.XSync(self.display, 0)
        self.lib.XCloseDisplay(self.display)
        self.display = None


def main(argv):
    if len(argv) != 3 or argv[1] != "close" or not argv[2].isdigit():
        print(__doc__, file=sys.stderr)
        return 2
    x11 = X11(os.environ.get("DISPLAY", ""))
    if not x11.display:
        print("x11_window.py: cannot open the display", file=sys.stderr)
        return 1
    x11.close_window(int(argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
