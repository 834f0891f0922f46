#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kroui-retro beside RetroArch: CPU per emulated frame, in one run, on one X server.

Both play the NES test program with Debian's nestopia core in a window of the same size,
paced at the core's 60 frames per second, sound through SDL's dummy driver. Each round runs
each program twice, a short run and one `--seconds` longer, and takes the difference of their
CPU time (every thread, from the kernel's accounting of the ended process) over the
difference of their frames, so starting and ending count for nothing. The programs take
turns, so a change in the machine's load falls on both. Prints every round, then the median
of each, the ratio and the rounds' range, and the peak resident memory.

Usage: bench/retro/compare_retroarch.py [--build DIR] [--rounds N] [--seconds S]
                                        [--sizes 586x480,937x768]
Needs the build's kroui-retro, Debian's retroarch and libretro-nestopia, Xvfb and xdotool
(scripts/install-deps.sh). It starts its own X server through scripts/with-xvfb.sh.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORE = "/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so"
FPS = 60.0  # nestopia's NTSC rate as it reports it
SHORT_SECONDS = 4


class Process:
    """A program whose output lines are collected as they come."""

    def __init__(self, args, env):
        self.lines = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()

    def wait_for(self, pattern, timeout=20.0):
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    found = re.search(pattern, line)
                    if found:
                        return found
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self.changed.wait(left)

    def end(self, timeout):
        """Waits for the end; returns (CPU seconds, peak RSS in KiB) of the process."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
            if pid:
                self.process.returncode = os.waitstatus_to_exitcode(status)
                self.reader.join(5)
                return usage.ru_utime + usage.ru_stime, usage.ru_maxrss
            time.sleep(0.05)
        self.process.kill()
        raise RuntimeError("did not end: " + " ".join(self.process.args))


def program_env(home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), SDL_AUDIODRIVER="dummy",
               QT_QPA_PLATFORM="xcb")
    os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
    return env


def kroui_retro_run(build, rom, home, size, seconds):
    """kroui-retro for `seconds`; its window made the size whose game view is `size`."""
    env = program_env(home)
    env["LD_LIBRARY_PATH"] = build
    run = Process([os.path.join(build, "host", "retro", "kroui-retro"), "--seconds",
                   str(seconds), CORE, rom], env)
    view = run.wait_for(r"game view \((\d+), (\d+)\)-\((\d+), (\d+)\)")
    if not view:
        raise RuntimeError("kroui-retro showed no game view:\n" + "\n".join(run.lines))
    width, height = map(int, size.split("x"))
    if (int(view[3]) - int(view[1]), int(view[4]) - int(view[2])) != (width, height):
        # 画面モード > ウインドウ > 拡大(1.6倍) by keyboard, as a player would.
        time.sleep(0.5)
        for key in ["alt", "Down", "Down", "Right", "Down", "Down", "Return"]:
            subprocess.run(["xdotool", "key", key], check=True)
            time.sleep(0.15)
        pattern = r"game view \((\d+), (\d+)\)-\((\d+), (\d+)\)"
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            views = [re.search(pattern, line) for line in run.lines]
            last = [v for v in views if v][-1]
            if (int(last[3]) - int(last[1]), int(last[4]) - int(last[2])) == (width, height):
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("kroui-retro's game view did not become " + size)
    cpu, rss = run.end(seconds + 30)
    frames = run.wait_for(r"(\d+) frames run; ended cleanly", 1)
    if not frames:
        raise RuntimeError("kroui-retro did not end cleanly:\n" + "\n".join(run.lines))
    return cpu, int(frames[1]), rss


def retroarch_run(rom, home, size, frames):
    width, height = size.split("x")
    config = os.path.join(home, "retroarch.cfg")
    settings = {
        "video_driver": "gl", "audio_driver": "sdl2", "input_driver": "x",
        # No vsync on a virtual screen: RetroArch's own frame limiter keeps the core's rate.
        "video_vsync": "false", "vrr_runloop_enable": "true", "audio_sync": "true",
        "video_fullscreen": "false", "video_window_custom_size_enable": "true",
        "video_window_width": width, "video_window_height": height,
        "video_window_save_positions": "true", "video_windowed_position_width": width,
        "video_windowed_position_height": height, "video_smooth": "false",
        "video_font_enable": "false", "menu_driver": "rgui", "pause_nonactive": "false",
        "config_save_on_exit": "false", "video_threaded": "false", "fps_show": "false",
        "savestate_auto_load": "false", "savefile_directory": home,
        "savestate_directory": home, "screenshot_directory": home, "system_directory": home,
    }
    with open(config, "w") as out:
        for key, value in settings.items():
            out.write(f'{key} = "{value}"\n')
    run = Process(["retroarch", "-c", config, "-L", CORE, f"--max-frames={frames}", rom],
                  program_env(home))
    cpu, rss = run.end(frames / FPS + 60)
    if run.process.returncode != 0:
        raise RuntimeError("retroarch failed:\n" + "\n".join(run.lines))
    return cpu, frames, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--sizes", default="586x480,937x768")
    args = parser.parse_args()
    if os.environ.get("KROUI_BENCH_INSIDE") != "1":
        os.environ["KROUI_BENCH_INSIDE"] = "1"
        os.execv(os.path.join(ROOT, "scripts", "with-xvfb.sh"),
                 ["with-xvfb.sh", sys.executable, os.path.abspath(__file__)] + sys.argv[1:])
    for tool in ["retroarch", "xdotool"]:
        if shutil.which(tool) is None:
            sys.exit(f"compare_retroarch: no {tool} (scripts/install-deps.sh installs it)")
    build = os.path.abspath(args.build)
    work = tempfile.mkdtemp(prefix="kroui-bench-")
    rom = os.path.join(work, "toggle.nes")
    subprocess.run([os.path.join(build, "tests", "retro", "kroui_toggle_rom"), rom], check=True)
    short_frames = int(SHORT_SECONDS * FPS)
    long_frames = int((SHORT_SECONDS + args.seconds) * FPS)
    try:
        for size in args.sizes.split(","):
            print(f"== {size}: {args.rounds} rounds of {args.seconds} s, CPU ms per frame")
            print("round  kroui-retro  RetroArch  ratio")
            ours, theirs, ratios, our_rss, their_rss = [], [], [], [], []
            for round_number in range(1, args.rounds + 1):
                home = tempfile.mkdtemp(dir=work)
                a = kroui_retro_run(build, rom, home, size, SHORT_SECONDS)
                b = kroui_retro_run(build, rom, home, size, SHORT_SECONDS + args.seconds)
                c = retroarch_run(rom, home, size, short_frames)
                d = retroarch_run(rom, home, size, long_frames)
                mine = (b[0] - a[0]) / (b[1] - a[1]) * 1000
                other = (d[0] - c[0]) / (d[1] - c[1]) * 1000
                ours.append(mine), theirs.append(other), ratios.append(mine / other)
                our_rss.append(b[2]), their_rss.append(d[2])
                print(f"{round_number:5}  {mine:11.3f}  {other:9.3f}  {mine / other:5.2f}"
                      f"   ({b[1] - a[1]} and {d[1] - c[1]} frames)", flush=True)
            mine, other = statistics.median(ours), statistics.median(theirs)
            print(f"median {mine:11.3f}  {other:9.3f}  {mine / other:5.2f}"
                  f"   rounds {min(ratios):.2f}-{max(ratios):.2f}")
            print(f"peak RSS kroui-retro {statistics.median(our_rss) / 1024:.1f} MiB,"
                  f" RetroArch {statistics.median(their_rss) / 1024:.1f} MiB,"
                  f" ratio {statistics.median(our_rss) / statistics.median(their_rss):.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
