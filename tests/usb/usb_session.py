#!/usr/bin/python3
"""kestrune-cli against the guest kernel's own USB serial driver.

Boots the cached guest under QEMU with emulated FTDI adapters whose far ends are
unix sockets; a relay joins each socket to a simulated servo's pseudo-terminal at
the line's pace. The cases run kestrune-cli in the guest as an ordinary user in
dialout, unplug and re-plug the adapters through QMP, and compare exit codes,
output and the bytes the simulator received.

usb_session.py IMAGE-FOLDER KESTRUNE-CLI SERVO-SIM WORK-FOLDER LOG-FOLDER

The logs (the simulators' logs and standard error, each relay's view, QEMU's
output and the guest's console) go to LOG-FOLDER, which usb_check.sh keeps when
the session fails; the sockets and the disk go to WORK-FOLDER.

Prints "ok:" or "FAIL:" a case and "N passed, N failed" at the end; exits 1 on any
failure. KESTRUNE_USB_BREAK=case,case,... (or "all") breaks the expectation of
those cases on purpose, to show that each can fail.
"""

import base64
import collections
import ctypes
import errno
import fcntl
import json
import os
import select
import signal
import socket
import subprocess
import sys
import termios
import threading
import time

BYTE_TIME = 10 / 1200  # start, 8 data and stop bits at 1200 bit/s
TIOCGEXCL = 0x80045440  # _IOR('T', 0x40, int): whether a terminal is held exclusively
BOOT_BOUND = float(os.environ.get("KESTRUNE_USB_BOOT_SECONDS", "240"))
COMMAND_BOUND = 60.0  # on the host, for any one guest command
UNPLUG_BOUND = 0.5  # an unplugged command must have ended by then
HOST_UNPLUG_BOUND = 2.0  # the same seen from the host, through an emulated guest
PLUG_BOUND = 15  # seconds for a re-plugged adapter's by-id link to appear
BY_ID = "/dev/serial/by-id/usb-QEMU_QEMU_USB_SERIAL_{}-if00-port0"

READ_REQUEST = 0xC5
PROGRAM_REQUEST = 0xD5
ACK = 0x06
FACTORY = (3, 3, 1, 2, 1, 10, 2200, 800)

BROKEN = set(os.environ.get("KESTRUNE_USB_BREAK", "").split(",")) - {""}


def broken(case):
    return case in BROKEN or "all" in BROKEN


class CheckError(Exception):
    """A fault of the set-up (not of a case): the session cannot go on."""


class Ended(Exception):
    """A side of a relay has ended: the line says which, and where its log is."""


def block(values):
    stretch, speed, punch, dead, damping, timer, high, low = values
    data = [0x5A, stretch, speed, punch, dead, damping, timer, 0,
            high >> 8, high & 0xFF, low >> 8, low & 0xFF]
    return data + [sum(data) & 0xFF]


def program_frame(values):
    return [PROGRAM_REQUEST] + block(values)


def limit_index(high):
    return (high - 1700) // 10


def settings_object(values):
    s = values
    return {"PulseStretch": s[0], "Speed": s[1], "Punch": s[2], "DeadBandWidth": s[3],
            "Damping": s[4], "ProtectionTimer": s[5], "Limit": limit_index(s[6])}


def settings_text(values):
    return "\r\n".join(str(v) for v in values) + "\r\n"


def die_with_parent():
    # No child outlives this process, however it ends.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Child:
    """A child in a process group of its own, killed by its group at the end."""

    def __init__(self, name, argv, log):
        self.name = name
        self.log = log
        with open(log, "ab") as out:
            self.proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out,
                                         stderr=subprocess.STDOUT, start_new_session=True,
                                         preexec_fn=die_with_parent)

    def alive(self):
        return self.proc.poll() is None

    def ending(self):
        status = self.proc.returncode
        return f"signal {-status}" if status < 0 else f"exit {status}"

    def state(self):
        """Whether it still runs, or how it ended, for a failure's line."""
        return "still runs" if self.alive() else f"has ended ({self.ending()})"

    def kill(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()


def wait_for(what, condition, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    raise CheckError(f"{what} did not happen within {seconds} s")


def connect_unix(what, path):
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)

    def connected():
        try:
            sock.connect(path)
            return True
        except OSError:
            return False

    wait_for(what, connected, 30)
    return sock


class Simulator:
    """servo-sim on its pseudo-terminal; what it received is read from its log."""

    def __init__(self, exe, folder, settings, children):
        self.log = os.path.join(folder, "sim.log")
        os.makedirs(folder)
        values = ",".join(str(v) for v in settings)
        self.child = Child(f"servo-sim in {folder}",
                           [exe, "--folder", folder, "--settings", values, "--log", self.log],
                           os.path.join(folder, "sim.out"))
        children.append(self.child)
        link = os.path.join(folder, "ports", "COM1")
        self.pty = wait_for(f"the simulator's link {link}",
                            lambda: os.path.exists(link) and os.path.realpath(link), 10)
        self.mark()

    def mark(self):
        self.offset = os.path.getsize(self.log) if os.path.exists(self.log) else 0

    def received(self):
        """The bytes received since the last mark."""
        with open(self.log, "rb") as f:
            f.seek(self.offset)
            lines = f.read().decode(errors="replace").splitlines()
        # A late simulator reads several bytes at once and logs them on one line.
        return [int(byte, 16) for line in lines if "] rx " in line
                for byte in line.split("] rx ", 1)[1].split()]


class Relay:
    """Joins QEMU's chardev socket to a simulator's pseudo-terminal, passing each
    byte 8.33 ms after the one before it in both directions, as the line would.
    Counts the bytes each way since the last mark and fires a trigger on a count.

    It holds the terminal as a serial program holds its port: both locks (no
    ordinary user passes TIOCEXCL, and no program that asks for the flock, as
    kestrune-cli does, root included) and the settings it relies on, set by itself.
    The terminal has ended only when it hangs up (POLLHUP, EIO) or the simulator's
    process is gone: a read that finds nothing is another opener's doing (one that
    set VMIN 0 and took the byte), noted in the relay's log, never the end."""

    def __init__(self, name, sock_path, sim, log, peer=None):
        self.name = name
        self.sim = sim
        self.peer = peer  # QEMU, whose end the socket is
        self.log_path = log
        self.log_file = open(log, "a", buffering=1)
        self.log_lock = threading.Lock()
        self.failure = None
        self.strangers = []  # what the relay saw of other programs on its terminal
        self.stopping = False
        self.lock = threading.Lock()
        self.hold = False  # drop what the guest sends: the servo hears nothing
        self.cut = False  # drop everything both ways: the cable is out
        self.flushes = 0
        self.counts = {"up": 0, "down": 0}
        self.arrived_up = 0
        self.arrived_down = 0
        self.trigger = None
        self.sock = connect_unix(f"QEMU's socket {sock_path}", sock_path)
        try:
            self.pty = self._hold(sim.pty)
        except CheckError:
            self.sock.close()
            raise
        self.note(f"joined {sock_path} to {sim.pty}: {self.view()}")
        self.threads = [
            threading.Thread(target=self._pump, args=("up",), daemon=True),
            threading.Thread(target=self._pump, args=("down",), daemon=True)]
        for t in self.threads:
            t.start()

    def _hold(self, path):
        fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK | os.O_CLOEXEC)
        try:
            # Root passes TIOCEXCL: ask, and stay out of a terminal someone holds.
            held = int.from_bytes(fcntl.ioctl(fd, TIOCGEXCL, bytes(4)), sys.byteorder)
            if held:
                raise CheckError(f"the simulator's terminal {path} is held by another "
                                 f"program ({', '.join(self._others()) or 'not seen'})")
            try:
                fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                raise CheckError(f"the simulator's terminal {path} is locked by another "
                                 f"program ({', '.join(self._others()) or 'not seen'})")
            fcntl.ioctl(fd, termios.TIOCEXCL)
            self._set_line(fd)
        except BaseException:
            os.close(fd)
            raise
        return fd

    @staticmethod
    def _line(fd):
        attrs = termios.tcgetattr(fd)
        attrs[0] = attrs[1] = attrs[3] = 0  # no input, output or local processing
        attrs[2] = termios.CS8 | termios.CREAD | termios.CLOCAL
        attrs[4] = attrs[5] = termios.B1200
        attrs[6][termios.VMIN] = 1  # a read waits for a byte: nothing read is no answer
        attrs[6][termios.VTIME] = 0
        return attrs

    def _set_line(self, fd):
        termios.tcsetattr(fd, termios.TCSANOW, self._line(fd))

    def _others(self):
        return holders(self.sim.pty, {os.getpid(), self.sim.child.proc.pid})

    def _stranger(self, what):
        """Another program has been at the terminal: noted, and the line set again."""
        view = self.view()
        self.note(f"{what}; {view}")
        with self.lock:
            self.strangers.append(f"{what} ({view})")
        try:
            attrs = termios.tcgetattr(self.pty)
            cc = [c if isinstance(c, int) else c[0] for c in attrs[6]]
            if attrs[0] or attrs[1] or attrs[3] or (cc[termios.VMIN], cc[termios.VTIME]) != (1, 0):
                self._set_line(self.pty)
                self.note("the terminal's settings were changed; set again")
        except termios.error as error:
            self.note(f"cannot set the terminal again: {error}")

    def mark(self, trigger=None):
        """Counts anew; trigger = (direction, count, action)."""
        with self.lock:
            self.counts = {"up": 0, "down": 0}
            self.arrived_up = 0
            self.arrived_down = 0
            self.trigger = trigger

    def pull(self):
        """The cable is out: the bytes under way are lost and nothing passes until
        plugged() (QEMU is also never handed a byte for a device being deleted)."""
        with self.lock:
            self.flushes += 1
            self.cut = True
        self.note("pulled out")

    def plugged(self):
        with self.lock:
            self.flushes += 1
            self.cut = False
        self.note("plugged in")

    def note(self, text):
        with self.log_lock:
            if not self.log_file.closed:
                self.log_file.write(f"{time.monotonic():.3f} {text}\n")

    def view(self):
        """The pseudo-terminal as the relay finds it: its settings and who else holds it."""
        parts = []
        try:
            attrs = termios.tcgetattr(self.pty)
            cc = [c if isinstance(c, int) else c[0] for c in attrs[6]]
            lflag = attrs[3]
            parts.append(f"VMIN {cc[termios.VMIN]} VTIME {cc[termios.VTIME]}"
                         f"{' ICANON' if lflag & termios.ICANON else ''}"
                         f"{' ECHO' if lflag & termios.ECHO else ''}")
        except termios.error as error:
            parts.append(f"settings unreadable ({error})")
        others = self._others()
        parts.append(f"also open in {', '.join(others)}" if others else "open nowhere else")
        parts.append(f"the simulator {self.sim.child.state()}")
        return "; ".join(parts)

    def _fail(self, text):
        if not self.stopping and self.failure is None:
            self.failure = text

    def _pump(self, direction):
        if direction == "up":
            src, read = self.sock.fileno(), lambda: self.sock.recv(4096)
            write = lambda b: os.write(self.pty, b)
        else:
            src, read = self.pty, lambda: os.read(self.pty, 4096)
            write = self.sock.sendall
        poller = select.poll()
        poller.register(src, select.POLLIN)
        pending = collections.deque()
        due = 0.0
        flushes = self.flushes
        while not self.stopping:
            timeout = 0.2 if not pending else max(0.0, due - time.monotonic())
            events = poller.poll(timeout * 1000)
            hung_up = any(e & (select.POLLHUP | select.POLLERR) for _, e in events)
            try:
                if events:
                    data = self._read(direction, read, hung_up)
                    if data:
                        self.note(f"{direction} {data.hex(' ')}")
                    with self.lock:
                        if direction == "up":
                            self.arrived_up += len(data)
                        else:
                            self.arrived_down += len(data)
                        if not (self.cut or direction == "up" and self.hold):
                            pending.extend(data)
                with self.lock:
                    if self.flushes != flushes:
                        flushes = self.flushes
                        pending.clear()
                now = time.monotonic()
                if pending and now >= due:
                    write(bytes([pending.popleft()]))
                    due = max(now, due) + BYTE_TIME
                    self._count(direction)
            except Ended as end:
                self.note(f"{direction}: {end}")
                self._fail(str(end))
                return
            except OSError as error:
                self.note(f"{direction}: {error}")
                self._fail(f"the relay of {self.name} failed ({error}); its log: {self.log_path}")
                return

    def _read(self, direction, read, hung_up):
        """What came, possibly nothing; raises Ended when that side has ended."""
        if direction == "up":
            try:
                data = read()
            except ConnectionError:
                data = b""
            if data:
                return data
            qemu = f"QEMU {self.peer.state()}; its output: {self.peer.log}" if self.peer else ""
            raise Ended(f"QEMU closed the socket of {self.name} ({qemu}); "
                        f"the relay's log: {self.log_path}")
        try:
            data = read()
        except BlockingIOError:
            data = b""
        except OSError as error:
            if error.errno != errno.EIO:
                raise
            data, hung_up = b"", True  # the terminal's other side has closed
        if data:
            return data
        if hung_up or not self.sim.child.alive():
            # A moment for a process that has just closed its terminal to be reaped.
            if self.sim.child.alive():
                try:
                    self.sim.child.proc.wait(timeout=1)
                except subprocess.TimeoutExpired:
                    pass
            raise Ended(f"the terminal of the simulator behind {self.name} hung up; the "
                        f"simulator {self.sim.child.state()}; its log: {self.sim.log}, its "
                        f"standard error: {self.sim.child.log}, the relay's: {self.log_path}")
        self._stranger("a read of the terminal found nothing after poll saw input")
        return b""

    def _count(self, direction):
        with self.lock:
            self.counts[direction] += 1
            trigger = self.trigger
            if trigger and trigger[0] == direction and self.counts[direction] >= trigger[1]:
                self.trigger = None
            else:
                trigger = None
        if trigger:
            try:
                trigger[2]()
            except CheckError as error:
                self._fail(f"{self.name}: {error}")

    def stop(self):
        self.stopping = True
        for t in self.threads:
            t.join(1)
        self.sock.close()
        os.close(self.pty)
        with self.log_lock:
            self.log_file.close()


def holders(path, skip):
    """The processes, other than those in skip, with path open: "pid (name)". The
    device itself is compared, not its name: /dev/pts/1 of another devpts instance
    (a process outside the check's namespace) is another terminal."""
    try:
        mine = os.stat(path)
    except OSError:
        return []
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        if int(pid) in skip:
            continue
        try:
            for fd in os.listdir(f"/proc/{pid}/fd"):
                there = os.stat(f"/proc/{pid}/fd/{fd}")
                if (there.st_dev, there.st_ino) == (mine.st_dev, mine.st_ino):
                    break
            else:
                continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv = f.read().split(b"\0")
            command = b" ".join(argv[:3]).decode(errors="replace")
            found.append(f"{pid} ({' '.join(command.split())[:100]})")
        except OSError:
            continue  # ended meanwhile, or not ours to look at
    return found


class Qmp:
    def __init__(self, path):
        self.sock = connect_unix(f"QEMU's QMP socket {path}", path)
        self.file = self.sock.makefile("rwb", buffering=0)
        self.lock = threading.Lock()
        self.cond = threading.Condition()
        self.replies = collections.deque()
        self.events = []
        threading.Thread(target=self._read, daemon=True).start()
        self.execute("qmp_capabilities")

    def _read(self):
        try:
            for line in self.file:
                message = json.loads(line)
                with self.cond:
                    if "event" in message:
                        self.events.append(message)
                    elif "return" in message or "error" in message:
                        self.replies.append(message)
                    self.cond.notify_all()
        except OSError:
            pass  # QEMU has gone; a command waiting for a reply says so

    def execute(self, command, **arguments):
        with self.lock:
            with self.cond:
                self.replies.clear()
            request = {"execute": command}
            if arguments:
                request["arguments"] = arguments
            self.file.write(json.dumps(request).encode() + b"\n")
            with self.cond:
                if not self.cond.wait_for(lambda: self.replies, 10):
                    raise CheckError(f"QMP {command}: no reply")
                reply = self.replies.popleft()
        if "error" in reply:
            raise CheckError(f"QMP {command} {arguments}: {reply['error']}")
        return reply["return"]

    def device_del(self, device):
        """Unplugs and returns at once; the moment it was asked for."""
        with self.cond:
            self.events = [e for e in self.events if e["event"] != "DEVICE_DELETED"]
        asked = time.monotonic()
        self.execute("device_del", id=device)
        return asked

    def wait_deleted(self, device):
        with self.cond:
            if not self.cond.wait_for(lambda: any(
                    e["event"] == "DEVICE_DELETED" and e.get("data", {}).get("device") == device
                    for e in self.events), 10):
                raise CheckError(f"QEMU did not report {device} deleted")


class Result:
    def __init__(self, ident, rc, out, err, ended):
        self.ident, self.rc, self.out, self.err, self.ended = ident, rc, out, err, ended

    def json(self):
        """The last JSON object on the output, or {}."""
        for line in reversed(self.out.splitlines()):
            try:
                return json.loads(line)
            except ValueError:
                continue
        return {}

    def __str__(self):
        return f"exit {self.rc}; stdout {self.out.strip()!r}; stderr {self.err.strip()!r}"


class Guest:
    """The agent's channel: commands in, their end and their output back."""

    def __init__(self, path):
        self.sock = connect_unix(f"QEMU's agent socket {path}", path)
        self.file = self.sock.makefile("rwb", buffering=0)
        self.cond = threading.Condition()
        self.ended = {}
        self.results = {}
        self.ready = False
        self.closed = False
        self.next_id = 1
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        try:
            self._read_lines()
        except OSError:
            pass
        with self.cond:
            self.closed = True
            self.cond.notify_all()

    def _read_lines(self):
        for raw in self.file:
            now = time.monotonic()
            parts = raw.decode(errors="replace").split()
            with self.cond:
                if parts[:1] == ["ready"]:
                    self.ready = True
                elif parts[:1] == ["end"] and len(parts) == 3:
                    self.ended[parts[1]] = now
                elif parts[:1] == ["res"] and len(parts) == 5:
                    out, err = (base64.b64decode(p[:-1]).decode(errors="replace")
                                for p in parts[3:5])
                    self.results[parts[1]] = (int(parts[2]), out, err)
                self.cond.notify_all()

    def wait_ready(self, qemu, console):
        deadline = time.monotonic() + BOOT_BOUND
        with self.cond:
            while not self.ready:
                if not qemu.alive():
                    raise CheckError(f"QEMU ended before the guest was up; its output: "
                                     f"{qemu.log}, the guest's console: {console}")
                if time.monotonic() > deadline:
                    raise CheckError(f"the guest did not boot within {BOOT_BOUND:.0f} s "
                                     f"(KESTRUNE_USB_BOOT_SECONDS); its console: {console}")
                self.cond.wait(0.5)

    def start(self, command):
        with self.cond:
            ident = str(self.next_id)
            self.next_id += 1
        self.file.write(f"{ident} {base64.b64encode(command.encode()).decode()}\n".encode())
        return ident

    def wait(self, ident, bound=COMMAND_BOUND):
        with self.cond:
            if not self.cond.wait_for(lambda: ident in self.results or self.closed, bound):
                raise CheckError(f"a guest command did not end within {bound:.0f} s")
            if ident not in self.results:
                raise CheckError("the guest's agent channel closed")
            rc, out, err = self.results.pop(ident)
            return Result(ident, rc, out, err, self.ended.pop(ident, time.monotonic()))

    def run(self, command, bound=COMMAND_BOUND):
        return self.wait(self.start(command), bound)


# The program as the ordinary user; a hang ends as exit 124.
CLI = ("setpriv --reuid=tester --regid=tester --init-groups "
       "env -i HOME=/home/tester LANG=C.UTF-8 PATH=/usr/bin:/bin "
       "timeout -k 2 30 /opt/kestrune/kestrune-cli")


class Session:
    def __init__(self, image, cli, sim, work, logs):
        self.image, self.cli, self.sim_exe, self.work, self.logs = image, cli, sim, work, logs
        self.children = []
        self.relays = []
        self.passed = 0
        self.failed = 0
        self.console = os.path.join(logs, "console.log")

    # ---- reporting ----

    def check(self, case, problems):
        """problems: the list of what went wrong in the case."""
        if problems:
            self.failed += 1
            for relay in self.relays:
                with relay.lock:
                    seen, relay.strangers = relay.strangers, []
                if seen:
                    problems.append(f"another program was at the terminal of {relay.name}: "
                                    f"{seen[0]}; the relay's log: {relay.log_path}")
            print(f"FAIL: {case}: " + "; ".join(problems), flush=True)
        else:
            self.passed += 1
            print(f"ok: {case}", flush=True)

    @staticmethod
    def expect(problems, what, got, wanted):
        if got != wanted:
            problems.append(f"{what}: {got!r}, expected {wanted!r}")

    def expect_result(self, problems, result, code, error_code=None, message=None):
        mine = []
        self.expect(mine, "exit code", result.rc, code)
        error = result.json().get("error")
        got_code = error.get("code") if isinstance(error, dict) else None
        if error_code and got_code != error_code:
            mine.append(f"JSON error code {got_code!r}, expected {error_code!r}")
        if message and message not in result.err:
            mine.append(f"no {message!r} on standard error")
        if mine:
            problems += mine + [str(result)]

    # ---- start ----

    def start(self):
        self.check_masked_consoles()
        prog = os.path.join(self.work, "prog")
        os.makedirs(prog)
        for name, source in (("kestrune-cli", self.cli),
                             ("agent", os.path.join(os.path.dirname(__file__), "guest-agent"))):
            with open(source, "rb") as f, open(os.path.join(prog, name), "wb") as g:
                g.write(f.read())
            os.chmod(os.path.join(prog, name), 0o755)
        for name, values in (("walker.txt", WALKER), ("runner.txt", RUNNER)):
            with open(os.path.join(prog, name), "w", newline="") as f:
                f.write(settings_text(values))
        disk = os.path.join(self.work, "prog.img")
        with open(disk, "wb") as f:
            f.truncate(64 << 20)
        subprocess.run(["mkfs.ext4", "-q", "-F", "-d", prog, disk], check=True)

        self.sim_a = Simulator(self.sim_exe, os.path.join(self.logs, "simA"), SIM_A,
                               self.children)
        self.sim_b = Simulator(self.sim_exe, os.path.join(self.logs, "simB"), SIM_B,
                               self.children)
        sock = lambda name: os.path.join(self.work, name + ".sock")
        argv = [
            "qemu-system-x86_64", "-accel", "tcg", "-machine", "q35", "-smp", "2", "-m", "768",
            "-nodefaults", "-no-user-config", "-display", "none", "-no-reboot",
            "-kernel", os.path.join(self.image, "vmlinuz"),
            "-initrd", os.path.join(self.image, "initrd.img"),
            "-append", "console=ttyS0 root=/dev/vda rw init=/sbin/kestrune-init panic=-1",
            "-drive", f"file={os.path.join(self.image, 'root.img')},format=raw,if=virtio,"
                      "snapshot=on",
            "-drive", f"file={disk},format=raw,if=virtio,readonly=on",
            # The guest's console goes to a file, never to a terminal of the host.
            "-chardev", f"file,id=con,path={self.console}", "-serial", "chardev:con",
            "-device", "virtio-serial-pci",
            "-chardev", f"socket,id=agent,path={sock('agent')},server=on,wait=off",
            "-device", "virtserialport,chardev=agent,name=kestrune",
            "-device", "qemu-xhci,id=xhci",
            "-chardev", f"socket,id=serA,path={sock('serA')},server=on,wait=off",
            "-chardev", f"socket,id=serB,path={sock('serB')},server=on,wait=off",
            "-device", f"usb-serial,bus=xhci.0,chardev=serA,serial={SERIAL_A},id=usbA",
            "-qmp", f"unix:{sock('qmp')},server=on,wait=off",
        ]
        self.qemu = Child("QEMU", argv, os.path.join(self.logs, "qemu.log"))
        self.children.append(self.qemu)
        wait_for("QEMU's sockets", lambda: not self.qemu.alive() or all(
            os.path.exists(sock(n)) for n in ("agent", "qmp", "serA", "serB")), 30)
        if not self.qemu.alive():
            raise CheckError(f"QEMU ended at its start (exit {self.qemu.proc.returncode})")
        self.guest = Guest(sock("agent"))
        self.qmp = Qmp(sock("qmp"))
        # The adapter is attached once its far end is connected.
        self.relay_a = Relay("adapter A", sock("serA"), self.sim_a,
                             os.path.join(self.logs, "relayA.log"), self.qemu)
        self.relay_b = Relay("adapter B", sock("serB"), self.sim_b,
                             os.path.join(self.logs, "relayB.log"), self.qemu)
        self.relays = [self.relay_a, self.relay_b]
        booting = time.monotonic()
        self.guest.wait_ready(self.qemu, self.console)
        print(f"guest up in {time.monotonic() - booting:.1f} s", flush=True)
        missing = self.guest.run("ldd /opt/kestrune/kestrune-cli | grep 'not found' || true")
        if missing.out.strip():
            raise CheckError(f"kestrune-cli lacks libraries in the guest: {missing.out.strip()}")
        self.wait_link(SERIAL_A)

    @staticmethod
    def check_masked_consoles():
        null = os.stat("/dev/null").st_rdev
        for name in os.listdir("/dev"):
            if name.startswith("ttyS") and os.stat("/dev/" + name).st_rdev != null:
                raise CheckError(f"/dev/{name} is not masked: run this through usb_check.sh")
        if os.stat("/dev/ptmx").st_dev != os.stat("/dev/pts").st_dev:
            raise CheckError("the pseudo-terminals are the machine's: run this through "
                             "usb_check.sh")

    def healthy(self):
        for relay in self.relays:
            if relay.failure:
                raise CheckError(relay.failure)
        for child in self.children:
            if not child.alive():
                raise CheckError(f"{child.name} has ended ({child.ending()}); "
                                 f"its output: {child.log}")

    def stop(self):
        for relay in self.relays:
            relay.stop()
        for child in self.children:
            child.kill()

    # ---- guest helpers ----

    def cli_run(self, arguments):
        self.healthy()
        self.sim_a.mark()
        self.sim_b.mark()
        result = self.guest.run(f"{CLI} {arguments}")
        self.healthy()
        return result

    def wait_link(self, serial):
        """Waits for the adapter's by-id link; the device it names."""
        link = BY_ID.format(serial)
        result = self.guest.run(
            f"for i in $(seq {PLUG_BOUND * 10}); do [ -e {link} ] && break; sleep 0.1; done; "
            f"udevadm settle; readlink -f {link}")
        device = result.out.strip()
        if not device.startswith("/dev/ttyUSB"):
            raise CheckError(f"no {link} within {PLUG_BOUND} s after plugging it in")
        return device

    def relay_of(self, chardev):
        return self.relay_a if chardev == "serA" else self.relay_b

    def unplug(self, device, chardev):
        self.relay_of(chardev).pull()
        # The relay's last byte reaches QEMU before its device goes: QEMU 7.2 has
        # crashed (SIGSEGV) on chardev input for a usb-serial being deleted. To the
        # program the line simply goes quiet a few byte times before the unplug.
        time.sleep(3 * BYTE_TIME)
        self.qmp.device_del(device)
        self.qmp.wait_deleted(device)
        self.guest.run("udevadm settle")

    def plug(self, device, chardev, serial):
        self.relay_of(chardev).plugged()
        self.qmp.execute("device_add", driver="usb-serial", bus="xhci.0", chardev=chardev,
                         serial=serial, id=device)
        return self.wait_link(serial)

    def read_back(self, problems, port, values, sim):
        result = self.cli_run(f"read --port {port} --json")
        self.expect_result(problems, result, 0)
        self.expect(problems, "settings read", result.json().get("settings"),
                    settings_object(values))
        self.expect(problems, "bytes the simulator received", sim.received(), [READ_REQUEST])

    # ---- the cases ----

    def run_cases(self):
        self.case_ports()
        self.case_exchanges()
        self.case_low_latency()
        for case in UNPLUG_CASES:
            self.case_unplug(*case)
        self.case_held_open()
        self.case_two_adapters()

    def case_ports(self):
        problems = []
        result = self.cli_run("ports --json")
        self.expect_result(problems, result, 0)
        ports = {p.get("port"): p for p in result.json().get("ports", [])}
        com1 = ports.get("COM1", {})
        want_id = BY_ID.format("WRONG" if broken("ports") else SERIAL_A)
        self.expect(problems, "COM1's device", com1.get("device"), "/dev/ttyUSB0")
        if os.path.basename(com1.get("byId", "")) != os.path.basename(want_id):
            problems.append(f"COM1's by-id name {com1.get('byId')!r}, expected {want_id!r}")
        others = [p for n, p in ports.items() if n != "COM1" and p.get("device")]
        if others:
            problems.append(f"other ports offered: {others}")
        if "ttyS" in result.out:
            problems.append(f"a console UART is offered: {result.out.strip()}")
        # What makes that mean something: the guest's console is a UART with a type.
        console = self.guest.run("cat /sys/class/tty/console/active /sys/class/tty/ttyS0/type")
        active, _, uart_type = console.out.strip().partition("\n")
        if "ttyS0" not in active.split() or uart_type.strip() in ("", "0"):
            problems.append(f"the guest's console is not the UART ttyS0: {console.out.strip()!r}")
        self.expect(problems, "serial devices", result.json().get("serialDevices"),
                    ["/dev/ttyUSB0"])
        self.check("ports: COM1 is /dev/ttyUSB0 by its by-id name, no console UART", problems)

    def case_exchanges(self):
        global STATE_A
        for case, arguments, frames, values in (
                ("read", "read --json", [READ_REQUEST], SIM_A),
                # --verify reads the servo first (to show old -> new) and after.
                ("program", "program /opt/kestrune/walker.txt --verify --json",
                 [READ_REQUEST] + program_frame(WALKER) + [READ_REQUEST], WALKER),
                ("reset", "reset --json", program_frame(FACTORY), FACTORY)):
            problems = []
            result = self.cli_run(arguments)
            self.expect_result(problems, result, 0)
            if broken(case):
                frames = frames[:-1] + [frames[-1] ^ 0xFF]
            self.expect(problems, "bytes the simulator received",
                        " ".join(f"{b:02X}" for b in self.sim_a.received()),
                        " ".join(f"{b:02X}" for b in frames))
            self.expect(problems, "settings reported", result.json().get("settings"),
                        settings_object(values))
            if case == "program":
                self.expect(problems, "verified", result.json().get("verified"), True)
            STATE_A = values
            self.check(f"{case}: the simulator's exact bytes through /dev/ttyUSB0", problems)

    def case_low_latency(self):
        problems = []
        sysfs = "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer"
        probe = f"cat {sysfs}; setserial -g /dev/ttyUSB0"
        before = self.guest.run(probe).out.split("\n", 1)
        # The servo hears nothing, so the port stays open until the read's time-out.
        self.relay_a.hold = True
        try:
            self.relay_a.mark()
            command = self.guest.start(f"{CLI} read --timeout 4000 --json")
            wait_for("the read request at the relay", lambda: self.relay_a.arrived_up, 30)
            during = self.guest.run(probe).out.split("\n", 1)
            result = self.guest.wait(command)
        finally:
            self.relay_a.hold = False
        after = self.guest.run(probe).out.split("\n", 1)
        self.expect_result(problems, result, 4)
        self.expect(problems, "latency_timer while open", during[0].strip(),
                    "16" if broken("low-latency") else "1")
        if "low_latency" not in during[-1]:
            problems.append(f"no low_latency flag while open: {during[-1].strip()!r}")
        self.expect(problems, "latency_timer after Close", after[0].strip(), before[0].strip())
        if "low_latency" in after[-1]:
            problems.append(f"low_latency still set after Close: {after[-1].strip()!r}")
        self.check("low latency: latency_timer 1 and the flag while open, undone at Close",
                   problems)

    def case_unplug(self, case, arguments, direction, count, code, error_code, written):
        global STATE_A
        problems = []
        unplugged = []

        def pull():
            # As in unplug(): the byte the relay has just handed QEMU must reach the
            # device before it goes (QEMU 7.2 crashes on chardev input for a
            # usb-serial being deleted), so the line goes quiet first.
            self.relay_a.pull()
            time.sleep(3 * BYTE_TIME)
            unplugged.append(self.qmp.device_del("usbA"))

        self.healthy()
        self.sim_a.mark()
        self.relay_a.mark((direction, count, pull))
        result = self.guest.run(f"{CLI} {arguments}")
        self.relay_a.mark()
        self.healthy()
        if not unplugged:
            raise CheckError(f"{case}: the command ended before the unplug ({result})")
        self.qmp.wait_deleted("usbA")
        bound = 0.0 if broken(case) else UNPLUG_BOUND
        took = self.time_after_disconnect(result)
        if took is None:
            problems.append("no USB disconnect before the command's end in the guest's log")
        elif took > bound:
            problems.append(f"ended {took:.3f} s after the guest saw the unplug, "
                            f"more than {bound} s")
        # The host's view: the same bound with the channel's delay on top.
        seen = result.ended - unplugged[0]
        if seen > HOST_UNPLUG_BOUND:
            problems.append(f"ended {seen:.3f} s after the host's unplug")
        took = took or 0.0
        message = "COM1 was removed during the command" if code == 3 else None
        self.expect_result(problems, result, code + 1 if broken(case) else code, error_code,
                           message)
        received = self.sim_a.received()
        frame = program_frame(RUNNER)
        if written:
            self.expect(problems, "bytes the simulator received", received,
                        [READ_REQUEST] + frame + [READ_REQUEST])
            STATE_A = RUNNER
        elif arguments.startswith("program"):
            if len(received) >= len(frame) or received != frame[:len(received)]:
                problems.append(f"not a part of the program request: {received}")
        else:
            self.expect(problems, "bytes the simulator received", received, [READ_REQUEST])
        self.check(f"unplug {case}: exit {code} {error_code} within {UNPLUG_BOUND} s "
                   f"({took * 1000:.0f} ms in the guest, {seen * 1000:.0f} ms seen from the "
                   "host)", problems)

        problems = []
        self.guest.run("udevadm settle")
        result = self.cli_run("read --json")
        self.expect_result(problems, result, 4 if broken("port-missing") else 3, "port-missing")
        self.expect(problems, "bytes the simulator received", self.sim_a.received(), [])
        self.check(f"unplug {case}: the next command says the port is missing", problems)

        problems = []
        device = self.plug("usbA", "serA", SERIAL_A)
        self.read_back(problems, "COM1", SIM_B if broken("replug") else STATE_A, self.sim_a)
        self.check(f"unplug {case}: re-plugged as {device}, the next command finds it",
                   problems)

    def time_after_disconnect(self, result):
        """Seconds from the guest kernel's USB disconnect during the command to the
        command's end, both on the kernel log's clock; None without a disconnect."""
        disconnected = ended = None
        for line in self.guest.run("dmesg").out.splitlines():
            stamp, _, text = line.partition("] ")
            try:
                moment = float(stamp.lstrip("[ "))
            except ValueError:
                continue
            if text.strip() == f"kestrune-agent: start {result.ident}":
                disconnected = None
            elif "USB disconnect" in text:
                disconnected = moment
            elif text.strip() == f"kestrune-agent: end {result.ident}":
                ended = moment
                break
        if disconnected is None or ended is None:
            return None
        return ended - disconnected

    def case_held_open(self):
        problems = []
        holder = self.guest.run("sleep 600 <>/dev/ttyUSB0 >/dev/null 2>&1 & echo $!").out.strip()
        self.unplug("usbA", "serA")
        device = self.plug("usbA", "serA", SERIAL_A)
        self.expect(problems, "the re-plugged device", device,
                    "/dev/ttyUSB0" if broken("held-open") else "/dev/ttyUSB1")
        result = self.cli_run("ports --json")
        com1 = {p.get("port"): p for p in result.json().get("ports", [])}.get("COM1", {})
        self.expect(problems, "COM1's device", com1.get("device"), device)
        self.read_back(problems, "COM1", STATE_A, self.sim_a)
        self.guest.run(f"kill {holder}")
        self.check("held open: the old node still open, the adapter back as ttyUSB1 is COM1",
                   problems)

    def case_two_adapters(self):
        problems = []
        self.unplug("usbA", "serA")
        device_b = self.plug("usbB", "serB", SERIAL_B)  # the later by-id name first
        device_a = self.plug("usbA", "serA", SERIAL_A)
        if not device_b < device_a:
            raise CheckError(f"B ({device_b}) was meant to get the lower ttyUSB than A "
                             f"({device_a})")
        result = self.cli_run("ports --json")
        ports = {p.get("port"): p for p in result.json().get("ports", [])}
        first, second = (SERIAL_B, SERIAL_A) if broken("two-adapters") else (SERIAL_A, SERIAL_B)
        for port, serial, device in (("COM1", first, device_a), ("COM2", second, device_b)):
            entry = ports.get(port, {})
            if not entry.get("byId", "").endswith(os.path.basename(BY_ID.format(serial))):
                problems.append(f"{port} is {entry}, expected the adapter {serial}")
            self.expect(problems, f"{port}'s device", entry.get("device"), device)
        self.read_back(problems, "COM1", STATE_A, self.sim_a)
        self.read_back(problems, "COM2", SIM_B, self.sim_b)
        self.check(f"two adapters: COM1 {SERIAL_A} ({device_a}), COM2 {SERIAL_B} "
                   f"({device_b}) by their by-id names, B plugged first", problems)


SERIAL_A = "KSTA0001"
SERIAL_B = "KSTB0002"
SIM_A = (2, 1, 7, 3, 2, 5, 2000, 1000)
SIM_B = (1, 2, 4, 5, 1, 8, 1900, 1100)
WALKER = (3, 2, 5, 1, 1, 7, 2100, 900)
RUNNER = (1, 3, 9, 4, 2, 3, 1800, 1200)
STATE_A = SIM_A  # what simulator A holds now

# name, arguments, relay direction and byte count at which the adapter is pulled,
# exit code, JSON error code, whether the program request was written whole.
UNPLUG_CASES = (
    ("mid-request", "program /opt/kestrune/runner.txt --json", "up", 5, 3, "port-removed",
     False),
    ("mid-reply", "read --json", "down", 5, 3, "port-removed", False),
    # The first read's reply (14 bytes), the program request's echo and the
    # acknowledgement (15), then 4 bytes of the reply to the read back.
    ("verify-read", "program /opt/kestrune/runner.txt --verify --json", "down", 33, 9,
     "written-not-verified", True),
)


# QEMU itself died of one of these: the emulator's fault, not the program's.
CRASH_SIGNALS = (-signal.SIGSEGV, -signal.SIGABRT, -signal.SIGBUS)
EXIT_EMULATOR_CRASHED = 75


def main():
    image, cli, sim, work, logs = sys.argv[1:6]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(130))
    session = Session(image, cli, sim, work, logs)
    started = time.monotonic()
    crashed = False
    try:
        session.start()
        session.run_cases()
    except (CheckError, OSError, subprocess.SubprocessError) as error:
        session.failed += 1
        qemu = getattr(session, "qemu", None)
        if qemu:
            try:  # a channel that closed may be QEMU ending: give it a moment
                qemu.proc.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass
        gone = f" (QEMU has ended: {qemu.ending()})" if qemu and not qemu.alive() else ""
        crashed = bool(qemu and not qemu.alive() and qemu.proc.returncode in CRASH_SIGNALS)
        print(f"FAIL: {error}{gone}", flush=True)
        for name in ("console.log", "qemu.log"):
            path = os.path.join(logs, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    tail = f.read().splitlines()[-15:] or ["(empty)"]
                print(f"{path} (last lines):\n  " + "\n  ".join(tail), flush=True)
    finally:
        session.stop()
    print(f"session {time.monotonic() - started:.0f} s", flush=True)
    print(f"{session.passed} passed, {session.failed} failed", flush=True)
    if crashed:
        return EXIT_EMULATOR_CRASHED
    return 1 if session.failed or not session.passed else 0


if __name__ == "__main__":
    sys.exit(main())
