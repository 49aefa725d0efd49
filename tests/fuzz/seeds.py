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
