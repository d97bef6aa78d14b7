#!/usr/bin/python3
"""The desktop portal's settings as a desktop that prefers one colour scheme answers them.

    color_scheme_portal.py SCHEME READY_FILE

Owns org.freedesktop.portal.Desktop on the session bus and answers org.freedesktop.portal.Settings.Read
of org.freedesktop.appearance color-scheme with SCHEME (0 no preference, 1 dark, 2 light); any other
setting is unknown. Writes READY_FILE once it owns the name, and runs until it is ended.
"""
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
  </interface>
</node>
"""


def main():
    scheme, ready_file = int(sys.argv[1]), sys.argv[2]
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        namespace, key = parameters.unpack()
        if method == "Read" and (namespace, key) == ("org.freedesktop.appearance", "color-scheme"):
            # The portal wraps the value in a second variant.
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", GLib.Variant("u", scheme)),)))
        else:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")

    def on_bus(connection, name):
        connection.register_object("/org/freedesktop/portal/desktop", node.interfaces[0], on_call)

    def on_name(connection, name):
        with open(ready_file, "w") as ready:
            ready.write("ready\n")

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                     on_bus, on_name, lambda connection, name: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
