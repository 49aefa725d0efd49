#!/usr/bin/env python3
"""A dock of the test's own: a small window that reserves a strip at the top and at the
bottom of the screen (_NET_WM_STRUT_PARTIAL), as a desktop's panels do, so that the
screen's available area is smaller than the screen.

    dock.py TOP BOTTOM

Prints the window's id, then keeps the window until it is killed or the X server goes.
Talks to the X server through libxcb with ctypes: nothing beyond Python is needed.
"""
import ctypes
import select
import sys

xcb = ctypes.CDLL("libxcb.so.1")


class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class AtomReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("pad0", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("length", ctypes.c_uint32),
                ("atom", ctypes.c_uint32)]


class Screen(ctypes.Structure):
    _fields_ = [("root", ctypes.c_uint32), ("default_colormap", ctypes.c_uint32),
                ("white_pixel", ctypes.c_uint32), ("black_pixel", ctypes.c_uint32),
                ("current_input_masks", ctypes.c_uint32),
                ("width_in_pixels", ctypes.c_uint16), ("height_in_pixels", ctypes.c_uint16)]


class ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(Screen)), ("rem", ctypes.c_int),
                ("index", ctypes.c_int)]


xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
xcb.xcb_get_setup.restype = ctypes.c_void_p
xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
xcb.xcb_setup_roots_iterator.restype = ScreenIterator
xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
xcb.xcb_generate_id.restype = ctypes.c_uint32
xcb.xcb_generate_id.argtypes = [ctypes.c_void_p]
xcb.xcb_create_window.restype = Cookie
xcb.xcb_create_window.argtypes = [
    ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16,
    ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16,
    ctypes.c_uint32, ctypes.c_uint32, ctypes.POINTER(ctypes.c_uint32)]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16,
                                ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(AtomReply)
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_change_property.restype = Cookie
xcb.xcb_change_property.argtypes = [
    ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32,
    ctypes.c_uint8, ctypes.c_uint32, ctypes.c_void_p]
xcb.xcb_map_window.restype = Cookie
xcb.xcb_map_window.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
xcb.xcb_flush.argtypes = [ctypes.c_void_p]
xcb.xcb_get_file_descriptor.argtypes = [ctypes.c_void_p]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_poll_for_event.restype = ctypes.c_void_p
xcb.xcb_poll_for_event.argtypes = [ctypes.c_void_p]
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]

XA_ATOM, XA_CARDINAL = 4, 6


def atom(conn, name):
    reply = xcb.xcb_intern_atom_reply(conn, xcb.xcb_intern_atom(conn, 0, len(name), name), None)
    value = reply.contents.atom
    libc.free(reply)
    return value


def set_property(conn, window, name, kind, values):
    data = (ctypes.c_uint32 * len(values))(*values)
    xcb.xcb_change_property(conn, 0, window, atom(conn, name), kind, 32, len(values), data)


def main(argv):
    top, bottom = int(argv[1]), int(argv[2])
    conn = xcb.xcb_connect(None, None)
    if not conn or xcb.xcb_connection_has_error(conn):
        print("no X display", file=sys.stderr)
        return 1
    screen = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(conn)).data.contents
    width = screen.width_in_pixels
    window = xcb.xcb_generate_id(conn)
    values = (ctypes.c_uint32 * 1)(screen.black_pixel)
    xcb.xcb_create_window(conn, 0, window, screen.root, width // 2, 0, 8, 8, 0, 1, 0,
                          2, values)  # XCB_CW_BACK_PIXEL
    set_property(conn, window, b"_NET_WM_WINDOW_TYPE", XA_ATOM,
                 [atom(conn, b"_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then the start and end of each strip along its edge.
    strut = [0, 0, top, bottom, 0, 0, 0, 0, 0, width - 1, 0, width - 1]
    set_property(conn, window, b"_NET_WM_STRUT_PARTIAL", XA_CARDINAL, strut)
    set_property(conn, window, b"_NET_WM_STRUT", XA_CARDINAL, strut[:4])
    xcb.xcb_map_window(conn, window)
    xcb.xcb_flush(conn)
    print(f"0x{window:x}", flush=True)
    fd = xcb.xcb_get_file_descriptor(conn)
    while not xcb.xcb_connection_has_error(conn):
        select.select([fd], [], [], 1.0)
        while True:
            event = xcb.xcb_poll_for_event(conn)
            if not event:
                break
            libc.free(event)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
