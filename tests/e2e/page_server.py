#!/usr/bin/python3
"""A service's web page for the browser tests: serves the folder DIR on localhost at a free port, which it
writes to the file PORT_FILE once it listens (written whole: a reader sees the file complete or not at all).

    page_server.py DIR PORT_FILE
"""
import functools
import http.server
import os
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        sys.stderr.write("page_server: " + (format % args) + "\n")


def main():
    folder, port_file = sys.argv[1], sys.argv[2]
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with open(port_file + ".tmp", "w") as out:
        out.write(f"{server.server_address[1]}\n")
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
