#!/usr/bin/env python3
"""Velmora's whole-process figures beside their anchors, on one X server.

Each pair runs side by side under one Xvfb (1920x1080, 24 bits, with openbox as the window
manager): Velmora against fair_qt (a main window with Velmora's three Japanese menus over one
button, in the same font, a one-second timer, minimised) for memory, start-up and idle cost,
with minimal_qt (a button without text layout) as a reference line; a change of wallpaper on
the bare X server against the floor of a change (floor_change: the same bitmap streamed in
strips into a new pixmap, with XPutImage and with XShmPutImage), with `feh --bg-center` as a
reference; a change on the no-display desktop (the picture file) against floor_change writing
the same PNG. The editor's listing and the save of the largest list come from their Google
Benchmark programs. Every figure is a median; each program gets its own home, config, cache
and runtime folders.

Usage: floor.py BUILD_DIR [--display N] [--changes-seconds N] [--runs N] [--launches N]
                [--idle-seconds N] [--json FILE]
(bench/floor.sh builds a Release tree and calls this). The X server takes display :N from
--display or VELMORA_BENCH_DISPLAY; without either, the lowest free one (Xvfb -displayfd).
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1920, 1080
PEAK_ALLOWANCE_KB = 1024  # what a change may add to the resident memory at its peak
SETTLED = 0.05  # seconds a program stays in poll before it counts as waiting
LAUNCH_LIMIT = 20.0


def log(text):
    print(text, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- fixtures

def bitmap_24(width, height, seed):
    """A 24-bit bottom-up BMP with a photo-like picture: smooth gradients and some grain."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    state = seed
    for y in range(height):
        row = bytearray(stride)
        for x in range(0, width):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            grain = (state >> 16) & 7
            i = 3 * x
            row[i] = (x * 255 // width + grain) & 0xFF
            row[i + 1] = (y * 255 // height + grain) & 0xFF
            row[i + 2] = ((x + y) * 255 // (width + height) + seed * 40) & 0xFF
        rows.append(bytes(row))
    bits = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(bits), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    return header + info + bits


def counted(text):
    data = text.encode("ascii")
    return (bytes([len(data)]) if len(data) < 255 else b"\xff" + struct.pack("<H", len(data))) + data


def list_file(paths):
    """A .vm list: the count, the paths, the browse directory, drive and next index."""
    out = struct.pack("<H", len(paths)) + b"".join(counted(p) for p in paths)
    return out + counted("\\PICS") + struct.pack("<hh", ord("C"), 0)


class Fixtures:
    def __init__(self, root):
        self.root = root
        self.pictures = os.path.join(root, "pictures")
        os.makedirs(self.pictures)
        for name, seed in (("a.bmp", 1), ("b.bmp", 2)):
            with open(os.path.join(self.pictures, name), "wb") as f:
                f.write(bitmap_24(SCREEN_W, SCREEN_H, seed))
        self.offscreen = os.path.join(root, "offscreen.json")
        with open(self.offscreen, "w") as f:
            json.dump({"screens": [{"name": "bench", "x": 0, "y": 0, "width": SCREEN_W, "height": SCREEN_H,
                                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}, f)


# ---------------------------------------------------------------- processes

def read(path):
    with open(path) as f:
        return f.read()


def status_value(text, key):
    at = text.find(key)
    return int(text[at + len(key):].split()[0]) if at >= 0 else 0


class Program:
    """A launched program with folders of its own; ended with SIGTERM and reaped."""

    def __init__(self, argv, home, display=None, extra_env=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            path = os.path.join(home, name)
            os.makedirs(path, exist_ok=True)
            os.chmod(path, 0o700)
            env[name] = path
        if display:
            env["DISPLAY"] = display
        env.update(extra_env or {})
        self.env = env
        self.started = time.monotonic()
        self.process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def proc(self, entry):
        return "/proc/%d/%s" % (self.pid, entry)

    def waits_in_poll(self):
        try:
            number = int(read(self.proc("syscall")).split()[0])
        except (OSError, ValueError, IndexError):
            return False
        return number in (7, 271)  # poll, ppoll (x86-64)

    def seconds_to_waiting(self):
        since = None
        while True:
            now = time.monotonic()
            if now - self.started > LAUNCH_LIMIT:
                raise RuntimeError("the program never waited")
            if self.process.poll() is not None:
                raise RuntimeError("the program ended")
            if not self.waits_in_poll():
                since = None
            elif since is None:
                since = now
            elif now - since >= SETTLED:
                return since - self.started
            time.sleep(0.0001)

    def usage(self):
        """CPU nanoseconds and voluntary switches of all threads, resident and peak KiB."""
        cpu = wakeups = 0
        for task in os.listdir(self.proc("task")):
            try:
                cpu += int(read(self.proc("task/%s/schedstat" % task)).split()[0])
                wakeups += status_value(read(self.proc("task/%s/status" % task)), "voluntary_ctxt_switches:")
            except OSError:
                pass
        status = read(self.proc("status"))
        return {"cpu_ns": cpu, "wakeups": wakeups, "rss_kb": status_value(status, "VmRSS:"),
                "hwm_kb": status_value(status, "VmHWM:"),
                "dirty_kb": status_value(read(self.proc("smaps_rollup")), "Private_Dirty:")}

    def reset_peak(self):
        with open(self.proc("clear_refs"), "w") as f:
            f.write("5")

    def resident_while_waiting(self, samples=7, gap=0.37, key="rss_kb"):
        """The median resident (or private dirty) memory, sampled while the main thread waits."""
        values = []
        deadline = time.monotonic() + samples * gap * 4
        while len(values) < samples and time.monotonic() < deadline:
            if self.waits_in_poll():
                values.append(self.usage()[key])
                time.sleep(gap)
            else:
                time.sleep(0.002)
        return statistics.median(values) if values else self.usage()[key]

    def memory_while_waiting(self, samples=7, gap=0.37):
        return (self.resident_while_waiting(samples, gap), self.resident_while_waiting(max(1, samples // 2), gap,
                                                                                       "dirty_kb"))

    def polls(self, seconds):
        """The main thread's poll calls over a few seconds, counted by strace attached to it."""
        out = os.path.join(self.env["HOME"], "polls.strace")
        tracer = subprocess.Popen(["strace", "-qq", "-e", "trace=poll,ppoll", "-o", out, "-p", str(self.pid)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.send_signal(signal.SIGINT)
        tracer.wait()
        with open(out) as f:
            return sum(1 for line in f if "poll(" in line) / seconds

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class XSession:
    """Xvfb at the screen size with openbox, on the display asked for or the lowest free one."""

    def __init__(self, root, number=None):
        self.home = os.path.join(root, "wm")
        read_end, write_end = os.pipe()
        where = [":%d" % number] if number is not None else ["-displayfd", str(write_end)]
        self.server = subprocess.Popen(
            ["Xvfb"] + where + ["-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        if number is None:
            with os.fdopen(read_end) as f:
                number = f.readline().strip()
        else:
            os.close(read_end)
            socket = "/tmp/.X11-unix/X%d" % number
            deadline = time.monotonic() + 10
            while not os.path.exists(socket) and self.server.poll() is None and time.monotonic() < deadline:
                time.sleep(0.02)
            number = str(number) if os.path.exists(socket) else ""
        if not number:
            self.server.terminate()
            self.server.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = ":%s" % number
        self.wm = Program(["openbox"], self.home, self.display)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if subprocess.run(["xprop", "-root", "-display", self.display, "_NET_SUPPORTING_WM_CHECK"],
                              capture_output=True, text=True).stdout.find("window id") >= 0:
                break
            time.sleep(0.05)

    def root_pixmap(self):
        return subprocess.run(["xprop", "-root", "-display", self.display, "_XROOTPMAP_ID"], capture_output=True,
                              text=True).stdout.strip()

    def close(self):
        self.wm.stop()
        self.server.terminate()
        self.server.wait()


# ---------------------------------------------------------------- the measurements

class Bench:
    def __init__(self, args, root):
        self.args = args
        self.root = root
        self.velmora = os.path.join(args.build, "velmora")
        self.minimal = os.path.join(args.build, "bench", "minimal_qt")
        self.fair = os.path.join(args.build, "bench", "fair_qt")
        self.floor = os.path.join(args.build, "bench", "floor_change")
        self.fixtures = Fixtures(os.path.join(root, "fixtures"))
        self.count = 0

    def home(self, settings):
        """A new home for Velmora: its pictures on C:, a list of them and the profile."""
        self.count += 1
        home = os.path.join(self.root, "home%d" % self.count)
        pics = os.path.join(home, "HOME", "pics")
        os.makedirs(pics)
        for name in ("a.bmp", "b.bmp"):
            os.symlink(os.path.join(self.fixtures.pictures, name), os.path.join(pics, name))
        with open(os.path.join(home, "HOME", "list.vm"), "wb") as f:
            f.write(list_file(["C:\\PICS\\A.BMP", "C:\\PICS\\B.BMP"]))
        config = os.path.join(home, "XDG_CONFIG_HOME", "velmora")
        os.makedirs(config)
        lines = ["[Action]", "LastFile=C:\\LIST.VM"] + ["%s=%s" % kv for kv in settings.items()]
        with open(os.path.join(config, "VELMORA.INI"), "w") as f:
            f.write("\r\n".join(lines) + "\r\n")
        return home

    def anchor_home(self):
        self.count += 1
        return os.path.join(self.root, "home%d" % self.count)

    def launch(self, x):
        """Launch to the minimised window, the programs interleaved, after a warm-up of each:
        Velmora, the fair anchor and minimal_qt, in milliseconds."""
        homes = (self.home({"Auto": 1, "Period": 180}), self.anchor_home(), self.anchor_home())
        programs = ([self.velmora], [self.fair], [self.minimal])
        times = ([], [], [])
        for run in range(self.args.launches + 1):
            for i, argv in enumerate(programs):
                program = Program(argv, homes[i], x.display)
                try:
                    seconds = program.seconds_to_waiting()
                finally:
                    program.stop()
                if run > 0:
                    times[i].append(seconds * 1000)
        return [statistics.median(t) for t in times]

    def idle(self, x):
        """Memory 5 s after the start, then the CPU, wake-ups and polls of each tick while
        waiting: Velmora, the fair anchor and minimal_qt side by side."""
        programs = [Program([self.velmora], self.home({"Auto": 1, "Period": 180}), x.display),
                    Program([self.fair], self.anchor_home(), x.display),
                    Program([self.minimal], self.anchor_home(), x.display)]
        try:
            time.sleep(5 - (time.monotonic() - programs[0].started))
            memory = [p.memory_while_waiting(3, 0.1) for p in programs]
            before = [p.usage() for p in programs]
            time.sleep(self.args.idle_seconds)
            after = [p.usage() for p in programs]
            polls = [p.polls(10) for p in programs[:2]]
        finally:
            for p in programs:
                p.stop()
        ticks = self.args.idle_seconds
        cpu = [(a["cpu_ns"] - b["cpu_ns"]) / 1e6 / ticks for a, b in zip(after, before)]
        wakeups = [(a["wakeups"] - b["wakeups"]) / ticks for a, b in zip(after, before)]
        return memory, cpu, wakeups, polls

    def feh_change(self, x):
        """CPU of `feh --bg-center` as a whole process, per run."""
        home = self.anchor_home()
        os.makedirs(home)
        env = {"PATH": os.environ.get("PATH", ""), "HOME": home, "DISPLAY": x.display}
        picture = os.path.join(self.fixtures.pictures, "a.bmp")
        values = []
        for run in range(self.args.runs + 1):
            process = subprocess.Popen(["feh", "--no-fehbg", "--bg-center", picture], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, _, usage = os.wait4(process.pid, 0)
            process.returncode = 0
            if run > 0:
                values.append((usage.ru_utime + usage.ru_stime) * 1000)
        return statistics.median(values)

    def floor_change(self, mode, display=None):
        """The CPU of one change by floor_change (ms, its median over 20 changes)."""
        argv = [self.floor, mode, os.path.join(self.fixtures.pictures, "a.bmp")]
        if mode == "png":
            argv.append(os.path.join(self.fixtures.root, "floor.png"))
        env = {"PATH": os.environ.get("PATH", ""), "DISPLAY": display or ""}
        values = [float(subprocess.run(argv + ["20"], env=env, capture_output=True, text=True, check=True).stdout)
                  for _ in range(max(3, self.args.runs // 2))]
        return statistics.median(values)

    @staticmethod
    def peak_of_changes(velmora):
        """Velmora's resident memory between changes and its peak over a few changes after."""
        steady = velmora.resident_while_waiting(3, 0.1)
        velmora.reset_peak()
        time.sleep(4)
        return steady, velmora.usage()["hwm_kb"]

    def changes(self, x):
        """A change every second on the bare X server, with the anchors idling beside it, and
        the floor of a change run in the same server."""
        velmora = Program([self.velmora], self.home({"Auto": 1, "Period": 0, "Center": 1}), x.display)
        anchors = [Program([self.fair], self.anchor_home(), x.display),
                   Program([self.minimal], self.anchor_home(), x.display)]
        try:
            velmora.seconds_to_waiting()
            time.sleep(3)
            peak = self.peak_of_changes(velmora)
            window = 20
            before = velmora.usage()
            time.sleep(window)
            per_change = (velmora.usage()["cpu_ns"] - before["cpu_ns"]) / 1e6 / window
            shown = x.root_pixmap()
            floors = {mode: self.floor_change(mode, x.display) for mode in ("xput", "xshm")}
            floors["feh"] = self.feh_change(x)
            left = self.args.changes_seconds - (time.monotonic() - velmora.started)
            if left > 0:
                log("  ... changing for %.0f s more" % left)
                time.sleep(left)
            steady = [p.memory_while_waiting() for p in [velmora] + anchors]
        finally:
            velmora.stop()
            for p in anchors:
                p.stop()
        if "pixmap id" not in shown:
            raise RuntimeError("Velmora set no root pixmap: %s" % shown)
        return steady, peak, per_change, floors

    def picture_file(self):
        """A change every second on the no-display desktop, its picture at the screen's size,
        beside floor_change writing the same PNG."""
        home = self.home({"Auto": 1, "Period": 0, "Center": 1})
        velmora = Program([self.velmora], home, None,
                          {"QT_QPA_PLATFORM": "offscreen:configfile=" + self.fixtures.offscreen})
        try:
            velmora.seconds_to_waiting()
            time.sleep(3)
            peak = self.peak_of_changes(velmora)
            window = 20
            before = velmora.usage()
            time.sleep(window)
            per_change = (velmora.usage()["cpu_ns"] - before["cpu_ns"]) / 1e6 / window
        finally:
            velmora.stop()
        picture = os.path.join(home, "XDG_CACHE_HOME", "velmora", "desktop.png")
        if not os.path.exists(picture):
            raise RuntimeError("no picture file was written")
        return per_change, peak, self.floor_change("png")

    def google_benchmark(self, program, name, counter=None):
        out = subprocess.run([os.path.join(self.args.build, "bench", program), "--benchmark_filter=^%s$" % name,
                              "--benchmark_repetitions=%d" % max(3, self.args.runs // 2),
                              "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
        runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
        cpu = statistics.median(b["cpu_time"] for b in runs)
        wall = statistics.median(b["real_time"] for b in runs)
        extra = statistics.median(b[counter] for b in runs) if counter else None
        return cpu, wall, extra


def ratio(a, b):
    return a / b if b else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="a Release build tree")
    parser.add_argument("--display", type=int, default=os.environ.get("VELMORA_BENCH_DISPLAY"),
                        help="the X server's display number (default: the lowest free one)")
    parser.add_argument("--changes-seconds", type=float, default=600, help="how long the changes run (600)")
    parser.add_argument("--idle-seconds", type=int, default=60, help="the idle window (60)")
    parser.add_argument("--runs", type=int, default=10, help="anchor runs per figure (10)")
    parser.add_argument("--launches", type=int, default=20, help="interleaved launches of each program (20)")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    root = tempfile.mkdtemp(prefix="velmora-floor-")
    try:
        bench = Bench(args, root)
        x = XSession(root, args.display)
        try:
            log("launch ...")
            launch = bench.launch(x)
            log("idle ...")
            memory5, tick, wakeups, polls = bench.idle(x)
            log("changes on the bare X server ...")
            steady, peak, change, floors = bench.changes(x)
        finally:
            x.close()
        log("the picture file ...")
        picture, picture_peak, png_floor = bench.picture_file()
        log("listing and saving ...")
        listing = bench.google_benchmark("bench_edit_list", "BM_EditorRefresh/10000")
        save = bench.google_benchmark("bench_list_file", "BM_SaveList", "writes")
    finally:
        shutil.rmtree(root, ignore_errors=True)

    minutes = args.changes_seconds / 60
    mb = lambda kb: kb / 1024
    # Each row: the figure, Velmora's value, the anchor or floor it is set beside, the goal
    # for their ratio (None: shown, no goal), and minimal_qt's value where it has one.
    rows = [
        ("resident memory after %.0f min of changes (MB)" % minutes, mb(steady[0][0]), mb(steady[1][0]), 1.02,
         mb(steady[2][0])),
        ("private dirty memory after %.0f min of changes (MB)" % minutes, mb(steady[0][1]), mb(steady[1][1]), 1.02,
         mb(steady[2][1])),
        ("resident memory 5 s after start (MB)", mb(memory5[0][0]), mb(memory5[1][0]), 1.02, mb(memory5[2][0])),
        ("private dirty memory 5 s after start (MB)", mb(memory5[0][1]), mb(memory5[1][1]), 1.02, mb(memory5[2][1])),
        ("peak during a change, bare X (MB; beside: steady + 1 MB)", mb(peak[1]), mb(peak[0] + PEAK_ALLOWANCE_KB),
         1.00, None),
        ("peak during a change, the picture file (MB; beside: steady + 1 MB)", mb(picture_peak[1]),
         mb(picture_peak[0] + PEAK_ALLOWANCE_KB), 1.00, None),
        ("idle CPU per tick (ms)", tick[0], tick[1], 1.25, tick[2]),
        ("polls per tick", polls[0], polls[1], None, None),
        ("wake-ups per second (beside: one a tick)", wakeups[0], 1.0, 1.02, wakeups[2]),
        ("CPU per change, bare X (ms; beside: the XPutImage strips floor)", change, floors["xput"], 1.40, None),
        ("CPU per change, bare X (ms; beside: the XShmPutImage strips floor)", change, floors["xshm"], 1.50, None),
        ("CPU per change, bare X (ms; beside: feh --bg-center)", change, floors["feh"], None, None),
        ("CPU per change, the picture file (ms; beside: the PNG floor)", picture, png_floor, 1.20, None),
        ("launch to the minimised window (ms)", launch[0], launch[1], 1.05, launch[2]),
        ("listing 10,000 bitmaps in the editor (ms CPU; goal 50 ms)", listing[0], 50.0, 1.00, None),
        ("saving 32,767 paths (ms CPU, %.0f writes; goal 12 ms)" % save[2], save[0], 12.0, 1.00, None),
    ]
    print("| figure | Velmora | anchor or floor | ratio | goal | minimal_qt |")
    print("|---|---|---|---|---|---|")
    for name, value, anchor, goal, minimal in rows:
        r = ratio(value, anchor)
        verdict = "shown" if goal is None else ("≤ %.2f %s" % (goal, "met" if round(r, 2) <= goal else "NOT met"))
        reference = "" if minimal is None else "%.2f" % minimal
        print("| %s | %.2f | %.2f | %.2f | %s | %s |" % (name, value, anchor, r, verdict, reference))
    print("(saving 32,767 paths, wall time with the flush to disk: %.1f ms)" % save[1])
    if args.json:
        with open(args.json, "w") as f:
            json.dump([{"figure": n, "velmora": v, "anchor": a, "ratio": ratio(v, a), "goal": g, "minimal_qt": m}
                       for n, v, a, g, m in rows], f, indent=1)


if __name__ == "__main__":
    main()
