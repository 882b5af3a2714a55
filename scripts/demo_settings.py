#!/usr/bin/env python3
"""Points the demo instance's settings file at the simulated controller.

    demo_settings.py FILE TCP_PORT GRAPH_PORT RESULTS_PORT
    demo_settings.py --running FILE    exit status 0 while a program runs
                                       with the settings file FILE
    demo_settings.py --wait-running FILE SECONDS
                                       waits until one does (status 0), at
                                       most SECONDS (status 1)

Sets the LAN link to 127.0.0.1 with the simulator's TCP port and two UDP
ports for live samples and results, and the connect at start. Every other
line of the file is the user's (sequencer mode, window, units, saves) and
stays as the program last wrote it. Only a first start, with no file yet,
also switches every save on (daily log, its workbook, curve files).

Sections and keys are matched without regard to case, as the program reads
them. A key that is there gets the new value in its place; a missing key is
added at the end of its section, a missing section at the end of the file.
The file's bytes (Windows-1252), its order and its line ends stay as they
were: each line keeps its own end, CR LF or LF, and a new line takes the
end of the line above it (CR LF in an empty file). It is written whole into a temporary file beside it and renamed over
it, so the program never reads half a file.
"""
import fcntl
import hashlib
import os
import struct
import sys
import tempfile
import time

# The line end of a new line with no line above it: the program writes CR LF.
DEFAULT_LINE_END = "\r\n"


def demo_keys(tcp_port, graph_port, results_port, first_start):
    keys = [("connection", "connect_type", "1"), ("connection", "ip1", "127"),
            ("connection", "ip2", "0"), ("connection", "ip3", "0"),
            ("connection", "ip4", "1"), ("connection", "port", tcp_port),
            ("connection", "lan_graph", "1"), ("connection", "lan_graph_port", graph_port),
            ("connection", "lan_results", "1"), ("connection", "lan_results_port", results_port),
            ("options", "auto_connect", "1")]
    if first_start:
        keys += [("options", "auto_save_results", "1"), ("options", "auto_save_2nd", "1"),
                 ("options", "auto_save_graph", "1")]
    return keys


def section_of(line):
    """The section a header line opens, or None."""
    t = line.strip(" \t")
    if not t.startswith("["):
        return None
    close = t.find("]")
    return t[1:close if close >= 0 else None].strip(" \t")


def key_of(line):
    eq = line.find("=")
    return line[:eq].strip(" \t") if eq > 0 else None


def set_key(lines, section, key, value):
    """Sets section.key in lines, a list of [text, line end] pairs."""
    start, end = None, len(lines)
    for i, (text, _) in enumerate(lines):
        name = section_of(text)
        if name is None:
            continue
        if start is not None:
            end = i
            break
        if name.lower() == section.lower():
            start = i + 1
    if start is None:
        insert_line(lines, len(lines), f"[{section}]")
        insert_line(lines, len(lines), f"{key}={value}")
        return
    last = start  # behind the section's last line that is not blank
    for i in range(start, end):
        text = lines[i][0]
        name = key_of(text)
        if name is not None and name.lower() == key.lower():
            lines[i][0] = text[: text.find("=") + 1] + value
            return
        if text.strip(" \t"):
            last = i + 1
    insert_line(lines, last, f"{key}={value}")


def insert_line(lines, at, text):
    """Inserts a new line before lines[at] with the line end of the line
    above it; a last line without a line end gets one first."""
    above = lines[at - 1] if at > 0 else None
    if above is not None and not above[1]:
        above[1] = DEFAULT_LINE_END
    lines.insert(at, [text, above[1] if above is not None else DEFAULT_LINE_END])


def split_lines(text):
    """[text, line end] pairs, each line with its own end, CR LF or LF; a
    last line that has none keeps none."""
    pieces = text.split("\n")
    lines = [[p[:-1], "\r\n"] if p.endswith("\r") else [p, "\n"] for p in pieces[:-1]]
    if pieces[-1]:
        lines.append([pieces[-1], ""])
    return lines


def running(path):
    """Whether a running program holds the instance of the settings file.

    The program holds a shared lock on one byte of the settings folder, at
    an offset named after the file (the first eight bytes of the SHA-1 of
    its name, less their two highest bits); a byte that cannot be locked for
    writing is held. (Where that folder cannot be locked the program locks
    in the runtime folder instead; the demo's folder is made before, so that
    does not happen here.)
    """
    folder, name = os.path.split(os.path.abspath(path))
    slot = int.from_bytes(hashlib.sha1(os.fsencode(name)).digest()[:8], "big") & 0x3FFFFFFFFFFFFFFF
    try:
        fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    except OSError:
        return False
    try:
        layout = "hhqqi4x"  # struct flock: type, whence, start, len, pid
        asked = struct.pack(layout, fcntl.F_WRLCK, os.SEEK_SET, slot, 1, 0)
        answer = fcntl.fcntl(fd, fcntl.F_OFD_GETLK, asked)
        return struct.unpack(layout, answer)[0] != fcntl.F_UNLCK
    finally:
        os.close(fd)


def wait_running(path, seconds):
    deadline = time.monotonic() + seconds
    while not running(path):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def main(argv):
    if len(argv) == 3 and argv[1] == "--running":
        return 0 if running(argv[2]) else 1
    if len(argv) == 4 and argv[1] == "--wait-running" and argv[3].isdigit():
        return 0 if wait_running(argv[2], int(argv[3])) else 1
    if len(argv) != 5 or not all(a.isdigit() for a in argv[2:]):
        sys.stderr.write("usage: demo_settings.py FILE TCP_PORT GRAPH_PORT RESULTS_PORT\n"
                         "       demo_settings.py --running FILE\n"
                         "       demo_settings.py --wait-running FILE SECONDS\n")
        return 2
    path = argv[1]
    try:
        with open(path, "rb") as f:
            text = f.read().decode("latin-1")  # every byte stays itself
    except FileNotFoundError:
        text = None
    assignments = demo_keys(*argv[2:], first_start=text is None)
    lines = split_lines(text or "")
    for section, key, value in assignments:
        set_key(lines, section, key, value)

    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=".settings.", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write("".join(text + end for text, end in lines).encode("latin-1"))
            f.flush()
            os.fsync(f.fileno())
        mode = os.stat(path).st_mode & 0o7777 if os.path.exists(path) else 0o644
        os.chmod(tmp, mode)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
