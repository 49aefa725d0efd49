#!/usr/bin/env python3
"""Writes the seeds at the limits of a fuzz target's format into a folder.

    tests/fuzz/seeds.py NAME DIR

The seeds stand at each limit and one byte past it, so that the fuzzer starts from inputs
that reach them; they are too large to keep in the repository (up to 4 MiB), so
scripts/fuzz.sh makes them beside the committed seeds of corpus/NAME/ for every run.
"""

import struct
import sys
from pathlib import Path

KIB = 1024
BROADCAST_LINE = 64 * KIB  # bytes of one broadcast line, its line end not counted
BROADCAST_FILE = 4 * KIB * KIB
CSV_RECORD = 256 * KIB  # bytes of one fare CSV record, its line end not counted
NAME = 0xFFFF  # bytes of a stop name in a fare file
PARSER_RECORDS = 32767  # the record count is 16-bit
PLUGIN_FILE = KIB * KIB  # bytes of a ticket plugin
PLUGIN_NESTING = 16  # parts of a key, and lists and inline tables open at once
WEB_MESSAGE = 64 * KIB  # bytes of one WebSocket message

# A small valid ticket plugin that the plugin seeds add their nesting to.
PLUGIN = """format = 1
companies = ["東西バス"]

[abilities]
prints_date = false
prints_time = false
prints_route = true
prints_stop_name = false
prints_barcode = false
barcode_count = 0
route_max = 99
barcode_route_scheme = "serial"
stop_range_from = 1
stop_range_to = 9

[ticket]
width = 120
height = 60

[[ticket.element]]
kind = "text"
source = "route"
box = [0, 0, 120, 60]
""".encode()


def broadcast_line(length):
    """A broadcast line of length bytes, without its line end."""
    return b"x" * (length - 4) + b",1,1"


def fare_record(name=b"", ticket=1):
    return struct.pack("<H", len(name)) + name + struct.pack("<h", ticket) + bytes(300)


def seeds(name):
    if name == "broadcast":
        full = (broadcast_line(BROADCAST_LINE - 2) + b"\r\n") * (BROADCAST_FILE // BROADCAST_LINE)
        assert len(full) == BROADCAST_FILE
        return {
            "line_at_limit": broadcast_line(BROADCAST_LINE) + b"\r\n",
            "line_over_limit": broadcast_line(BROADCAST_LINE + 1) + b"\r\n",
            "file_at_limit": full,
            "file_over_limit": full + b"y",
        }
    if name == "fare_csv":
        def record(length):  # spaces are allowed before a number
            return b"a," + b" " * (length - 3) + b"1\n"

        return {
            "record_at_limit": record(CSV_RECORD),
            "record_over_limit": record(CSV_RECORD + 1),
            "records_32767": b",0\n" * PARSER_RECORDS,
            "records_32768": b",0\n" * (PARSER_RECORDS + 1),
            "name_65535": b"a" * NAME + b",1\n",
            "name_65536": b"a" * (NAME + 1) + b",1\n",
        }
    if name == "fare_file":
        long_name = fare_record(b"\x82\xa0" * (NAME // 2) + b"a")
        return {
            "name_65535": struct.pack("<h", 2) + long_name + fare_record(),
            "records_302_long_name": struct.pack("<h", 302) + long_name + fare_record() * 301,
        }
    if name == "ticket_plugin":
        def key(parts):
            return b"a" + b".a" * (parts - 1)

        def top(lines):  # keys of the top level go before the first table
            return PLUGIN.replace(b"format = 1\n", b"format = 1\n" + lines, 1)

        def header(parts):
            return PLUGIN + b"[[ticket" + b".element" * (parts - 1) + b"]]\n"

        def lists(depth):  # around the plugin's own company names
            return PLUGIN.replace(b"companies = [", b"companies = " + b"[" * depth, 1).replace(
                b'"]', b'"' + b"]" * depth, 1)

        def inline_tables(depth):
            return top(b"x = " + b"{a=" * depth + b"1" + b"}" * depth + b"\n")

        # The same ticket with [ticket] as inline tables and a list, three levels deep.
        inline_ticket = top(
            b'ticket = { width = 120, height = 60, element = [ { kind = "text", '
            b'source = "route", box = [0, 0, 120, 60] } ] }\n')
        inline_ticket = inline_ticket[: inline_ticket.index(b"[ticket]")]
        # Dots and brackets in comments and every kind of string, which are not nesting.
        in_strings = top(
            b"# " + b"a." * 40 + b"[{" * 40 + b"\n"
            b'comment = """' + b"[" * 40 + b'\\""""\n'
            b"z = ['" + b"[" * 40 + b"', \"\\\"" + b"a." * 40 + b"\", '''" + b"{" * 40 +
            b"''', '\\', '" + b"[" * 40 + b"']\n")
        one_key = key(PLUGIN_FILE // 2 - 2) + b" = 1"
        assert len(one_key) == PLUGIN_FILE - 1
        return {
            "key_at_limit": top(key(PLUGIN_NESTING) + b" = 1\n"),
            "key_over_limit": top(key(PLUGIN_NESTING + 1) + b" = 1\n"),
            "key_of_40000_parts": key(40000) + b" = 1\n",
            "header_at_limit": header(PLUGIN_NESTING),
            "header_over_limit": header(PLUGIN_NESTING + 1),
            "header_of_40000_parts": b"[" + key(40000) + b"]\n",
            "lists_at_limit": lists(PLUGIN_NESTING),
            "lists_over_limit": lists(PLUGIN_NESTING + 1),
            "lists_40000_deep": lists(40000),
            "inline_tables_at_limit": inline_tables(PLUGIN_NESTING),
            "inline_tables_over_limit": inline_tables(PLUGIN_NESTING + 1),
            "inline_tables_40000_deep": inline_tables(40000),
            "inline_ticket": inline_ticket,
            "nesting_in_strings": in_strings,
            "one_key_at_file_limit": one_key + b"\n",
            "one_key_over_file_limit": one_key + b"\n\n",
        }
    if name == "web_message":
        def call(length):  # a call whose id text makes it length bytes long
            head, tail = b'{"id":"', b'","method":"Step"}'
            return head + b"a" * (length - len(head) - len(tail)) + tail
        return {
            "call_at_limit": call(WEB_MESSAGE),
            "call_over_limit": call(WEB_MESSAGE + 1),
            "arrays_deep": b"[" * (WEB_MESSAGE // 2) + b"]" * (WEB_MESSAGE // 2),
            "params_deep": b'{"method":"SetRoute","params":' + b'{"a":' * 5000 + b"1" +
                           b"}" * 5001,
        }
    return {}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for file_name, data in seeds(sys.argv[1]).items():
        (out / file_name).write_bytes(data)


if __name__ == "__main__":
    main()
