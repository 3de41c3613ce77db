#!/usr/bin/env python3
"""Velmora's whole-process figures beside their anchors, on one X server.

Each pair runs side by side under one Xvfb (1920x1080, 24 bits, with openbox as the window
manager): Velmora against minimal_qt (a button, a one-second timer, minimised) for memory,
start-up and idle cost; a change of wallpaper on the bare X server against `feh --bg-center`
with the same bitmap; a change on the no-display desktop (the picture file) on its own. The
editor's listing and the save of the largest list come from their Google Benchmark programs.
Every figure is a median; each program gets its own home, config, cache and runtime folders.

Usage: floor.py BUILD_DIR [--changes-seconds N] [--runs N] [--idle-seconds N] [--json FILE]
(bench/floor.sh builds a Release tree and calls this).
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
SCREEN_PICTURE_KB = SCREEN_W * SCREEN_H * 4 / 1024  # one 32-bit picture of the screen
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
                "hwm_kb": status_value(status, "VmHWM:")}

    def reset_peak(self):
        with open(self.proc("clear_refs"), "w") as f:
            f.write("5")

    def resident_while_waiting(self, samples=7, gap=0.37):
        """The median resident memory, sampled while the main thread waits in poll."""
        values = []
        deadline = time.monotonic() + samples * gap * 4
        while len(values) < samples and time.monotonic() < deadline:
            if self.waits_in_poll():
                values.append(self.usage()["rss_kb"])
                time.sleep(gap)
            else:
                time.sleep(0.002)
        return statistics.median(values) if values else self.usage()["rss_kb"]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class XSession:
    """Xvfb at the screen size with openbox, on a display number the server picks."""

    def __init__(self, root):
        self.home = os.path.join(root, "wm")
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten",
             "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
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
        """Launch to the minimised window, each program in turn, after a warm-up of each."""
        homes = (self.home({"Auto": 1, "Period": 180}), self.anchor_home())
        times = ([], [])
        for run in range(self.args.runs + 1):
            for i, argv in enumerate(([self.velmora], [self.minimal])):
                program = Program(argv, homes[i], x.display)
                try:
                    seconds = program.seconds_to_waiting()
                finally:
                    program.stop()
                if run > 0:
                    times[i].append(seconds * 1000)
        return statistics.median(times[0]), statistics.median(times[1])

    def idle(self, x):
        """Memory 5 s after the start, then the CPU and wake-ups of each tick while waiting."""
        velmora = Program([self.velmora], self.home({"Auto": 1, "Period": 180}), x.display)
        anchor = Program([self.minimal], self.anchor_home(), x.display)
        try:
            time.sleep(5 - (time.monotonic() - velmora.started))
            rss = (velmora.resident_while_waiting(3, 0.1), anchor.resident_while_waiting(3, 0.1))
            before = (velmora.usage(), anchor.usage())
            time.sleep(self.args.idle_seconds)
            after = (velmora.usage(), anchor.usage())
        finally:
            velmora.stop()
            anchor.stop()
        ticks = self.args.idle_seconds
        cpu = [(a["cpu_ns"] - b["cpu_ns"]) / 1e6 / ticks for a, b in zip(after, before)]
        wakeups = [(a["wakeups"] - b["wakeups"]) / ticks for a, b in zip(after, before)]
        return rss, cpu, wakeups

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

    def changes(self, x):
        """A change every second on the bare X server, with the anchor idling beside it."""
        velmora = Program([self.velmora], self.home({"Auto": 1, "Period": 0, "Center": 1}), x.display)
        anchor = Program([self.minimal], self.anchor_home(), x.display)
        try:
            velmora.seconds_to_waiting()
            time.sleep(3)
            velmora.resident_while_waiting(1)
            velmora.reset_peak()
            time.sleep(4)
            peak = velmora.usage()["hwm_kb"]
            window = 20
            before = velmora.usage()
            time.sleep(window)
            per_change = (velmora.usage()["cpu_ns"] - before["cpu_ns"]) / 1e6 / window
            shown = x.root_pixmap()
            feh = self.feh_change(x)
            left = self.args.changes_seconds - (time.monotonic() - velmora.started)
            if left > 0:
                log("  ... changing for %.0f s more" % left)
                time.sleep(left)
            steady = (velmora.resident_while_waiting(), anchor.resident_while_waiting())
        finally:
            velmora.stop()
            anchor.stop()
        if "pixmap id" not in shown:
            raise RuntimeError("Velmora set no root pixmap: %s" % shown)
        return steady, peak, per_change, feh

    def picture_file(self):
        """A change every second on the no-display desktop, its picture at the screen's size."""
        home = self.home({"Auto": 1, "Period": 0, "Center": 1})
        velmora = Program([self.velmora], home, None,
                          {"QT_QPA_PLATFORM": "offscreen:configfile=" + self.fixtures.offscreen})
        try:
            velmora.seconds_to_waiting()
            time.sleep(3)
            window = 20
            before = velmora.usage()
            time.sleep(window)
            per_change = (velmora.usage()["cpu_ns"] - before["cpu_ns"]) / 1e6 / window
        finally:
            velmora.stop()
        picture = os.path.join(home, "XDG_CACHE_HOME", "velmora", "desktop.png")
        if not os.path.exists(picture):
            raise RuntimeError("no picture file was written")
        return per_change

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
    parser.add_argument("--changes-seconds", type=float, default=600, help="how long the changes run (600)")
    parser.add_argument("--idle-seconds", type=int, default=60, help="the idle window (60)")
    parser.add_argument("--runs", type=int, default=10, help="launches and anchor runs per figure (10)")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    root = tempfile.mkdtemp(prefix="velmora-floor-")
    rows = []
    try:
        bench = Bench(args, root)
        x = XSession(root)
        try:
            log("launch ...")
            launch = bench.launch(x)
            log("idle ...")
            rss5, tick, wakeups = bench.idle(x)
            log("changes on the bare X server ...")
            steady, peak, change, feh = bench.changes(x)
        finally:
            x.close()
        log("the picture file ...")
        picture = bench.picture_file()
        log("listing and saving ...")
        listing = bench.google_benchmark("bench_edit_list", "BM_EditorRefresh/10000")
        save = bench.google_benchmark("bench_list_file", "BM_SaveList", "writes")
    finally:
        shutil.rmtree(root, ignore_errors=True)

    minutes = args.changes_seconds / 60
    mb = lambda kb: kb / 1024
    rows = [
        ("resident memory after %.0f min of changes (MB)" % minutes, mb(steady[0]), mb(steady[1]), 1.10),
        ("resident memory 5 s after start (MB)", mb(rss5[0]), mb(rss5[1]), 1.05),
        ("peak during a change (MB; anchor: steady + one screen picture)", mb(peak),
         mb(steady[0] + SCREEN_PICTURE_KB), 1.00),
        ("idle CPU per tick (ms)", tick[0], tick[1], 1.10),
        ("wake-ups per second", wakeups[0], wakeups[1], None),
        ("CPU per change, 1920x1080 24-bit, bare X (ms; anchor feh --bg-center)", change, feh, 0.50),
        ("CPU per change, the picture file (ms; goal 40 ms)", picture, 40.0, 1.00),
        ("launch to the minimised window (ms)", launch[0], launch[1], 1.10),
        ("listing 10,000 bitmaps in the editor (ms CPU; goal 50 ms)", listing[0], 50.0, 1.00),
        ("saving 32,767 paths (ms CPU, %.0f writes; goal 12 ms)" % save[2], save[0], 12.0, 1.00),
    ]
    print("| figure | Velmora | anchor | ratio | goal |")
    print("|---|---|---|---|---|")
    for name, value, anchor, goal in rows:
        r = ratio(value, anchor)
        verdict = "keep" if goal is None else ("≤ %.2f %s" % (goal, "met" if round(r, 2) <= goal else "NOT met"))
        print("| %s | %.2f | %.2f | %.2f | %s |" % (name, value, anchor, r, verdict))
    print("(saving 32,767 paths, wall time with the flush to disk: %.1f ms)" % save[1])
    if args.json:
        with open(args.json, "w") as f:
            json.dump([{"figure": n, "velmora": v, "anchor": a, "ratio": ratio(v, a), "goal": g}
                       for n, v, a, g in rows], f, indent=1)


if __name__ == "__main__":
    main()
